// Owners of SDL's resources: each gives its resource back when it goes.
#pragma once

#include <SDL.h>

#include <memory>

namespace pc::window {

// SDL subsystems started for the owner's lifetime (SDL counts the starts
// of each subsystem, and quits it with the last owner).
class SdlSubsystems {
 public:
  SdlSubsystems() = default;
  // Starts the subsystems of flags (SDL_INIT_...); an empty owner when SDL
  // cannot (SDL_GetError says why).
  static SdlSubsystems Start(Uint32 flags);
  ~SdlSubsystems() { Quit(); }
  SdlSubsystems(SdlSubsystems&& other) noexcept : flags_(other.flags_) { other.flags_ = 0; }
  SdlSubsystems& operator=(SdlSubsystems&& other) noexcept;
  explicit operator bool() const { return flags_ != 0; }
  void Quit();

 private:
  Uint32 flags_ = 0;
};

struct SdlWindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using SdlWindow = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

// An open audio device; its callback runs until the owner goes.
class SdlAudioDevice {
 public:
  SdlAudioDevice() = default;
  explicit SdlAudioDevice(SDL_AudioDeviceID id) : id_(id) {}
  ~SdlAudioDevice() { Close(); }
  SdlAudioDevice(SdlAudioDevice&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  SdlAudioDevice& operator=(SdlAudioDevice&& other) noexcept;
  SDL_AudioDeviceID id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  void Close();
  SDL_AudioDeviceID id_ = 0;
};

}  // namespace pc::window
