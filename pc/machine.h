// The PC machine that the layer's services act on: screen memory, BIOS
// bytes, keyboard queue, emulated clock, speaker and the graphics frame
// buffer. One machine is current at a time; a backend (window or headless)
// makes it, shows it and feeds it keys.
//
// This header is for the layer itself and for tests that inspect the
// machine; programs use crt.h, dos.h and graph.h.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace pc {

class Backend;

constexpr int kTextCols = 80;
constexpr int kTextRows = 25;
constexpr size_t kSegmentBytes = 0x8000;
constexpr size_t kKeyQueueSize = 15;  // the BIOS type-ahead buffer holds 15 keys

enum class DisplayMode { Text, Graphics };

struct TextScreen {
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

  // The memory the display shows (B000h in BIOS mode 7, else B800h).
  uint8_t* Shown() { return bios_mode == 7 ? b000.data() : b800.data(); }
  const uint8_t* Shown() const { return bios_mode == 7 ? b000.data() : b800.data(); }
  uint8_t Char(int col, int row) const { return Shown()[2 * (row * bios_columns + col)]; }
  uint8_t Attr(int col, int row) const { return Shown()[2 * (row * bios_columns + col) + 1]; }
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

struct Keyboard {
  std::deque<uint16_t> queue;   // BIOS key words: scan code << 8 | character
  int pending_scan = -1;        // ReadKey's second code of an extended key
};

struct Clock {
  int64_t emu_ns = 0;           // emulated time since the machine started
  // Time of day at emu_ns = 0, in timer ticks since midnight.
  uint32_t start_ticks = 0;
};

struct Speaker {
  unsigned hz = 0;  // 0 = silent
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
  int graph_driver_detected = 9;  // what DetectGraph reports (VGA)
  int graph_mode_detected = 2;    // its best mode (VGAHi)

  Backend& backend() { return *backend_; }

  // Adds emulated time and lets the backend keep pace (show a frame, take
  // events, sleep when emulated time runs ahead of the wall clock).
  void Charge(int64_t ns);

 private:
  Backend* backend_;
};

// The backend behind the current machine.
class Backend {
 public:
  virtual ~Backend() = default;
  // Called after emulated time moved: take input into m.keys, show a frame
  // when one is due, keep emulated time in step with the wall clock.
  virtual void Sync(Machine& m) = 0;
  // Waits until a key is in m.keys.queue. May throw ProgramExit (window
  // closed) or ScriptExhausted (headless script ran out).
  virtual void WaitForKey(Machine& m) = 0;
  // Lets ns of emulated time pass (Delay).
  virtual void Wait(Machine& m, int64_t ns) = 0;
  // Speaker changed (m.speaker.hz).
  virtual void SpeakerChanged(Machine& m) = 0;
  // Display mode, frame size or palette changed.
  virtual void DisplayChanged(Machine& m) = 0;
};

// The machine that the services act on. Throws std::logic_error when none
// is current (no backend started).
Machine& CurrentMachine();
void SetCurrentMachine(Machine* m);

}  // namespace pc
