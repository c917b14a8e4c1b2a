// The number readers of the DOS programs and their data files (ParseReal,
// ParseReal6, ParseInt) against the forms the programs write: a number
// read and written again (the 17-character form, the whole-number form, a
// double's 17 digits) is read as the same number, and the readers agree
// with one another. They hold no state, so a refusal is only a nullopt.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "common/numform.h"
#include "common/real6.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = rn::fuzz::AsText(data, size);

  const std::optional<double> d = rn::ParseReal(text);
  const std::optional<rn::Real6> r = rn::ParseReal6(text);
  if (d) {
    FUZZ_REQUIRE(std::isfinite(*d), "a number read is finite");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", *d);
    const std::optional<double> back = rn::ParseReal(buf);
    FUZZ_REQUIRE(back && *back == *d, "a double written with 17 digits reads back");
    // ParseReal6 is ParseReal rounded to a Real6, or no number beyond its range.
    std::optional<rn::Real6> rounded;
    try {
      rounded = rn::Real6(*d);
    } catch (const rn::Real6Overflow&) {
    }
    FUZZ_REQUIRE(r.has_value() == rounded.has_value() && (!r || *r == *rounded),
                 "ParseReal6 rounds what ParseReal reads");
  } else {
    FUZZ_REQUIRE(!r, "ParseReal6 refuses what ParseReal refuses");
  }
  if (r) {
    const std::string field = rn::Real17(r->Value());
    FUZZ_REQUIRE(field.size() == 17, "the 17-character form");
    const std::optional<rn::Real6> stored = rn::ParseReal6(field);
    FUZZ_REQUIRE(stored && *stored == rn::Real17Value(*r), "the 17-character form reads back");
    FUZZ_REQUIRE(rn::Real17(stored->Value()) == field, "and writes the same text again");
    FUZZ_REQUIRE(rn::Real17Value(*stored) == *stored, "a stored value stays as it is");
    FUZZ_REQUIRE(std::fabs(stored->Value() - r->Value()) <= std::fabs(r->Value()) * 5.1e-11,
                 "within half a unit of the 11th digit");
    // The screen forms of a real are whole texts of digits, whatever the value.
    FUZZ_REQUIRE(!rn::FormatReal(r->Value(), 9, 3).empty(), "a fixed-point form");
    FUZZ_REQUIRE(rn::FormatReal(r->Value(), 12).size() >= 12,
                 "a scientific form of at least its width");
  }

  const std::optional<int64_t> i = rn::ParseInt(text);
  if (i) {
    const std::optional<int64_t> back = rn::ParseInt(rn::FormatInt(*i));
    FUZZ_REQUIRE(back && *back == *i, "a whole number written reads back");
    FUZZ_REQUIRE(rn::FormatInt(*i, 20).size() >= 20, "right-aligned in its width");
    const std::optional<double> asReal = rn::ParseReal(text);
    FUZZ_REQUIRE(asReal.has_value(), "a whole number is a real too");
  }
  return 0;
}
