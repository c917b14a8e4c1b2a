#include "common/display_message.h"

#include <gtest/gtest.h>

namespace rn {
namespace {

// The programs say in one line which display they could not open
// ("kohsim: " and this).
TEST(DisplayNotOpened, NamesTheDisplayThatTheEnvironmentNames) {
  struct Case {
    const char* display;
    const char* wayland_display;
    const char* said;
  } cases[] = {
      {":99", nullptr, "cannot open display :99"},
      {"localhost:10.0", "wayland-0", "cannot open display localhost:10.0"},  // X named first
      {nullptr, "wayland-1", "cannot open Wayland display wayland-1"},
      {"", "wayland-1", "cannot open Wayland display wayland-1"},  // empty: unset
      {nullptr, nullptr, "no display to open (DISPLAY and WAYLAND_DISPLAY are unset)"},
      {"", "", "no display to open (DISPLAY and WAYLAND_DISPLAY are unset)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayNotOpened(c.display, c.wayland_display), c.said)
        << (c.display ? c.display : "(unset)") << " / "
        << (c.wayland_display ? c.wayland_display : "(unset)");
  }
}

}  // namespace
}  // namespace rn
