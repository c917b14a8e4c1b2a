/*
 * Reads the system's monotonic clocks and turns a deadline into a timeout for SDL's event wait.
 */
#include "pc/window/wall_clock.h"

#include <time.h>

#include <algorithm>
#include <limits>

namespace pc::window {

namespace {

std::chrono::nanoseconds ReadClock(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

}  // namespace

std::chrono::nanoseconds SystemClock::Now() const { return ReadClock(CLOCK_MONOTONIC); }

std::chrono::nanoseconds SystemClock::CoarseNow() const {
  return ReadClock(CLOCK_MONOTONIC_COARSE);
}

bool SystemClock::WaitUntil(std::chrono::nanoseconds deadline, SDL_Event& event) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Now()).count();
  // With 2.1 ms left the wait is 3 ms; with the deadline already past it is 1 ms. The upper bound
  // keeps a distant deadline within the int that SDL takes.
  const auto ms = std::clamp<decltype(left)>(left, 1, std::numeric_limits<int>::max());
  return SDL_WaitEventTimeout(&event, static_cast<int>(ms)) == 1;
}

}  // namespace pc::window
