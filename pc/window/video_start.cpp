#include "pc/window/video_start.h"

#include "common/display_message.h"

namespace pc::window {

namespace {

// How often the video start is tried on a display that is named.
constexpr int kVideoStartAttempts = 3;

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

bool IsInvisibleDriver(const char* name) {
  for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
    if (SDL_strcasecmp(name, invisible) == 0) return true;
  }
  return false;
}

[[noreturn]] void ThrowNoDisplay(const std::string& detail) {
  throw NoDisplay(rn::DisplayNotOpened(SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY")),
                  detail);
}

// The video subsystem on a driver that shows a window.
SdlSubsystems StartVideo() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool display_named = IsSet(SDL_getenv("DISPLAY")) || IsSet(SDL_getenv("WAYLAND_DISPLAY"));
  for (int attempt = 1;; ++attempt) {
    SdlSubsystems video = StartSdlSubsystems(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!video) ThrowNoDisplay(SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || !IsInvisibleDriver(driver) ||
        (asked != nullptr && SDL_strcasecmp(asked, driver) == 0)) {
      return video;
    }
    const std::string name = driver;
    video.Reset();
    if (!display_named || attempt == kVideoStartAttempts) {
      ThrowNoDisplay("SDL found only its \"" + name + "\" video driver");
    }
  }
}

void PickWindowSize(int& w, int& h) {
  w = 640, h = 480;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  // Leave room for the window's frame and title.
  const int room_w = usable.w - 16, room_h = usable.h - 48;
  for (int k = 3; k <= 12; ++k) {
    if (320 * k <= room_w && 240 * k <= room_h) w = 320 * k, h = 240 * k;
  }
}

}  // namespace

VideoWindow OpenVideoWindow(const std::string& title, int width, int height) {
  VideoWindow v;
  v.video = StartVideo();
  if (width <= 0 || height <= 0) PickWindowSize(width, height);
  v.window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!v.window) ThrowNoDisplay(SDL_GetError());
  SDL_SetWindowMinimumSize(v.window.get(), 320, 240);
  // On X11 the window's surface is the X server's own image of the window,
  // which takes the changed rectangles alone; SDL's default there would
  // bring the surface to the window through OpenGL, a full-window draw for
  // every change (milliseconds of CPU each with a software OpenGL). The
  // user's SDL_FRAMEBUFFER_ACCELERATION, when set, still rules.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && SDL_strcasecmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_GetWindowSurface(v.window.get()) == nullptr) ThrowNoDisplay(SDL_GetError());
  SDL_StartTextInput();
  // A new window starts without input from before it was there.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return v;
}

}  // namespace pc::window
