// The PC machine that the layer's services act on: screen memory, BIOS
// bytes, keyboard queue, emulated clock, speaker and the graphics frame
// buffer. One machine is current at a time; a backend (window or headless)
// makes it, shows it and feeds it keys.
//
// This header is for the layer itself and for tests that inspect the
// machine; programs use crt.h, dos.h and graph.h.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/graph_state.h"

namespace pc {

class Backend;
class Machine;
struct RunEnd;

constexpr int kTextCols = 80;
constexpr int kTextRows = 25;
constexpr size_t kSegmentBytes = 0x8000;
constexpr size_t kKeyQueueSize = 15;  // the BIOS type-ahead buffer holds 15 keys

enum class DisplayMode { Text, Graphics };

struct TextScreen {
  // Both text memories start as blanks in attribute 7, as DOS leaves them.
  TextScreen() { Blank(); }
  void Blank() {
    for (size_t i = 0; i < kSegmentBytes; i += 2) {
      b800[i] = b000[i] = ' ';
      b800[i + 1] = b000[i + 1] = 7;
    }
  }

  std::array<uint8_t, kSegmentBytes> b800{};  // colour text memory
  std::array<uint8_t, kSegmentBytes> b000{};  // monochrome text memory
  uint8_t bios_mode = 3;        // 0040:0049
  uint16_t bios_columns = 80;   // 0040:004A
  uint16_t wind_min = 0;                               // (row << 8) | col, zero-based
  uint16_t wind_max = ((kTextRows - 1) << 8) | (kTextCols - 1);
  uint8_t attr = 7;
  int cursor_col = 0;  // zero-based screen position
  int cursor_row = 0;
  uint8_t cursor_start = 6;
  uint8_t cursor_end = 7;
  bool check_snow = false;
  uint8_t status_port = 0;  // last value read from port 3DAh

  // The memory the display shows (B000h in BIOS mode 7, else B800h).
  uint8_t* Shown() { return bios_mode == 7 ? b000.data() : b800.data(); }
  const uint8_t* Shown() const { return bios_mode == 7 ? b000.data() : b800.data(); }
  // Byte offset of a cell (zero-based screen column and row) in the shown
  // memory, for the current row width; it wraps inside the segment, so an
  // odd row width in the BIOS byte never reaches outside the memory.
  size_t CellOffset(int col, int row) const {
    return (2 * (static_cast<size_t>(row) * bios_columns + static_cast<size_t>(col))) %
           kSegmentBytes;
  }
  // The cursor shape that a mode set gives for the BIOS mode byte as it
  // stands: lines 6-7, 11-12 in the monochrome mode 7.
  void DefaultCursorShape() {
    cursor_start = bios_mode == 7 ? 11 : 6;
    cursor_end = bios_mode == 7 ? 12 : 7;
  }
  uint8_t Char(int col, int row) const { return Shown()[CellOffset(col, row)]; }
  uint8_t Attr(int col, int row) const { return Shown()[CellOffset(col, row) + 1]; }
};

struct FrameBuffer {
  int width = 0;
  int height = 0;
  int colours = 0;                 // 2, 4 or 16
  std::vector<uint8_t> pixels;     // palette indexes, row by row
  // Palette entries as EGA colour values (0-63, bits rgbRGB); in the CGA
  // modes the library keeps them so that the display shows CGA colours.
  std::array<uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A BIOS key word as the keyboard interrupt puts it into the type-ahead
// queue: scan code << 8 | character (character 0 for an extended key).
constexpr uint16_t KeyWord(uint8_t scan, uint8_t ch = 0) {
  return static_cast<uint16_t>(scan << 8 | ch);
}
// The words of the character keys that have a scan code of their own.
namespace key_word {
inline constexpr uint16_t Backspace = KeyWord(0x0E, 8);
inline constexpr uint16_t Tab = KeyWord(0x0F, 9);
inline constexpr uint16_t Enter = KeyWord(0x1C, 13);
inline constexpr uint16_t Esc = KeyWord(0x01, 27);
inline constexpr uint16_t Space = KeyWord(0x39, ' ');
}  // namespace key_word

struct Keyboard {
  std::deque<uint16_t> queue;   // BIOS key words: scan code << 8 | character
  int pending_scan = -1;        // ReadKey's second code of an extended key
  // Bookkeeping for the backends: when the program took the last word from
  // the queue (emulated time), and how often it has polled (KeyPressed).
  std::chrono::nanoseconds last_taken{0};
  uint64_t polls = 0;

  // Puts a key word into the type-ahead queue; a key beyond the queue's 15
  // is dropped (false). The bare queue: the backends put typed keys in
  // through KeyboardInterrupt, which beeps when it drops one.
  // Character keys: scan << 8 | cp860 character; extended keys: scan << 8.
  bool Push(uint16_t word) {
    if (queue.size() >= kKeyQueueSize) return false;
    queue.push_back(word);
    return true;
  }
  bool Waiting() const { return pending_scan >= 0 || !queue.empty(); }
};

// A typed key as the keyboard interrupt takes it: into the type-ahead
// queue, or, when the queue is full, dropped with the BIOS's short beep
// (Backend::Beep; cost::kKeyQueueFullHz for cost::kKeyQueueFullBeep).
void KeyboardInterrupt(Machine& m, uint16_t word);

// The emulated clock: time since the machine started. It only goes
// forward; the layer's charges and the backends move it through Advance
// and AdvanceTo, and nothing else writes it.
class Clock {
 public:
  std::chrono::nanoseconds Now() const { return now_; }
  // Lets d pass; a negative d counts as none.
  void Advance(std::chrono::nanoseconds d) {
    if (d > std::chrono::nanoseconds::zero()) now_ += d;
  }
  // Moves the time on to t; a t that has passed already leaves it.
  void AdvanceTo(std::chrono::nanoseconds t) {
    if (t > now_) now_ = t;
  }

  // Time of day at time 0, in timer ticks since midnight.
  uint32_t start_ticks = 0;

 private:
  std::chrono::nanoseconds now_{0};
};

struct Speaker {
  unsigned hz = 0;  // 0 = silent
};

struct DosState {
  int error = 0;  // DosError
  // When set, DiskFree(0) reports what this returns instead of the free
  // space of the host's folder, so that tests can run out of disk space
  // (and get it back between two calls).
  std::function<int64_t()> free_space;
};

class Machine {
 public:
  explicit Machine(Backend& backend) : backend_(&backend) {}

  TextScreen text;
  FrameBuffer frame;
  DisplayMode display = DisplayMode::Text;
  Keyboard keys;
  Clock clock;
  Speaker speaker;
  DosState dos;
  int graph_driver_detected = VGA;  // what DetectGraph reports
  int graph_mode_detected = VGAHi;  // and its mode
  // The graphics library's own state for this machine (pc/graph.cpp).
  GraphState graph;

  Backend& backend() { return *backend_; }

  // Adds emulated time and lets the backend keep pace (Backend::Sync).
  // Every service of the layer charges its cost (pc/costs.h) through this;
  // the hot paths (KeyPressed) advance the clock themselves and call Sync
  // every so many calls.
  void Charge(std::chrono::nanoseconds cost);

 private:
  Backend* backend_;
};

// The backend behind the current machine: it makes the machine, shows its
// screen, sounds its speaker and feeds it keys. What every backend owes the
// layer's services:
// - Emulated time goes forward only. The services move m.clock by their
//   charges and then call the backend; a backend may move the clock on
//   itself (Clock::Advance, Clock::AdvanceTo), never back.
// - No call spins a core: a backend that waits sleeps or blocks on its
//   input.
// - Keys that the user types go into m.keys through KeyboardInterrupt,
//   which drops a key beyond the queue's 15 with the BIOS's beep.
// - Only Sync, WaitForKey and Wait throw, and only ProgramExit (the user
//   ended the program) or ScriptExhausted (no key will ever come); the
//   services let both pass.
// - A run ends through the one runner (pc/runner.h), which writes the
//   message of a program stopped by an error and then calls
//   ProgramStopped, the backend's own part of the end.
class Backend {
 public:
  virtual ~Backend() = default;
  // Called after emulated time moved, and very often: after every charge
  // and every ReadKey, and every cost::kPollsPerSync-th KeyPressed. Must be
  // cheap, and may do nothing on most calls. Takes pending input into
  // m.keys and shows the screen when a frame is due; may move the clock on.
  virtual void Sync(Machine& m) = 0;
  // Returns once a key word is in m.keys.queue, at once when one is there
  // already; the screen stays shown while it waits. May move the clock on
  // to the moment the key came. Throws when no key can come any more.
  virtual void WaitForKey(Machine& m) = 0;
  // Lets d of emulated time pass (Delay, the bell): when it returns, the
  // clock stands at least d later than at the call (a d of 0 or less lets
  // none pass). Input is taken and the screen stays shown meanwhile.
  virtual void Wait(Machine& m, std::chrono::nanoseconds d) = 0;
  // The speaker's tone changed (m.speaker.hz; 0 = silent): it sounds from
  // now on. No emulated time passes.
  virtual void SpeakerChanged(Machine& m) = 0;
  // A beep of the BIOS's own (a key found the type-ahead queue full): hz
  // sounds for `length` of real time over whatever the speaker plays, and
  // the speaker's tone (m.speaker, which the beep leaves as the program
  // set it) sounds again after it. Returns at once: the program goes on
  // meanwhile, and no emulated time passes.
  virtual void Beep(Machine& m, unsigned hz, std::chrono::nanoseconds length) = 0;
  // The display mode, the frame's size or the palette changed: the next
  // frame shows the whole screen anew.
  virtual void DisplayChanged(Machine& m) = 0;
  // The program was stopped by an error: end.message stands on the screen,
  // and end.code is the run's exit code. The backend leaves the message
  // where its user can read it, and passes a fault (end.fault) on to its
  // caller when that caller must see it. Does nothing by default.
  virtual void ProgramStopped(Machine& m, const RunEnd& end);
};

// Thrown by the headless backend when the program waits for a key and the
// script has none left, or polls for keys long after the last one was
// taken. The runner passes it on untouched.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The machine that the services act on. Throws std::logic_error when none
// is current (no backend started).
Machine& CurrentMachine();
void SetCurrentMachine(Machine* m);
// The current machine, or nullptr when none is current.
Machine* CurrentMachineOrNull();

// Makes a machine current for the guard's lifetime; the machine that was
// current before (or none) is current again afterwards.
class CurrentMachineScope {
 public:
  explicit CurrentMachineScope(Machine& m) : previous_(CurrentMachineOrNull()) {
    SetCurrentMachine(&m);
  }
  ~CurrentMachineScope() { SetCurrentMachine(previous_); }
  CurrentMachineScope(const CurrentMachineScope&) = delete;
  CurrentMachineScope& operator=(const CurrentMachineScope&) = delete;

 private:
  Machine* previous_;
};

}  // namespace pc
