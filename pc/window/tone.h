// The PC speaker's tone as a square wave, for the window backend's sound.
#pragma once

#include <cstdint>

namespace pc::window {

constexpr int16_t kToneAmplitude = 4000;

// Fills out with n samples of a square wave of hz at rate samples per
// second, continuing from phase (0 <= phase < 1, updated). hz = 0, or a
// tone above half the rate (which the device cannot play), gives silence
// and starts the next tone afresh.
void SquareWave(unsigned hz, int rate, double& phase, int16_t* out, int n);

}  // namespace pc::window
