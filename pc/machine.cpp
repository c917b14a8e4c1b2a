// The current machine and the charging of emulated time.
#include "pc/machine.h"

#include <stdexcept>

namespace pc {

namespace {
Machine* g_current = nullptr;
}  // namespace

Machine& CurrentMachine() {
  if (g_current == nullptr) {
    throw std::logic_error("pc: no machine is current (start a window or headless backend first)");
  }
  return *g_current;
}

void SetCurrentMachine(Machine* m) { g_current = m; }

Machine* CurrentMachineOrNull() { return g_current; }

void Backend::ProgramStopped(Machine&, const RunEnd&) {}

void Machine::Charge(std::chrono::nanoseconds cost) {
  clock.Advance(cost);
  backend_->Sync(*this);
}

}  // namespace pc
