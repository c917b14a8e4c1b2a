// Owners of SDL's resources: each gives its resource back when it goes.
#pragma once

#include <SDL.h>

#include <memory>
#include <utility>

namespace pc::window {

// A handle of SDL's (0: none) and the call that gives it back.
template <typename Handle, void (*Release)(Handle)>
class SdlOwned {
 public:
  SdlOwned() = default;
  explicit SdlOwned(Handle h) : handle_(h) {}
  ~SdlOwned() { Reset(); }
  SdlOwned(SdlOwned&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  SdlOwned& operator=(SdlOwned&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, Handle{});
    }
    return *this;
  }
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }
  void Reset() {
    if (handle_ != Handle{}) Release(handle_);
    handle_ = Handle{};
  }

 private:
  Handle handle_{};
};

// SDL subsystems (SDL_INIT_... flags) started for the owner's lifetime; SDL
// counts the starts of each subsystem and quits it with the last owner.
using SdlSubsystems = SdlOwned<Uint32, &SDL_QuitSubSystem>;
// Starts the subsystems of flags; an empty owner when SDL cannot
// (SDL_GetError says why).
inline SdlSubsystems StartSdlSubsystems(Uint32 flags) {
  return SDL_InitSubSystem(flags) == 0 ? SdlSubsystems(flags) : SdlSubsystems();
}

// An open audio device; its callback runs until the owner goes.
using SdlAudioDevice = SdlOwned<SDL_AudioDeviceID, &SDL_CloseAudioDevice>;

struct SdlWindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using SdlWindow = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

}  // namespace pc::window
