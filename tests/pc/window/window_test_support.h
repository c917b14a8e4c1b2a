// What the window tests share: a wall clock that the test drives, and the
// opening of a test window, which skips the test when no window can be
// opened, or fails it when RN_REQUIRE_DISPLAY=1 says that the window tests
// must run.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "pc/window/wall_clock.h"
#include "pc/window/window_backend.h"

namespace pc::window::test {

using std::chrono::nanoseconds;
using namespace std::chrono_literals;

// A wall clock that moves only when the test moves it or when the backend
// waits on it. A wait first calls on_wait with the clock's time, through
// which the test acts as the user would while the backend waits (types a
// key, closes the window), and then moves the clock to the wait's deadline
// (by a millisecond when the deadline has passed, as the system clock waits
// at least one). A wait beyond limit after the start closes the window and
// fails the test, so that a wait for a key that never comes ends.
class TestClock final : public WallClock {
 public:
  explicit TestClock(nanoseconds start = 1000s) : start_(start), now_(start.count()) {}
  nanoseconds Now() const override { return nanoseconds(now_.load()); }
  nanoseconds CoarseNow() const override { return Now(); }
  bool WaitUntil(nanoseconds deadline, SDL_Event&) override {
    ++waits_;
    if (Elapsed() > limit && !gave_up_) {
      gave_up_ = true;
      ADD_FAILURE() << "the test clock passed its limit while the backend waited";
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
    if (on_wait) on_wait(Now());
    now_ = (deadline > Now() ? deadline : Now() + 1ms).count();
    return false;
  }
  void Advance(nanoseconds d) { now_ += d.count(); }
  // Time since the clock started.
  nanoseconds Elapsed() const { return Now() - start_; }
  int waits() const { return waits_; }

  std::function<void(nanoseconds now)> on_wait;
  nanoseconds limit = std::chrono::minutes(10);

 private:
  nanoseconds start_;
  std::atomic<int64_t> now_;
  int waits_ = 0;
  bool gave_up_ = false;
};

// The test window: 960 x 720, silent, on the given clock (none: the
// system's).
inline WindowOptions TestWindow(WallClock* clock) {
  WindowOptions o;
  o.title = "pc window test";
  o.width = 960;
  o.height = 720;
  o.audio = false;
  o.clock = clock;
  return o;
}

inline bool DisplayRequired() {
  const char* v = std::getenv("RN_REQUIRE_DISPLAY");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

// The backend, or nullptr with the reason in why.
inline std::unique_ptr<WindowBackend> TryOpen(const WindowOptions& options, std::string& why) {
  try {
    return std::make_unique<WindowBackend>(options);
  } catch (const NoDisplay& e) {
    why = std::string(e.what()) + " (" + e.detail() + ")";
    return nullptr;
  }
}

// Opens var (a std::unique_ptr<WindowBackend>) with options, or ends the
// test: skipped, or failed when RN_REQUIRE_DISPLAY=1.
#define OPEN_WINDOW_OR_SKIP(var, options)                                                      \
  std::unique_ptr<::pc::window::WindowBackend> var;                                            \
  {                                                                                            \
    std::string why_no_window;                                                                 \
    var = ::pc::window::test::TryOpen(options, why_no_window);                                 \
    if (!var) {                                                                                \
      if (::pc::window::test::DisplayRequired()) {                                             \
        FAIL() << "no display, and RN_REQUIRE_DISPLAY=1 asks for one: " << why_no_window;      \
      }                                                                                        \
      GTEST_SKIP() << "no display: " << why_no_window;                                         \
    }                                                                                          \
  }

// Ends the test as OPEN_WINDOW_OR_SKIP does when no window can be opened.
#define NEED_DISPLAY()                                                      \
  OPEN_WINDOW_OR_SKIP(display_probe, ::pc::window::test::TestWindow(nullptr)) \
  display_probe.reset()

}  // namespace pc::window::test
