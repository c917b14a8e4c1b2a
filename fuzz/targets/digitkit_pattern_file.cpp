// The pattern files ("*.pad") as the toolkit reads them for digbp: a
// refused file leaves the patterns as they were; an accepted one holds
// only lit and dark cells, and saved and read again gives the same
// patterns.
#include <string>

#include "digitkit/core/by_extension.h"
#include "fuzz/check.h"
#include "fuzz/samples.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const digitkit::PatternSet base = rn::fuzz::SampleDigits();
  digitkit::PatternSet set = base;
  digitkit::ByExtensionTargets targets;
  targets.patterns = &set;
  const std::string_view bytes = rn::fuzz::AsText(data, size);
  if (digitkit::LoadFromBytes("digitos.pad", bytes, targets) != digitkit::FileResult::kOk) {
    FUZZ_REQUIRE(set == base, "a refused pattern file leaves the patterns as they were");
    FUZZ_REQUIRE(size < digitkit::kPatternFileSize, "only a short file is refused");
    return 0;
  }
  for (const digitkit::Pattern& p : set.digits) {
    for (int8_t v : p.cells)
      FUZZ_REQUIRE(v == digitkit::kLit || v == digitkit::kDark, "cells lit or dark");
  }
  const std::string saved = set.ToBytes();
  FUZZ_REQUIRE(saved.size() == digitkit::kPatternFileSize, "a pattern file is 540 bytes");
  digitkit::PatternSet again = base;
  targets.patterns = &again;
  FUZZ_REQUIRE(digitkit::LoadFromBytes("digitos.pad", saved, targets) == digitkit::FileResult::kOk,
               "the program reads the file it writes");
  FUZZ_REQUIRE(again == set, "saved and read again: the same patterns");
  return 0;
}
