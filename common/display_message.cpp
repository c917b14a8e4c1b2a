/*
 * Tests the two display names in order and words the failure around the first one set.
 */
#include "common/display_message.h"

namespace rn {

namespace {
// The null test must come before the dereference.
bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }
}  // namespace

std::string DisplayNotOpened(const char* display, const char* wayland_display) {
  if (IsSet(display)) return std::string("cannot open display ") + display;
  if (IsSet(wayland_display)) return std::string("cannot open Wayland display ") + wayland_display;
  return "no display to open (DISPLAY and WAYLAND_DISPLAY are unset)";
}

}  // namespace rn
