// Starting SDL's video on a window system and opening the program's window.
#pragma once

#include <stdexcept>
#include <string>

#include "pc/window/sdl_owners.h"

namespace pc::window {

// No window could be opened (no display, no video driver). what() names the
// display (rn::DisplayNotOpened); detail() is SDL's own reason.
class NoDisplay : public std::runtime_error {
 public:
  NoDisplay(const std::string& what, std::string detail)
      : std::runtime_error(what), detail_(std::move(detail)) {}
  const std::string& detail() const { return detail_; }

 private:
  std::string detail_;
};

// The video subsystem and a window on it (the window goes first).
struct VideoWindow {
  SdlSubsystems video;
  SdlWindow window;
};

// Opens a resizable window of the given size (0 x 0: the largest 4:3 size,
// a multiple of 320 x 240 and at least 640 x 480, that fits the desktop),
// ready to draw into its surface and to take text input; throws NoDisplay
// when it cannot.
//
// Without a window system SDL falls back to drivers that draw nowhere; a
// program the user cannot see or reach would then run blind. Those are
// taken only when asked for by name (SDL_VIDEODRIVER). SDL's own start of
// the window system's driver now and then fails on a display that is there
// (about one start in a few hundred under Xvfb), and the next start
// succeeds; so with a display named, it is tried again.
VideoWindow OpenVideoWindow(const std::string& title, int width, int height);

}  // namespace pc::window
