// A backend that does nothing: no window, no keys, no sound, and no time
// but what the layer charges and its delays let pass. For a machine that
// only holds a screen to draw or inspect (the renderer's tests and
// benchmarks).
#pragma once

#include <chrono>

#include "pc/machine.h"

namespace pc {

class NullBackend final : public Backend {
 public:
  void Sync(Machine&) override {}
  // There is no key to wait for.
  void WaitForKey(Machine&) override { throw ScriptExhausted("the null backend has no keyboard"); }
  void Wait(Machine& m, std::chrono::nanoseconds d) override { m.clock.Advance(d); }
  void SpeakerChanged(Machine&) override {}
  void Beep(Machine&, unsigned, std::chrono::nanoseconds) override {}
  void DisplayChanged(Machine&) override {}
};

}  // namespace pc
