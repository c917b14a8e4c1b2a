// Small fixtures for the core tests: ten distinct digit patterns and a
// clock that moves on at every reading.
#pragma once

#include <cstdint>

#include "digbp/core/network.h"

namespace digbp::testing {

// Ten patterns that differ from one another in many cells.
inline PatternSet DistinctDigits() {
  PatternSet set;
  for (int d = 0; d <= 9; ++d) {
    rn::Random r(static_cast<uint32_t>(d * 7919 + 1));
    for (int k = 1; k <= kInputs; ++k) set[d].Cell(k) = r.Below(2) ? digitkit::kLit : digitkit::kDark;
  }
  return set;
}

// A clock whose seed changes at every reading.
struct TickingClock {
  uint32_t seed = 12345;
  uint32_t operator()() { return seed += 7919; }
};

}  // namespace digbp::testing
