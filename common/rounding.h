// Whole-number rounding as the programs do it.
#pragma once

#include <cmath>
#include <cstdint>

namespace rn {

// The DOS programs: the nearest whole number, halves away from zero.
inline int64_t RoundHalfAway(double v) { return static_cast<int64_t>(std::round(v)); }

// Sorvani: the nearest whole number, halves to even.
inline int64_t RoundHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

}  // namespace rn
