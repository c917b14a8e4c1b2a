// Sorvani's data-set reader ("*.trn", "*.tst"): all or nothing, and the
// pairs it reads, written as text again (Sorvani writes no data files of
// its own, so with 17 significant digits each), are read as the same
// pairs.
#include <cstdio>
#include <string>

#include "fuzz/check.h"
#include "workbench/core/data_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using sorvani::DataSetReadResult;
  const DataSetReadResult r = sorvani::ParseDataSetText(rn::fuzz::AsText(data, size));
  if (r.status != DataSetReadResult::Status::Ok) {
    FUZZ_REQUIRE(r.Samples.empty(), "a refused data set hands out no samples");
    FUZZ_REQUIRE(r.status == DataSetReadResult::Status::BadNumber,
                 "a text is refused only for a bad number");
    FUZZ_REQUIRE(r.Line >= 1 && !r.Message.empty(), "a bad number names its line");
    return 0;
  }
  std::string text;
  char line[80];
  for (const sorvani::TSample& s : r.Samples) {
    std::snprintf(line, sizeof line, "%.17g %.17g\r\n", s.X, s.Y);
    text += line;
  }
  const DataSetReadResult again = sorvani::ParseDataSetText(text);
  FUZZ_REQUIRE(again.status == DataSetReadResult::Status::Ok,
               "the pairs read, written again, are read");
  FUZZ_REQUIRE(again.Samples.size() == r.Samples.size(), "as many pairs");
  for (size_t i = 0; i < r.Samples.size(); ++i) {
    FUZZ_REQUIRE(again.Samples[i].X == r.Samples[i].X && again.Samples[i].Y == r.Samples[i].Y,
                 "the same pairs");
  }
  return 0;
}
