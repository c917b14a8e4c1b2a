// The programs' pseudo-random generator: a 32-bit linear congruential
// generator, seed := seed * 134775813 + 1 (mod 2^32), starting at 0.
#pragma once

#include <cstdint>

namespace rn {

class Random {
 public:
  Random() = default;
  explicit Random(uint32_t seed) : seed_(seed) {}

  uint32_t Seed() const { return seed_; }
  void SetSeed(uint32_t seed) { seed_ = seed; }
  bool operator==(const Random&) const = default;

  // A whole number in [0, n): the high 32 bits of the new seed times n.
  // n = 0 gives 0.
  uint32_t Below(uint32_t n) {
    Step();
    return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
  }

  // A real in [0, 1): the new seed / 2^32.
  double Real() {
    Step();
    return static_cast<double>(seed_) / 4294967296.0;
  }

 private:
  void Step() { seed_ = seed_ * 134775813u + 1u; }
  uint32_t seed_ = 0;
};

// The seed that a DOS program takes from the clock:
// (seconds * 256 + hundredths) * 65536 + hours * 256 + minutes.
constexpr uint32_t ClockSeed(unsigned hours, unsigned minutes, unsigned seconds,
                             unsigned hundredths) {
  return ((seconds * 256u + hundredths) << 16) + hours * 256u + minutes;
}

}  // namespace rn
