// Under AddressSanitizer the window tests keep SDL's video subsystem up for
// the whole run, and should SDL need a renderer to bring the window's
// surface to the screen (a window system without a surface of its own), it
// takes its software one. The system's OpenGL driver and the X11 libraries
// that SDL loads at run time are unloaded when SDL shuts down, and the leak
// checker would then report their leftover allocations against the tests,
// without names. Leaks inside the desktop's D-Bus and X11 libraries are not
// ours either.
#include <SDL.h>

// GCC says __SANITIZE_ADDRESS__; clang 14 says it only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define RN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RN_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(RN_ADDRESS_SANITIZER)
namespace {
const bool kSetUp = [] {
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  // Only where there is a window system; without one the tests skip.
  if (SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  return true;
}();
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libxcb.so\n";
}
#endif
