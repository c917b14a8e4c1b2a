#include "pc/window/pacer.h"

#include <algorithm>

namespace pc::window {

void Pacer::Start(const Machine& m, nanoseconds now) {
  wall0_ = now;
  emu0_ = m.clock.Now();
  next_look_wall_ = nanoseconds(0);
  next_look_emu_ = nanoseconds(0);
}

Pacer::nanoseconds Pacer::CatchUp(Machine& m) {
  const nanoseconds now = clock_.Now();
  m.clock.AdvanceTo(emu0_ + (now - wall0_));
  return now;
}

void Pacer::ScheduleLook(const Machine& m) {
  next_look_wall_ = clock_.CoarseNow() + kCheckInterval;
  next_look_emu_ = m.clock.Now() + kCheckInterval;
}

void Pacer::KeepPace(Machine& m) {
  nanoseconds now = CatchUp(m);
  for (;;) {
    // The program is not running while the pacer sleeps, so the owner
    // only needs waking for what changes by itself (a blink phase) or for a
    // frame held back by the frame rate.
    const std::optional<nanoseconds> wake = owner_.Tend(m, now);
    const nanoseconds ahead = (wall0_ + (m.clock.Now() - emu0_)) - now;
    if (!wake || ahead < kMinSleep) break;
    owner_.WaitForInput(m, std::min(now + ahead, *wake));
    now = clock_.Now();
  }
  ScheduleLook(m);
}

void Pacer::Delay(Machine& m, nanoseconds d) {
  CatchUp(m);
  m.clock.Advance(d);
  KeepPace(m);
}

void Pacer::WaitUntilReady(Machine& m, const std::function<bool()>& ready) {
  while (!ready()) {
    const nanoseconds now = clock_.Now();
    const std::optional<nanoseconds> wake = owner_.Tend(m, now);
    owner_.WaitForInput(m, wake.value_or(now));
  }
  owner_.Tend(m, CatchUp(m));
}

}  // namespace pc::window
