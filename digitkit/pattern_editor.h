// The full-screen editor in which the user draws the ten digits, the
// save-pattern dialog that follows it, the overwrite question, the
// disk-full dialog and the file-exists test.
//
// Usage (digbp):
//   digitkit::PatternSaveRoutine save{
//       [&](const std::string& name) {
//         return digitkit::SavePatternFile(pc::HostFileName(name), p.patterns) ==
//                digitkit::FileResult::kOk; },
//       /*check_free_space=*/true};
//   digitkit::PatternEditor(p.windows, p.patterns, save);
// Usage (digcpn): the same with its own save routine and check_free_space false.
//   bool give_up;
//   digitkit::DiskFullDialog(p.windows, "REDE.RED", give_up);   // [A]bort  [R]etry
//   if (digitkit::DataFileExists("REDE.RED")) ...
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "digitkit/core/patterns.h"
#include "digitkit/windows.h"

namespace digitkit {

// How the save-pattern dialog writes the program's patterns.
struct PatternSaveRoutine {
  // Writes the patterns under name (as the user named it, with ".pad");
  // false when the write failed.
  std::function<bool(const std::string& name)> save;
  // digbp tests for 540 free bytes before a new file (disk-full dialog);
  // digcpn does not.
  bool check_free_space = true;
};

// Esc leaves the patterns as they were; Tab after digit 9 stores the ten
// digits in `patterns` and runs SavePatternDialog with ".pad".
void PatternEditor(WindowStack& stack, PatternSet& patterns, const PatternSaveRoutine& save);

// Asks for a name (1 to 8 characters, no '.', of DOS form: rn::IsDosFileName,
// so code page 860's accented letters too; anything else is asked again),
// appends ext and saves. An existing
// file brings the question "OVERWRITE <name> ? (S/N)": S saves, N or Enter
// asks for another name. With check_free_space, a new file waits for 540
// free bytes in DiskFullDialog (abort: nothing saved). A failed write
// brings DiskFullDialog too: retry writes again, abort gives up.
// Returns true when the patterns were written.
bool SavePatternDialog(WindowStack& stack, std::string_view ext, const PatternSaveRoutine& save);

// True when the file (name matched in any case) is a plain file of the
// current folder that can be opened for reading (rn::IsReadableFile: a pipe
// is not waited for); never reports an error.
bool DataFileExists(std::string_view name);

// A window " Disco Cheio " at (22, 12), 36 x 3: the name and "[A]bort  [R]etry";
// waits for A or R (either case). give_up is true for A.
void DiskFullDialog(WindowStack& stack, std::string_view name, bool& give_up);

}  // namespace digitkit
