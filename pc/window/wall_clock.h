// The wall clock that the window backend keeps emulated time in step with,
// and its waits. The backend reads it through this interface so that a test
// can drive the window's time itself.
#pragma once

#include <SDL.h>

#include <chrono>

namespace pc::window {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Time since a fixed moment, never going back. Called from the sound
  // device's thread too.
  virtual std::chrono::nanoseconds Now() const = 0;
  // The same clock read more cheaply, behind Now by up to a few
  // milliseconds: for the look that the layer takes after every charge.
  virtual std::chrono::nanoseconds CoarseNow() const = 0;
  // Returns once the clock has reached deadline (false), or sooner with
  // the window's next event (a key, a change of the window), taken from
  // SDL's queue into event (true).
  virtual bool WaitUntil(std::chrono::nanoseconds deadline, SDL_Event& event) = 0;
};

// The system's monotonic clock, waiting on SDL's event queue (the video
// subsystem must be started).
class SystemClock final : public WallClock {
 public:
  std::chrono::nanoseconds Now() const override;
  std::chrono::nanoseconds CoarseNow() const override;
  // Waits whole milliseconds, rounded up and at least one, so that a wait
  // never ends before its deadline (unless an event comes) and a loop of
  // waits never spins.
  bool WaitUntil(std::chrono::nanoseconds deadline, SDL_Event& event) override;
};

}  // namespace pc::window
