// The set-up files "*.vlt": the name rule, the text of a file, its reader,
// and the writing and reading of a file.
//
// Usage (the name dialog gives `typed`, at most 8 characters; "?" lists):
//   if (typed is empty / "0" untyped) ...           // save: cancel; load: not found
//   auto name = velt::SetupFileName(typed);         // "teste" -> "teste.vlt"
//   if (!name) ...  // save: SetupFileMessage(SetupFileError::BadName); load: not found
//   // existence test (kohsim::LookUpFile): the name as typed, then along PATH:
//   //   bool exists = !pc::FSearch(*name, pc::GetEnv("PATH")).empty();
//   // a file found only along PATH is never read nor overwritten.
//   // load:
//   auto e = velt::ReadSetupFile(st, *name);
//   if (e != velt::SetupFileError::None) ShowMessage(velt::SetupFileMessage(e));
//   // save (after the overwrite question):
//   if (velt::WriteSetupFile(st, *name) != velt::SetupFileError::None) ...
// ReadSetupFile and WriteSetupFile set `saved` themselves, and only on
// success; a failed load leaves the whole state as it was.
//
// Layout: lines end with CR LF, the last one too, and nothing follows it.
// n; "TRUE"/"FALSE" for probabilities, synapses and biases entered; n shape
// lines "circulo"/"retangulo"; per cluster a centre line "x y" and a size
// line ("r" or "w h"); with biases TRUE n + 2 probability lines (slots 1 to
// n + 2); with synapses TRUE n + 2 lines "Wx Wy"; with biases TRUE n + 2 W0
// lines; n class lines. Reals in the 17-character form (rn::Real17), two on
// a line joined by one blank; whole numbers in as few characters as they
// need. 4 + 4n lines, + (n + 2) with synapses, + 2(n + 2) with biases.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_reader.h"
#include "velt/core/state.h"

namespace velt {

// typed + ".vlt" when that is a DOS name of the current folder
// (rn::IsDosFileName: 1 to 8 name characters before the extension, so no
// second dot, no blank, no folder separator, drive, wildcard or control
// character); nullopt otherwise, also for an empty text. "x.y", "." and " "
// are refused.
std::optional<std::string> SetupFileName(std::string_view typed);

enum class SetupFileError {
  None,
  NotFound,     // the file cannot be opened or read
  BadCount,     // line 1 is not a whole number from 0 to 5
  BadNumber,    // text where a number belongs, or a real beyond a Real6
  BadClass,     // a class line is not a whole number from 0 to 5
  Truncated,    // the file ends before a line it must hold (or its read limit does)
  WriteFailed,  // the file could not be written (an old one is intact)
  BadName,      // a name to save under leaves the folder or holds a wildcard
};
// The 33-character text of the message box, e.g.
// "     Arquivo nao encontrado      ".
std::string SetupFileMessage(SetupFileError e);

// The text of the file for the state (count, the three entered flags, the
// clusters 1 to n, the blocks the flags ask for, the classes).
std::string FormatSetupFile(const State& st);

// Reads a file's text into st. Line 1: n (leading blanks skipped, the rest
// of the line too). Lines 2 to 4: a flag is true when the line's first four
// characters read "TRUE" in any case. Shape lines: exactly "circulo" is a
// circle, any other line a rectangle. Reals are tokens separated by
// characters of code 32 and below, the rest of each line skipped. Classes:
// when no whole number follows the weight blocks (the file ends there, or
// other text stands there) the clusters get 1 to n. Lines may be of any
// length (a whole line read keeps 255 characters). Line ends may be CR LF,
// LF or CR; a Ctrl-Z ends the text. On success: count, flags (probabilities,
// synapses, biases entered; clusters defined and count chosen set, both
// cleared for a file of count 0, which a save before any cluster was
// defined writes, and clusters defined cleared when a class is 0, which a
// save after a count was chosen but before the clusters were entered
// writes; saved set; simulation has run cleared),
// shapes, the fields of each cluster's own shape, the blocks present and
// the classes replaced; everything else kept (the probabilities too when
// the biases line is FALSE). On any error st is untouched.
SetupFileError ParseSetupFile(std::string_view text, State& st);

// Reads the file into st as ParseSetupFile reads a text, and only as far as
// it asks; a file whose set-up is not complete within its first limit bytes
// is refused as Truncated. NotFound when it cannot be opened or read. On
// any error st is untouched.
SetupFileError ReadSetupFile(State& st, const std::filesystem::path& path,
                             size_t limit = rn::kTextFileLimit);

// Writes FormatSetupFile(st) through rn::WriteFileSafely; on success sets
// saved.
SetupFileError WriteSetupFile(State& st, const std::filesystem::path& path);

}  // namespace velt
