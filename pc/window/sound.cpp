/*
 * Opens the sound device on the first tone or beep and feeds it from SDL's callback, which asks
 * ToneHz for the pitch of each buffer. The calling thread and the device's thread share the
 * pitches and the beep's end through atomics.
 */
#include "pc/window/sound.h"

#include "pc/window/tone.h"

namespace pc::window {

void Sound::Open() {
  // Cleared before the attempt, so a failed open is not tried again at each tone.
  wanted_ = false;
  audio_ = StartSdlSubsystems(SDL_INIT_AUDIO);
  if (!audio_) return;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Sound::Callback;
  want.userdata = this;
  device_ = SdlAudioDevice(SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0));
  if (device_) {
    // The device opens paused: rate_ must be set before the callback starts reading it.
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_.get(), 0);
  }
}

void Sound::SetTone(unsigned hz) {
  if (hz != 0 && wanted_) Open();
  tone_hz_.store(hz, std::memory_order_relaxed);
}

void Sound::Beep(unsigned hz, std::chrono::nanoseconds length) {
  if (wanted_) Open();
  beep_hz_.store(hz, std::memory_order_relaxed);
  // Stored after the pitch, with release: a reader that sees this end also sees its pitch.
  beep_end_.store((clock_.Now() + length).count(), std::memory_order_release);
}

unsigned Sound::ToneHz() const {
  // The beep ends on time even while the program computes without calling
  // the layer.
  if (clock_.Now().count() < beep_end_.load(std::memory_order_acquire)) {
    return beep_hz_.load(std::memory_order_relaxed);
  }
  return tone_hz_.load(std::memory_order_relaxed);
}

void Sound::Callback(void* self, Uint8* stream, int len) {
  auto* s = static_cast<Sound*>(self);
  SquareWave(s->ToneHz(), s->rate_, s->phase_, reinterpret_cast<int16_t*>(stream),
             len / static_cast<int>(sizeof(int16_t)));
}

}  // namespace pc::window
