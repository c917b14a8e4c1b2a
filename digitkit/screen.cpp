#include "digitkit/screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/crt.h"

namespace digitkit {

namespace {

constexpr size_t kSegmentBytes = 0x8000;

int LeftColumn() { return pc::WindMin() & 0xFF; }
int TopRow() { return pc::WindMin() >> 8; }
int RightColumn() { return pc::WindMax() & 0xFF; }
int BottomRow() { return pc::WindMax() >> 8; }
int WindowWidth() { return RightColumn() - LeftColumn() + 1; }
int WindowHeight() { return BottomRow() - TopRow() + 1; }

// The byte offset of screen cell (column, row), both zero-based; the
// number of cells a run from there may take before it would leave the
// screen memory.
size_t CellOffset(int column, int row) {
  return 2 * (static_cast<size_t>(row) * pc::BiosColumns() + static_cast<size_t>(column));
}
int CellsLeftInSegment(size_t offset) {
  return offset >= kSegmentBytes ? 0 : static_cast<int>((kSegmentBytes - offset) / 2);
}

// Waits for the start of the next retrace, as the snow-safe path does
// before each word it stores.
void AwaitRetrace() {
  while (pc::ReadStatusPort() & 1) {
  }
  while (!(pc::ReadStatusPort() & 1)) {
  }
}

// Moves n cell words from src to dst (either may be screen memory): as one
// block, or word by word in the retraces when snow checking is on.
void ScreenMoveCells(uint8_t* dst, const uint8_t* src, int n) {
  if (n <= 0) return;
  if (!pc::CheckSnow()) {
    std::memmove(dst, src, static_cast<size_t>(n) * 2);
  } else {
    for (int i = 0; i < n; ++i) {
      uint8_t lo = src[2 * i], hi = src[2 * i + 1];
      AwaitRetrace();
      dst[2 * i] = lo;
      dst[2 * i + 1] = hi;
    }
  }
  pc::ChargeCellWrites(n);
}

// The screen address of a cell.
uint8_t* ScreenLocate(int column, int row, int& room) {
  uint8_t* mem = pc::SegmentMemory(ScreenSegment());
  size_t offset = CellOffset(column, row);
  room = CellsLeftInSegment(offset);
  if (!mem || room == 0) return nullptr;
  return mem + offset;
}

// Window position to screen position and clipping: the address of the
// first cell and the count cut to the room left in the window's row;
// nullptr when nothing is to be written.
uint8_t* ScreenClipRun(int x, int y, int& count) {
  count &= 0xFF;
  int sc = LeftColumn() + ((x - 1) & 0xFF);
  int sr = TopRow() + ((y - 1) & 0xFF);
  if (sc > 255 || sc > RightColumn()) return nullptr;
  if (sr > 255 || sr > BottomRow()) return nullptr;
  if (count == 0) return nullptr;
  count = std::min(count, RightColumn() - sc + 1);
  int room = 0;
  uint8_t* at = ScreenLocate(sc, sr, room);
  count = std::min(count, room);
  return count > 0 ? at : nullptr;
}

void ScreenPutChars(uint8_t* at, int count, uint8_t ch, uint8_t attr) {
  std::vector<uint8_t> run(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    run[2 * i] = ch;
    run[2 * i + 1] = attr;
  }
  ScreenMoveCells(at, run.data(), count);
}

void ScreenPutText(uint8_t* at, std::string_view text, int count, uint8_t attr) {
  std::vector<uint8_t> run(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    run[2 * i] = static_cast<uint8_t>(text[i]);
    run[2 * i + 1] = attr;
  }
  ScreenMoveCells(at, run.data(), count);
}

// The address of window row `row` (0-based) at the window's left column
// and the cells of it that lie in screen memory.
uint8_t* WindowRow(int row, int& cells) {
  int room = 0;
  uint8_t* at = ScreenLocate(LeftColumn(), TopRow() + row, room);
  cells = at ? std::min(WindowWidth(), room) : 0;
  return at;
}

}  // namespace

uint16_t ScreenSegment() { return pc::BiosVideoMode() == 7 ? 0xB000 : 0xB800; }

void ScreenWriteText(int x, int y, std::string_view text_cp860, int attr) {
  int count = static_cast<int>(std::min<size_t>(text_cp860.size(), 255));
  uint8_t* at = ScreenClipRun(x, y, count);
  if (at) ScreenPutText(at, text_cp860, count, static_cast<uint8_t>(attr));
}

void ScreenWriteChars(int x, int y, int count, int ch, int attr) {
  uint8_t* at = ScreenClipRun(x, y, count);
  if (at) ScreenPutChars(at, count, static_cast<uint8_t>(ch), static_cast<uint8_t>(attr));
}

void ScreenFillWindow(int ch, int attr) {
  for (int r = 0; r < WindowHeight(); ++r) {
    int cells = 0;
    uint8_t* at = WindowRow(r, cells);
    if (at) ScreenPutChars(at, cells, static_cast<uint8_t>(ch), static_cast<uint8_t>(attr));
  }
}

uint16_t WindowBufferSize() {
  return static_cast<uint16_t>(2 * WindowWidth() * WindowHeight());
}

// ScreenGetRow / ScreenPutRow: one window row to or from the buffer, the
// buffer position advancing by 2 x width bytes after each row.
void ScreenSaveWindow(std::span<uint8_t> buffer) {
  const size_t row_bytes = 2 * static_cast<size_t>(WindowWidth());
  size_t pos = 0;
  for (int r = 0; r < WindowHeight() && pos < buffer.size(); ++r, pos += row_bytes) {
    int cells = 0;
    uint8_t* at = WindowRow(r, cells);
    cells = std::min<int>(cells, static_cast<int>((buffer.size() - pos) / 2));
    if (at) ScreenMoveCells(buffer.data() + pos, at, cells);
  }
}

void ScreenRestoreWindow(std::span<const uint8_t> buffer) {
  const size_t row_bytes = 2 * static_cast<size_t>(WindowWidth());
  size_t pos = 0;
  for (int r = 0; r < WindowHeight() && pos < buffer.size(); ++r, pos += row_bytes) {
    int cells = 0;
    uint8_t* at = WindowRow(r, cells);
    cells = std::min<int>(cells, static_cast<int>((buffer.size() - pos) / 2));
    if (at) ScreenMoveCells(at, buffer.data() + pos, cells);
  }
}

}  // namespace digitkit
