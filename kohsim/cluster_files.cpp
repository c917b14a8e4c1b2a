// The file dialogs of kohsim: the name prompt with its listing, the
// overwrite question, the messages, and the reading and writing of the
// cluster files "*.koh".
#include <optional>
#include <string>

#include "kohsim/core/cluster_file.h"
#include "kohsim/program.h"
#include "kohsim/screen_helpers.h"
#include "kohsim/screens.h"
#include "pc/crt.h"
#include "pc/dos.h"

namespace kohsim {

namespace {

// The name dialog: returns the typed text, empty when nothing was typed.
std::string AskClusterFileName() {
  return AskFileName(" Nome do arquivo  (?:Dir):       ", 49, "*.koh");
}

void NotFoundBox() { ShowFileMessage("Arquivo nao encontrado"); }

void BadNameBox() { ShowErrorBox("Nome de arquivo invalido"); }

}  // namespace

void SaveClusterFile(Program& p) {
  DrawFrame(3, 7, 23, 6, 56, 8);
  const std::string typed = AskClusterFileName();
  if (typed.empty()) return;
  const std::optional<std::string> name = ClusterFileName(typed);
  if (!name) {
    BadNameBox();
    return;
  }
  const NamedFile file = LookUpFile(*name);
  if (file.found) {
    pc::TextColor(14);
    pc::TextBackground(4);
    WriteAt(22, 6, Blanks(35));
    WriteAt(22, 8, Blanks(35));
    WriteAt(22, 7, "   Arquivo ja existe.Cont.? (s/n)  ");
    DrawFrame(2, 15, 23, 6, 55, 8);
    const uint8_t k = pc::ReadKey();
    ClearArea(22, 5, 57, 9);
    if (k != 's' && k != 'S') return;
  }
  // The file goes into the current folder, written beside the old one and
  // renamed into place; only a written file counts as saved.
  const ClusterFileError e = WriteClusterFile(p.st, file.path);
  if (e != ClusterFileError::None) ShowErrorBox(ClusterFileMessage(e));
}

void LoadClusterFile(Program& p) {
  // Nothing typed, a name that names no file of the folder, or a file not
  // found: not found. A file found only along PATH cannot be opened under
  // its own name in the current folder: not found as well. A refused file
  // changes nothing.
  const std::optional<std::string> name = ClusterFileName(AskClusterFileName());
  const NamedFile file = name ? LookUpFile(*name) : NamedFile{};
  const ClusterFileError e =
      file.found ? ReadClusterFile(p.st, file.path) : ClusterFileError::NotFound;
  if (e == ClusterFileError::NotFound) {
    NotFoundBox();
  } else if (e != ClusterFileError::None) {
    ShowErrorBox(ClusterFileMessage(e));
  }
}

}  // namespace kohsim
