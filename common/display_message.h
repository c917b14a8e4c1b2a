// The one line in which a program says that it could not open its display:
// the PC programs' window and Sorvani word it alike.
#pragma once

#include <string>

namespace rn {

// Why no window could be opened, from the values of DISPLAY and
// WAYLAND_DISPLAY (null or empty when unset): "cannot open display :0" when
// DISPLAY is set (whatever WAYLAND_DISPLAY is), "cannot open Wayland display
// wayland-0" when only WAYLAND_DISPLAY is, else "no display to open (DISPLAY
// and WAYLAND_DISPLAY are unset)". The program writes it after its name and
// ": ".
std::string DisplayNotOpened(const char* display, const char* wayland_display);

}  // namespace rn
