/*
 * Generates square-wave samples from a phase the caller keeps, so consecutive buffers join
 * smoothly.
 */
#include "pc/window/tone.h"

#include <algorithm>

namespace pc::window {

void SquareWave(unsigned hz, int rate, double& phase, int16_t* out, int n) {
  if (hz == 0 || rate <= 0 || 2.0 * hz > rate) {
    std::fill_n(out, n, int16_t{0});
    phase = 0;
    return;
  }
  const double step = static_cast<double>(hz) / rate;
  for (int i = 0; i < n; ++i) {
    out[i] = phase < 0.5 ? kToneAmplitude : static_cast<int16_t>(-kToneAmplitude);
    phase += step;
    // One subtraction is enough, since the check above keeps step at 0.5 or less.
    if (phase >= 1.0) phase -= 1.0;
  }
}

}  // namespace pc::window
