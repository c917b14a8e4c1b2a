// The file dialogs of VELT: the name prompt with its listing of "*.vlt"
// files, the overwrite question and the messages around the reading and
// writing of a set-up file.
#include <optional>
#include <string>

#include "kohsim/screen_helpers.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "velt/core/setup_file.h"
#include "velt/program.h"
#include "velt/screens.h"

namespace velt {

using kohsim::LookUpFile;
using kohsim::NamedFile;

namespace {

// The name dialog, on paper 1 in ink 7: returns the typed text, empty when
// nothing was typed. "?" lists the set-up files of the current folder and
// asks again.
std::string AskSetupFileName() {
  Ink(7);
  Paper(1);
  return kohsim::AskFileName(" Nome do arquivo (?:Dir):        ", 48, "*.vlt");
}

void NotFound() { ShowMessage(SetupFileMessage(SetupFileError::NotFound)); }

}  // namespace

void SaveSetup(Program& p) {
  const std::string typed = AskSetupFileName();
  if (typed.empty()) return;  // nothing typed: no save
  const std::optional<std::string> name = SetupFileName(typed);
  if (!name) {
    ShowErrorBox(SetupFileMessage(SetupFileError::BadName));
    return;
  }
  const NamedFile file = LookUpFile(*name);
  if (file.found) {
    DrawMessageBox("   Arquivo existente cont.(s/n)  ");
    const uint8_t k = pc::ReadKey();
    RemoveMessageBox();
    if (!IsKey(k, 'S')) return;
  }
  // The file goes into the current folder (never into the PATH folder where
  // the search may have found one), written beside the old one and renamed
  // into place; only a written file counts as saved.
  const SetupFileError e = WriteSetupFile(p.st, file.path);
  if (e != SetupFileError::None) ShowErrorBox(SetupFileMessage(e));
}

void LoadSetup(Program& p) {
  // Nothing typed, a name that names no file of the folder, or a file not
  // found: not found. A file found only along PATH cannot be opened under
  // its name in the current folder: not found as well. A refused file
  // changes nothing.
  const std::optional<std::string> name = SetupFileName(AskSetupFileName());
  const NamedFile file = name ? LookUpFile(*name) : NamedFile{};
  const SetupFileError e = file.found ? ReadSetupFile(p.st, file.path) : SetupFileError::NotFound;
  if (e == SetupFileError::NotFound) {
    NotFound();
  } else if (e != SetupFileError::None) {
    ShowErrorBox(SetupFileMessage(e));
  }
}

}  // namespace velt
