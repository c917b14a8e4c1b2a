#include "pc/window/tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pc::window {
namespace {

TEST(SquareWave, HalfHighHalfLowAtTheTonesPeriod) {
  double phase = 0;
  std::vector<int16_t> s(400);
  SquareWave(441, 44100, phase, s.data(), 200);  // 100 samples a period
  SquareWave(441, 44100, phase, s.data() + 200, 200);  // continues seamlessly
  for (size_t i = 0; i < s.size(); ++i) {
    // Stay clear of the edges, where rounding of the phase may fall either way.
    const size_t in = i % 100;
    if (in == 0 || in == 49 || in == 50 || in == 99) continue;
    EXPECT_EQ(s[i], in < 50 ? kToneAmplitude : -kToneAmplitude) << i;
  }
  // Silence, and for tones the device cannot play.
  for (unsigned hz : {0u, 30000u}) {
    phase = 0.3;
    SquareWave(hz, 44100, phase, s.data(), 100);
    EXPECT_TRUE(std::all_of(s.begin(), s.begin() + 100, [](int16_t v) { return v == 0; })) << hz;
    EXPECT_EQ(phase, 0.0);
  }
}

}  // namespace
}  // namespace pc::window
