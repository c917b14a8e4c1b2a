// The keyboard: the BIOS type-ahead queue read through KeyPressed, ReadKey
// and AwaitKey. Extended keys come as the word scan << 8 (character 0);
// ReadKey hands out the 0 first and the scan code at the next call. Typed
// keys come in through KeyboardInterrupt, as the BIOS's keyboard interrupt
// puts them into the queue.
#include "pc/costs.h"
#include "pc/crt.h"
#include "pc/machine.h"

namespace pc {

void KeyboardInterrupt(Machine& m, uint16_t word) {
  if (!m.keys.Push(word)) m.backend().Beep(m, cost::kKeyQueueFullHz, cost::kKeyQueueFullBeep);
}

bool KeyPressed() {
  Machine& m = CurrentMachine();
  // The hot path of every "until a key is pressed" loop: no allocation,
  // and the backend is asked only every few polls.
  m.clock.Advance(cost::kKeyPressed);
  if (++m.keys.polls % cost::kPollsPerSync == 0) m.backend().Sync(m);
  return m.keys.Waiting();
}

uint8_t ReadKey() {
  Machine& m = CurrentMachine();
  m.Charge(cost::kReadKey);
  if (m.keys.pending_scan >= 0) {
    const auto scan = static_cast<uint8_t>(m.keys.pending_scan);
    m.keys.pending_scan = -1;
    return scan;
  }
  while (m.keys.queue.empty()) m.backend().WaitForKey(m);
  const uint16_t word = m.keys.queue.front();
  m.keys.queue.pop_front();
  m.keys.last_taken = m.clock.Now();
  const auto ch = static_cast<uint8_t>(word & 0xFF);
  if (ch == 0) m.keys.pending_scan = word >> 8;
  // Let the backend refill the queue at once, so that keys typed in quick
  // succession are there for the very next KeyPressed.
  m.backend().Sync(m);
  return ch;
}

void AwaitKey() {
  Machine& m = CurrentMachine();
  m.Charge(cost::kAwaitKey);
  while (!m.keys.Waiting()) m.backend().WaitForKey(m);
}

}  // namespace pc
