// The 80 x 25 text screen: window, attribute, cursor, output with wrap and
// scroll, clearing, line input, cursor shape and the direct-access hooks
// (screen memory, BIOS bytes, snow flag, status port).
#include "pc/crt.h"

#include <algorithm>
#include <chrono>

#include "pc/costs.h"
#include "pc/cp860.h"
#include "pc/machine.h"

namespace pc {

namespace {

// The current window in zero-based screen cells, kept on the screen even
// when a program has put odd values into the corner words.
struct Win {
  int c1, r1, c2, r2;
};

// Each caller works the window out afresh from the corner words. The upper left corner is limited
// first, as it is the lower bound for the lower right one, so c1 <= c2 and r1 <= r2 hold. With
// wind_min 0x0505 and wind_max 0x0202 the result is the single cell at column 5, row 5.
Win CurrentWin(const TextScreen& t) {
  Win w{};
  w.c1 = std::min<int>(t.wind_min & 0xFF, kTextCols - 1);
  w.r1 = std::min<int>(t.wind_min >> 8, kTextRows - 1);
  w.c2 = std::clamp<int>(t.wind_max & 0xFF, w.c1, kTextCols - 1);
  w.r2 = std::clamp<int>(t.wind_max >> 8, w.r1, kTextRows - 1);
  return w;
}

void PutCell(TextScreen& t, int col, int row, uint8_t ch, uint8_t attr) {
  // A cell off the screen is dropped silently, so callers pass the cursor position without
  // checking it.
  if (col < 0 || row < 0 || col >= kTextCols || row >= kTextRows) return;
  uint8_t* mem = t.Shown();
  const size_t at = t.CellOffset(col, row);
  mem[at] = ch;
  mem[at + 1] = attr;
}

// Scrolls the window up one row; the new bottom row is blank in the
// current attribute. Returns the cost.
std::chrono::nanoseconds ScrollUp(TextScreen& t, const Win& w) {
  uint8_t* mem = t.Shown();
  // The rows go from top to bottom, as each one must be copied up before it is overwritten; the
  // other way round would spread the bottom row over the window. A window of one row skips this
  // loop and is only blanked.
  for (int r = w.r1; r < w.r2; ++r) {
    for (int c = w.c1; c <= w.c2; ++c) {
      const size_t to = t.CellOffset(c, r);
      const size_t from = t.CellOffset(c, r + 1);
      mem[to] = mem[from];
      mem[to + 1] = mem[from + 1];
    }
  }
  for (int c = w.c1; c <= w.c2; ++c) PutCell(t, c, w.r2, ' ', t.attr);
  const int64_t cells = static_cast<int64_t>(w.c2 - w.c1 + 1) * (w.r2 - w.r1 + 1);
  return cost::kTextScrollCall + cells * cost::kTextScrollCell;
}

void LineFeed(TextScreen& t, const Win& w, std::chrono::nanoseconds& spent) {
  ++t.cursor_row;
  // A cursor that already stood below the window also scrolls it and is then set on the bottom
  // row. The column stays, so a line feed alone does not return to the left edge.
  if (t.cursor_row > w.r2) {
    spent += ScrollUp(t, w);
    t.cursor_row = w.r2;
  }
}

void Bell(Machine& m) {
  m.speaker.hz = cost::kBellHz;
  m.backend().SpeakerChanged(m);
  m.backend().Wait(m, cost::kBellBeep);
  m.speaker.hz = 0;
  m.backend().SpeakerChanged(m);
}

// One byte of output at the cursor; returns nothing, adds its cost.
void Put(Machine& m, const Win& w, uint8_t ch, std::chrono::nanoseconds& spent) {
  TextScreen& t = m.text;
  switch (ch) {
    case 7:
      // The beep passes its time through the backend's Wait at once, while the cost of the other
      // bytes gathers in spent until WriteBytes charges it.
      Bell(m);
      return;
    case 8:
      if (t.cursor_col > w.c1) --t.cursor_col;
      spent += cost::kTextControlChar;
      return;
    case 10:
      LineFeed(t, w, spent);
      spent += cost::kTextControlChar;
      return;
    case 13:
      t.cursor_col = w.c1;
      spent += cost::kTextControlChar;
      return;
    default:
      break;
  }
  PutCell(t, t.cursor_col, t.cursor_row, ch, t.attr);
  spent += cost::kTextCharWrite;
  ++t.cursor_col;
  // The wrap comes right after the last column is written, not before the next character. On the
  // full screen, a character at column 79 of row 24 scrolls at once and leaves the cursor at
  // column 0 of row 24.
  if (t.cursor_col > w.c2) {
    t.cursor_col = w.c1;
    LineFeed(t, w, spent);
  }
}

// Steps the cursor back over the last echoed character (also from the
// start of a row to the end of the row above) and blanks that cell.
void EraseBack(Machine& m, std::chrono::nanoseconds& spent) {
  TextScreen& t = m.text;
  const Win w = CurrentWin(t);
  if (t.cursor_col > w.c1) {
    --t.cursor_col;
  } else if (t.cursor_row > w.r1) {
    --t.cursor_row;
    // Put has wrapped after filling the row above, so the last echoed character stands in that
    // row's last column.
    t.cursor_col = w.c2;
  } else {
    return;
  }
  PutCell(t, t.cursor_col, t.cursor_row, ' ', t.attr);
  spent += 3 * cost::kTextCharWrite;  // BS, blank, BS
}

}  // namespace

// ---- text mode ------------------------------------------------------------------

void TextMode(uint16_t mode) {
  Machine& m = CurrentMachine();
  TextScreen& t = m.text;
  const unsigned low = mode & 0xFF;
  // Set before Shown() is called, because the mode byte selects the memory that is shown and
  // blanked. Only the low byte of mode counts: Mono gives 7, BW40 and BW80 give 2, and other
  // values, CO40 included, give 3.
  t.bios_mode = low == Mono ? 7 : (low == BW40 || low == BW80) ? 2 : 3;
  t.bios_columns = kTextCols;
  uint8_t* mem = t.Shown();
  for (size_t i = 0; i < kSegmentBytes; i += 2) {
    mem[i] = ' ';
    mem[i + 1] = 7;
  }
  t.cursor_col = 0;
  t.cursor_row = 0;
  t.DefaultCursorShape();
  t.wind_min = 0;
  // Row 24 and column 79 make 0x184F.
  t.wind_max = static_cast<uint16_t>(((kTextRows - 1) << 8) | (kTextCols - 1));
  t.attr = 7;
  m.display = DisplayMode::Text;
  m.backend().DisplayChanged(m);
  m.Charge(cost::kTextModeSet);
}

// ---- attribute and window ---------------------------------------------------

uint8_t& TextAttr() { return CurrentMachine().text.attr; }

void TextColor(uint8_t ink) {
  Machine& m = CurrentMachine();
  // Keeps the paper and drops the old ink and blink. From attribute 0x17, ink 14 gives 0x1E and
  // ink 30 gives 0x9E.
  uint8_t a = m.text.attr & 0x70;
  a |= ink & 0x0F;
  if (ink > 15) a |= 0x80;
  m.text.attr = a;
  m.Charge(cost::kTextAttrSet);
}

void TextBackground(uint8_t paper) {
  Machine& m = CurrentMachine();
  // Ink and blink stay; paper 9 is taken as 1, so attribute 0x07 becomes 0x17.
  m.text.attr = static_cast<uint8_t>((m.text.attr & 0x8F) | ((paper & 7) << 4));
  m.Charge(cost::kTextAttrSet);
}

// Values written through these references are not checked here; CurrentWin limits them at use. The
// cursor does not move with them.
uint16_t& WindMin() { return CurrentMachine().text.wind_min; }
uint16_t& WindMax() { return CurrentMachine().text.wind_max; }

void Window(int x1, int y1, int x2, int y2) {
  Machine& m = CurrentMachine();
  m.Charge(cost::kWindow);
  if (x1 < 1 || y1 < 1 || x2 > kTextCols || y2 > kTextRows || x1 > x2 || y1 > y2) return;
  TextScreen& t = m.text;
  // Window(10, 5, 70, 20) stores 0x0409 and 0x1345.
  t.wind_min = static_cast<uint16_t>(((y1 - 1) << 8) | (x1 - 1));
  t.wind_max = static_cast<uint16_t>(((y2 - 1) << 8) | (x2 - 1));
  t.cursor_col = x1 - 1;
  t.cursor_row = y1 - 1;
}

void ClrScr() {
  Machine& m = CurrentMachine();
  TextScreen& t = m.text;
  const Win w = CurrentWin(t);
  for (int r = w.r1; r <= w.r2; ++r)
    for (int c = w.c1; c <= w.c2; ++c) PutCell(t, c, r, ' ', t.attr);
  t.cursor_col = w.c1;
  t.cursor_row = w.r1;
  const int64_t cells = static_cast<int64_t>(w.c2 - w.c1 + 1) * (w.r2 - w.r1 + 1);
  m.Charge(cost::kTextClearCall + cells * cost::kTextClearCell);
}

void ClrEol() {
  Machine& m = CurrentMachine();
  TextScreen& t = m.text;
  const Win w = CurrentWin(t);
  int cells = 0;
  // With the cursor right of the window no cell is cleared and just the call's cost is charged.
  // The cursor stays put.
  for (int c = t.cursor_col; c <= w.c2; ++c, ++cells) PutCell(t, c, t.cursor_row, ' ', t.attr);
  m.Charge(cost::kTextClearCall + cells * cost::kTextClearCell);
}

void GotoXY(int x, int y) {
  Machine& m = CurrentMachine();
  m.Charge(cost::kGotoXY);
  TextScreen& t = m.text;
  const Win w = CurrentWin(t);
  if (x < 1 || y < 1) return;
  // Summed in 64 bits, so that a very large x or y cannot overflow before the check against the
  // window.
  const int64_t col = int64_t{w.c1} + x - 1;
  const int64_t row = int64_t{w.r1} + y - 1;
  if (col > w.c2 || row > w.r2) return;
  t.cursor_col = static_cast<int>(col);
  t.cursor_row = static_cast<int>(row);
}

int WhereX() {
  Machine& m = CurrentMachine();
  m.Charge(cost::kWhere);
  return m.text.cursor_col - (m.text.wind_min & 0xFF) + 1;
}

int WhereY() {
  Machine& m = CurrentMachine();
  m.Charge(cost::kWhere);
  return m.text.cursor_row - (m.text.wind_min >> 8) + 1;
}

// ---- output --------------------------------------------------------------------

void WriteBytes(std::string_view cp860) {
  Machine& m = CurrentMachine();
  // Taken once for the whole string, as no output byte changes the window.
  const Win w = CurrentWin(m.text);
  std::chrono::nanoseconds spent = cost::kTextWriteCall;
  for (char ch : cp860) Put(m, w, static_cast<uint8_t>(ch), spent);
  m.Charge(spent);
}

void Write(std::string_view utf8) { WriteBytes(ToCp860(utf8)); }

void WriteAt(int x, int y, std::string_view utf8) {
  // A position outside the window leaves the cursor alone, and the text then goes where the cursor
  // was.
  GotoXY(x, y);
  Write(utf8);
}

std::string Blanks(int n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '); }

void WriteLn(std::string_view utf8) {
  std::string bytes = ToCp860(utf8);
  // Carriage return is needed as well, since the line feed keeps the column.
  bytes += "\r\n";
  WriteBytes(bytes);
}

void WriteChar(uint8_t cp860) {
  const char ch = static_cast<char>(cp860);
  WriteBytes(std::string_view(&ch, 1));
}

// ---- input -----------------------------------------------------------------

std::string ReadLn() {
  constexpr size_t kMaxLine = 127;
  Machine& m = CurrentMachine();
  m.Charge(cost::kReadLnCall);
  std::string line;
  for (;;) {
    const uint8_t c = ReadKey();
    if (c == 0) {
      // Left unread, the code 75 of the Left key would enter the line as 'K'.
      ReadKey();  // the scan code of an extended key: not part of a line
      continue;
    }
    if (c == 13) {
      WriteBytes("\r\n");
      return line;
    }
    std::chrono::nanoseconds spent{};
    if (c == 8) {
      if (!line.empty()) {
        line.pop_back();
        EraseBack(m, spent);
      }
    } else if (c == 27) {
      // Stops when the line is empty, so text before the input, such as a prompt, stays.
      while (!line.empty()) {
        line.pop_back();
        EraseBack(m, spent);
      }
    } else if (c >= 32 && line.size() < kMaxLine) {
      line.push_back(static_cast<char>(c));
      WriteChar(c);
    }
    // Only erasing adds to spent; WriteChar has charged its own echo.
    if (spent > std::chrono::nanoseconds::zero()) m.Charge(spent);
  }
}

// ---- cursor shape -------------------------------------------------------------

void SetCursorShape(uint8_t start, uint8_t end) {
  Machine& m = CurrentMachine();
  m.text.cursor_start = start;
  m.text.cursor_end = end;
  m.Charge(cost::kCursorShape);
}

uint8_t CursorStart() { return CurrentMachine().text.cursor_start; }
uint8_t CursorEnd() { return CurrentMachine().text.cursor_end; }

// ---- direct access ----------------------------------------------------------

uint8_t& BiosVideoMode() { return CurrentMachine().text.bios_mode; }
uint16_t& BiosColumns() { return CurrentMachine().text.bios_columns; }
bool& CheckSnow() { return CurrentMachine().text.check_snow; }

uint8_t* SegmentMemory(uint16_t segment) {
  Machine& m = CurrentMachine();
  if (segment == 0xB800) return m.text.b800.data();
  if (segment == 0xB000) return m.text.b000.data();
  return nullptr;
}

uint8_t ReadStatusPort() {
  // Bit 0 (display enable / horizontal retrace) and bit 3 (vertical
  // retrace) change at every read, so that a loop waiting for either edge
  // ends after a read or two.
  Machine& m = CurrentMachine();
  m.text.status_port ^= 0x09;
  m.Charge(cost::kStatusPortRead);
  return m.text.status_port;
}

void ChargeCellWrites(int n) {
  // A negative count would otherwise charge negative time.
  if (n <= 0) return;
  Machine& m = CurrentMachine();
  m.Charge(n * (m.text.check_snow ? cost::kSnowSafeCellWrite : cost::kDirectCellWrite));
}

}  // namespace pc
