// The PC speaker on the sound card: its tone as a square wave (tone.h),
// and the BIOS's short beep over it. The sound device is opened with the
// first tone, so that programs that never sound the speaker never touch it;
// a missing device is no error, the speaker stays silent.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "pc/window/sdl_owners.h"
#include "pc/window/wall_clock.h"

namespace pc::window {

class Sound {
 public:
  // Times the beeps by clock (which must outlive the sound); wanted false
  // keeps the device closed.
  Sound(const WallClock& clock, bool wanted) : clock_(clock), wanted_(wanted) {}
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // The speaker's tone (0 = silent).
  void SetTone(unsigned hz);
  // Sounds hz over the speaker's tone until length has passed on the wall
  // clock; the device goes back to the speaker's tone by itself.
  void Beep(unsigned hz, std::chrono::nanoseconds length);
  // What the device is to play now (hz, 0 = silent): the speaker's tone, or
  // a beep while one sounds. Read by the device's thread too.
  unsigned ToneHz() const;
  bool has_audio() const { return static_cast<bool>(device_); }

 private:
  void Open();
  static void Callback(void* self, Uint8* stream, int len);

  const WallClock& clock_;
  bool wanted_;
  std::atomic<unsigned> tone_hz_{0};
  std::atomic<unsigned> beep_hz_{0};
  std::atomic<int64_t> beep_end_{0};  // wall clock (ns) when the beep ends
  int rate_ = 0;
  double phase_ = 0;  // the device's thread only
  // Last, so that the device stops calling back before anything else goes.
  SdlSubsystems audio_;
  SdlAudioDevice device_;
};

}  // namespace pc::window
