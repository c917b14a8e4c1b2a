// The file choosers of the digit programs: the current folder's files with
// a given extension in a framed list ("Arquivos Disponiveis"), picked with
// the arrow keys and Enter. The list is drawn straight on the screen (not
// on the window stack) and stays there after the return.
//
// Usage:
//   std::string name = digitkit::ChooseFile("PAD");          // digbp
//   std::string name = digitkit::ChooseFileShortList("red"); // digcpn
//   if (name.empty()) return;   // Esc, or no file (after the "Nenhum" notice)
//
// ChooseFile lists every match (scrolling when there are more than 21);
// with none it shows "Nenhum" until Esc. ChooseFileShortList lists the
// first 20 matches in directory order, without scrolling; with none it
// shows "Nenhum" until Enter. The name is returned as the folder search
// gives it (at most 63 characters); the extension matches in any case.
#pragma once

#include <string>
#include <string_view>

namespace digitkit {

std::string ChooseFile(std::string_view ext);
std::string ChooseFileShortList(std::string_view ext);

}  // namespace digitkit
