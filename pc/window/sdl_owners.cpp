/*
 * Pairs each successful SDL start or open with one release: zero means nothing is held, and a move
 * zeroes its source, so a second release does nothing.
 */
#include "pc/window/sdl_owners.h"

#include <utility>

namespace pc::window {

SdlSubsystems SdlSubsystems::Start(Uint32 flags) {
  SdlSubsystems s;
  if (SDL_InitSubSystem(flags) == 0) s.flags_ = flags;
  return s;
}

SdlSubsystems& SdlSubsystems::operator=(SdlSubsystems&& other) noexcept {
  if (this != &other) {
    // The target's own subsystems go first; overwriting flags_ would leave them started.
    Quit();
    flags_ = std::exchange(other.flags_, 0);
  }
  return *this;
}

void SdlSubsystems::Quit() {
  if (flags_ != 0) SDL_QuitSubSystem(flags_);
  flags_ = 0;
}

SdlAudioDevice& SdlAudioDevice::operator=(SdlAudioDevice&& other) noexcept {
  if (this != &other) {
    Close();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void SdlAudioDevice::Close() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);
  id_ = 0;
}

}  // namespace pc::window
