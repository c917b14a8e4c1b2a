// Data-set text files ("*.trn", "*.tst"): (x, y) pairs, one pair per line,
// no header or count; files of up to kDataSetFileLimit bytes are read.
//
// Reading: a line ends at a line feed, a carriage return followed by a line
// feed, or a carriage return alone; a character of code 26 ends the file.
// Numbers are runs of characters of codes above 32 (of any length); codes 0
// to 32 separate them. A number is an optional sign, digits with an optional
// point and fraction, and an optional exponent (E or e, optional sign,
// digits): 12, -0.5, .5, 1., 2.5E-3. The point is the only decimal separator,
// whatever the locale. A pair is read as: skip separators (line ends too),
// read x; skip separators, read y; skip the rest of the line. So a third
// number on a line is ignored, a line holding one number takes y from the
// next line, and blank lines are skipped; a y sought where only separators
// remain is 0. Separators after the last pair give no further pair.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/core/mlp.h"

namespace sorvani {

struct DataSetReadResult {
  enum class Status {
    Ok,          // Samples holds every pair of the file
    Missing,     // no such file: ignored without a message
    OpenFailed,  // exists but cannot be read, is no plain file (a device, a
                 // pipe) or is too long: Message says why ("File access denied")
    BadNumber,   // a malformed number: Message names the line
  };
  Status status = Status::Ok;
  std::vector<TSample> Samples;  // empty unless status is Ok
  std::string Message;           // the error box's text; empty when Ok or Missing
  int Line = 0;                  // BadNumber: the 1-based line of the bad number
};

// The longest data-set file that is read: 4 MiB, 100 000 pairs and more
// even when both numbers are written with 17 digits and an exponent, and
// at most some million pairs (shortest lines "1 2" and a line end) for the
// two grids, whose cells cost a few hundred bytes each.
inline constexpr size_t kDataSetFileLimit = size_t{4} << 20;

// Reads a whole data-set file. All or nothing: on any error Samples is empty,
// so the caller keeps its data as it was. A file longer than
// kDataSetFileLimit is not read ("File too large").
DataSetReadResult ReadDataSetFile(const std::filesystem::path& path);

// The same reading from the file's contents.
DataSetReadResult ParseDataSetText(std::string_view text);

// The test-file name picked automatically for a training file: the name
// without its last three characters, followed by "tst" (dados.trn ->
// dados.tst, dados.txt -> dados.tst, a.data -> a.dtst). Characters are
// counted as UTF-8 code points; a name of fewer than three gives "tst".
std::string AutoTestFileName(std::string_view trainFileName);

}  // namespace sorvani
