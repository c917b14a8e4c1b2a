// Keeping the emulated clock in step with the wall clock.
//
// Emulated time and wall time start together. When emulated time runs
// ahead of the wall clock (the program does work that was slow on the PC
// but is quick here), the pacer sleeps until the wall clock has caught up;
// when the wall clock is ahead (the program computed longer than the PC
// time charged for it, or waited for a key), emulated time is moved forward
// to it. So the emulated clock never lags the wall clock, and a program
// never runs faster than the PC it was written for.
//
// The pacer looks at the clocks at most once in kCheckInterval of wall or
// emulated time. It decides when to sleep and for how long; its owner waits
// (on the window's input as well) and tends the window at every look and
// every wake.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "pc/machine.h"
#include "pc/window/wall_clock.h"

namespace pc::window {

class Pacer {
 public:
  using nanoseconds = std::chrono::nanoseconds;
  // Sleep only when emulated time is at least this far ahead.
  static constexpr nanoseconds kMinSleep = std::chrono::milliseconds(2);
  // How often the clocks are looked at: after this much wall time (read
  // from the coarse clock) or emulated time.
  static constexpr nanoseconds kCheckInterval = std::chrono::milliseconds(1);

  // What the pacer's owner does for it.
  class Owner {
   public:
    // At every look and after every wait, with the wall clock's time: takes
    // the window's input and shows a frame when one is due; returns the
    // latest moment to be woken again (a blink phase, a frame), or nullopt
    // to wait no more (the window has closed while the program unwinds).
    // May throw (ProgramExit when the window was closed).
    virtual std::optional<nanoseconds> Tend(Machine& m, nanoseconds now) = 0;
    // Waits until the wall clock reaches deadline, or less when input comes.
    virtual void WaitForInput(Machine& m, nanoseconds deadline) = 0;

   protected:
    ~Owner() = default;
  };

  Pacer(const WallClock& clock, Owner& owner) : clock_(clock), owner_(owner) {}

  // Pairs the clocks: emulated time now (the machine's) with wall time now.
  void Start(const Machine& m, nanoseconds now);
  // Whether a look at the clocks is due; cheap, for the call after every
  // charge.
  bool LookDue(const Machine& m) const {
    return m.clock.Now() >= next_look_emu_ || clock_.CoarseNow() >= next_look_wall_;
  }
  // Looks at the clocks: lets emulated time catch up with the wall clock,
  // and sleeps while it runs ahead by kMinSleep or more.
  void KeepPace(Machine& m);
  // Lets d of emulated time pass, counted from now (also when the program
  // was computing), and keeps pace: a delay lasts its full wall time.
  void Delay(Machine& m, nanoseconds d);
  // Waits until ready() says so (it takes the window's input), tending
  // meanwhile, and then lets emulated time catch up with the wait.
  void WaitUntilReady(Machine& m, const std::function<bool()>& ready);

 private:
  // Lets emulated time catch up with the wall clock; returns the wall time.
  nanoseconds CatchUp(Machine& m);
  void ScheduleLook(const Machine& m);

  const WallClock& clock_;
  Owner& owner_;
  nanoseconds wall0_{0};
  nanoseconds emu0_{0};
  nanoseconds next_look_wall_{0};
  nanoseconds next_look_emu_{0};
};

}  // namespace pc::window
