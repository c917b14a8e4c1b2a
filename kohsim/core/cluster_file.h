// The cluster files "*.koh": the name rule, the text of a file, its reader,
// and the writing and reading of a file.
//
// Usage (the name dialog gives `typed`, at most 8 characters; "?" lists):
//   if (typed.empty()) ...                         // nothing typed
//   auto name = kohsim::ClusterFileName(typed);    // "teste" -> "teste.koh"
//   if (!name) ...                                 // save: refused; load: not found
//   // existence test (the screen helpers' LookUpFile): the name as typed, then
//   // along PATH: bool exists = !pc::FSearch(*name, pc::GetEnv("PATH")).empty();
//   // A file found only along PATH counts as existing (load: then the
//   // open in the current folder fails -> not found; save: overwrite
//   // question, then the file is written in the current folder), it is
//   // never read or overwritten.
//   // load:
//   auto r = kohsim::ReadClusterFile(st, *name);
//   if (r != kohsim::ClusterFileError::None) show ClusterFileMessage(r);
//   // save:
//   if (kohsim::WriteClusterFile(st, *name) != ClusterFileError::None) ...
// ReadClusterFile and WriteClusterFile set dataFileUsed themselves, and only
// on success; a failed load leaves the whole state as it was.
//
// Layout: lines end with CR LF, the last one too, and nothing follows it.
// 1: count; 2: "TRUE"/"FALSE" (probabilitiesDefined); then count kind lines
// "circle"/"rectangle"; then per cluster two lines of reals (circle: "x y",
// "r"; rectangle: "x y", "w h"); then, with TRUE, count lines of
// percentages. Reals in the 17-character form, two on a line joined by one
// blank. A file of count k has 2 + 3k lines, or 2 + 4k with probabilities.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_reader.h"
#include "kohsim/core/state.h"

namespace kohsim {

// The file name for a typed name: typed + ".koh", when that is a DOS name
// of the current folder (rn::IsDosFileName: 1 to 8 name characters before
// the extension, so no second dot, no blank, no folder separator, drive,
// wildcard or control character); nullopt otherwise, also for an empty
// text. "x.y", "." and " " are refused.
std::optional<std::string> ClusterFileName(std::string_view typed);

enum class ClusterFileError {
  None,
  NotFound,      // the file cannot be opened or read
  BadCount,      // line 1 is not a whole number from 0 to 7
  BadNumber,     // text where a real belongs
  Truncated,     // the file ends before a number it must hold (or its read limit does)
  OutOfCircle,   // a cluster does not lie inside the unit circle
  WriteFailed,   // the file could not be written (the old one is intact)
};
// A short Portuguese text for a message box, e.g. "Arquivo invalido".
const char* ClusterFileMessage(ClusterFileError e);

// The text of the file for the current clusters (count, the kinds and
// fields 1 to count, probabilitiesDefined and the percentages).
std::string FormatClusterFile(const State& st);

struct ClusterFileContents {
  ClusterFileError error = ClusterFileError::None;
  // On success: `current` with count, the kinds, the fields of each
  // cluster's own kind and the percentages replaced (the other kind's
  // fields are kept); without percentages in the file each is 100 / count.
  ClusterTable table;
  bool probabilitiesInFile = false;
};
// Reads a file's text. Line 1: count (blanks and line ends before it are
// skipped, the rest of its line too). Line 2: percentages follow when its
// first four characters read "TRUE" in any case. Kind lines: exactly
// "circle" makes a circle, any other line a rectangle. Reals are tokens
// separated by characters of code 32 and below; the rest of each line is
// skipped. Lines may be of any length (a whole line read keeps 255
// characters). Line ends may be CR LF, LF or CR; a Ctrl-Z ends the text.
ClusterFileContents ParseClusterFile(std::string_view text, const ClusterTable& current);

// Reads the file into st: on success the table is replaced, clustersDefined
// and probabilitiesDefined := true (both false for a file of count 0, which
// a save before any cluster was defined writes: it loads as no clusters
// defined) and dataFileUsed := true; on any error nothing of st changes.
// The file is read as ParseClusterFile reads a text, and only as far as it
// asks; a file whose clusters are not complete within its first limit
// bytes is refused as Truncated. NotFound when it cannot be opened or read.
ClusterFileError ReadClusterFile(State& st, const std::filesystem::path& path,
                                 size_t limit = rn::kTextFileLimit);
// The same with the file's text, once read.
ClusterFileError LoadClusterText(State& st, std::string_view text);

// Writes FormatClusterFile(st) through rn::WriteFileSafely; on success
// dataFileUsed := true.
ClusterFileError WriteClusterFile(State& st, const std::filesystem::path& path);

}  // namespace kohsim
