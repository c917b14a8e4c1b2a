// The headless backend: no window, no sound, a virtual clock that only the
// layer's charges and delays move, keys fed from a script, and the screen
// open to inspection and to PNG screenshots. Tests and benchmarks use it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "pc/render.h"

namespace pc {

// A list of keys, each available once the emulated clock has passed its
// time (a pause before it, counted from when the key before it was taken).
// One script key at a time stands in the BIOS queue: the next one enters
// once the program has taken the one before and its pause has passed, so a
// script never overruns the 15-key queue. A program that empties the queue
// before a question (while KeyPressed do ReadKey) takes keys that follow
// without a pause as well; give such keys a Pause. Character keys carry
// the scan codes of Enter, Esc, Backspace, Tab and Space, others scan 0.
class KeyScript {
 public:
  KeyScript& Text(std::string_view utf8);          // each character one key
  KeyScript& Key(uint8_t ch);                      // one character key (cp860)
  KeyScript& Ext(uint8_t scan);                    // an extended key: 0, scan
  KeyScript& Enter() { return Key(13); }
  KeyScript& Esc() { return Key(27); }
  KeyScript& Pause(unsigned ms);                   // before the next key

  struct Item {
    uint16_t word;                   // scan << 8 | character
    std::chrono::nanoseconds pause;  // before it becomes available
  };
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
  std::chrono::nanoseconds next_pause_{0};
};

struct HeadlessOptions {
  // What DetectGraph reports: CGA, MCGA, EGA, EGA64, VGA, or grNotDetected
  // (any value of 0 or below) for no graphics adapter.
  int graph_driver = VGA;
  int graph_mode = -1;    // the mode it reports; -1: the driver's best mode
  // Time of day when the machine starts.
  unsigned hour = 10, minute = 0, second = 0, hundredths = 0;
  // How much emulated time may pass after the last key is taken, while the
  // program only polls, before the run is ended with ScriptExhausted.
  std::chrono::nanoseconds idle_limit = std::chrono::minutes(10);
};

// A duration in milliseconds, as EmulatedMs gives the clock.
constexpr double InMs(std::chrono::nanoseconds d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

class HeadlessMachine {
 public:
  explicit HeadlessMachine(HeadlessOptions options = {});
  ~HeadlessMachine();
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  Machine& machine();
  void Feed(const KeyScript& script);   // appends to the keys still to come
  size_t KeysLeft() const;  // script keys not yet put into the BIOS queue

  // Runs a program body with this machine current, through the runner of
  // both backends (pc/runner.h); returns its exit code: 0 when the body
  // returns, the code of Halt, or the code of a run-time error (a real
  // overflow is error 205) after its message is on the screen where the
  // window shows it. ScriptExhausted passes through untouched. Any other
  // exception (std::bad_alloc, any std::exception) is a fault: its message
  // is written the same way, and then the exception is passed on, so that
  // a test sees it. The machine that was current before is current again
  // afterwards.
  int Run(const std::function<void()>& body);

  // Inspection.
  uint8_t Char(int col, int row) const;   // 1-based screen column and row
  uint8_t Attr(int col, int row) const;
  std::string Row(int row) const;         // a whole row as UTF-8
  std::string Text(int col, int row, int len) const;  // as UTF-8
  uint8_t Pixel(int x, int y) const;      // palette index in graphics mode
  double EmulatedMs() const;  // the emulated clock, in milliseconds
  // Every tone started, in order (hz), for tests of the speaker: the
  // program's tones and the BIOS's beeps (Backend::Beep).
  const std::vector<unsigned>& Tones() const;
  // The screen as the window shows it (text or graphics), drawn by the
  // backends' one renderer (pc/render.h) with blinking characters in their
  // visible phase and no cursor, as PNG.
  void Screenshot(const std::filesystem::path& png) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
