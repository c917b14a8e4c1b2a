// Direct screen writes: clipping to the current window, the buffer layout
// of saved windows, the monochrome segment and the snow-safe path.
#include "digitkit/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "pc/crt.h"

namespace digitkit {
namespace {

using testing::RunWith;

// Marks every cell of the screen with a known pattern, so that a write
// shows up where it lands and nowhere else.
void Paint() {
  // The attribute and the full window come before ClrScr, since ClrScr blanks only the current
  // window and does so in TextAttr. Every cell ends up as a space in 7, the value later checks
  // expect where nothing was written.
  pc::TextAttr() = 7;
  pc::Window(1, 1, 80, 25);
  pc::ClrScr();
}

TEST(ScreenWrite, RunsAreClippedToTheWindow) {
  // Window: screen columns 11-20, rows 6-8 (zero-based 10-19, 5-7).
  struct Case {
    int x, y, count;
    int first_col, row, cells;  // where the run lands on the screen (1-based); cells 0: nothing
  } cases[] = {
      {1, 1, 5, 11, 6, 5},     // plain run
      {8, 2, 5, 18, 7, 3},     // cut at the right edge
      {10, 3, 1, 20, 8, 1},    // the last cell
      {11, 1, 3, 0, 0, 0},     // right of the window
      {0, 1, 3, 0, 0, 0},      // column 0
      {1, 4, 3, 0, 0, 0},      // below the window
      {1, 0, 3, 0, 0, 0},      // row 0
      {3, 2, 0, 0, 0, 0},      // count 0
      {257, 1, 2, 11, 6, 2},   // only the low 8 bits of X count: 257 is 1
      {1, 2, 256 + 4, 11, 7, 4},  // ... and of the count
      {1, 1, 300, 11, 6, 10},  // never beyond the row of the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x=" << c.x << " y=" << c.y << " count=" << c.count);
    pc::HeadlessMachine hm;
    uint16_t min_before = 0, max_before = 0, min_after = 0, max_after = 0;
    int cx = 0, cy = 0, attr = 0;
    RunWith(hm, {}, [&] {
      Paint();
      pc::Window(11, 6, 20, 8);
      pc::TextAttr() = 0x1E;
      // Cursor (2, 2) and attribute 0x1E differ from the painted state and from the 0x4F of the
      // write. A write that went through the CRT cursor or TextAttr would leave its trace in the
      // values read back after it.
      pc::GotoXY(2, 2);
      min_before = pc::WindMin();
      max_before = pc::WindMax();
      // X and Y count from the window's corner: x 8, y 2 is screen column 11 + 7 = 18, row 6 + 1 =
      // 7. Only columns 18 to 20 are left there, so 3 of the 5 characters appear.
      ScreenWriteChars(c.x, c.y, c.count, '#', 0x4F);
      min_after = pc::WindMin();
      max_after = pc::WindMax();
      cx = pc::WhereX();
      cy = pc::WhereY();
      attr = pc::TextAttr();
    });
    EXPECT_EQ(min_after, min_before);
    EXPECT_EQ(max_after, max_before);
    EXPECT_EQ(cx, 2);
    EXPECT_EQ(cy, 2);
    EXPECT_EQ(attr, 0x1E);
    int hashes = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        bool in_run = c.cells > 0 && row == c.row && col >= c.first_col &&
                      col < c.first_col + c.cells;
        if (hm.Char(col, row) == '#') ++hashes;
        EXPECT_EQ(hm.Char(col, row), in_run ? '#' : ' ') << col << "," << row;
        EXPECT_EQ(hm.Attr(col, row), in_run ? 0x4F : 7) << col << "," << row;
      }
    }
    EXPECT_EQ(hashes, c.cells);
  }
}

TEST(ScreenWrite, TextIsCutAtTheRightEdgeAndNeverWraps) {
  pc::HeadlessMachine hm;
  RunWith(hm, {}, [&] {
    Paint();
    pc::Window(31, 10, 40, 12);
    // The window is 10 cells wide; starting at column 4 leaves 7, screen columns 34 to 40, so A to
    // G are shown.
    ScreenWriteText(4, 1, "ABCDEFGHIJKLMNOP", 0x1F);
    ScreenWriteText(1, 3, std::string("\x80\x87", 2), 0x2E);  // cp860 bytes as they are
  });
  EXPECT_EQ(hm.Text(34, 10, 7), "ABCDEFG");
  EXPECT_EQ(hm.Char(41, 10), ' ');
  EXPECT_EQ(hm.Row(11), std::string(80, ' ')) << "nothing reaches the row below";
  EXPECT_EQ(hm.Attr(40, 10), 0x1F);
  EXPECT_EQ(hm.Char(31, 12), 0x80);
  EXPECT_EQ(hm.Char(32, 12), 0x87);
  EXPECT_EQ(hm.Attr(32, 12), 0x2E);
}

TEST(ScreenWindowOps, BufferSize) {
  struct Case {
    int x1, y1, x2, y2;
    uint16_t size;
  } cases[] = {{1, 1, 24, 5, 240}, {1, 1, 80, 25, 4000}, {10, 10, 10, 10, 2}, {5, 3, 40, 3, 72}};
  for (const Case& c : cases) {
    pc::HeadlessMachine hm;
    uint16_t size = 0;
    RunWith(hm, {}, [&] {
      pc::Window(c.x1, c.y1, c.x2, c.y2);
      // Two bytes per cell of the current window, so Window has to come first: 24 * 5 * 2 = 240.
      size = WindowBufferSize();
    });
    EXPECT_EQ(size, c.size) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST(ScreenWindowOps, BufferLayoutIsRowByRowWithoutGaps) {
  pc::HeadlessMachine hm;
  std::vector<uint8_t> buf;
  RunWith(hm, {}, [&] {
    Paint();
    // Screen cells (c, r) of the 3 x 2 window at columns 5-7, rows 2-3
    // carry letters and attributes that tell where they come from.
    for (int r = 2; r <= 3; ++r) {
      for (int c = 5; c <= 7; ++c) {
        pc::GotoXY(c, r);
        // Set before WriteChar, which draws in the current TextAttr. Cell (7, 3) gets attribute 3
        // * 16 + 7 = 0x37 and the letter 'a' + 3 + 2 = 'f'.
        pc::TextAttr() = static_cast<uint8_t>(r * 16 + c);
        pc::WriteChar(static_cast<uint8_t>('a' + (r - 2) * 3 + (c - 5)));
      }
    }
    pc::Window(5, 2, 7, 3);
    // Size and save both go by the window current at the call, so it must not change between the
    // two: 3 * 2 cells, 12 bytes.
    buf.resize(WindowBufferSize());
    ScreenSaveWindow(buf);
  });
  ASSERT_EQ(buf.size(), 12u);
  const std::vector<uint8_t> want = {'a', 0x25, 'b', 0x26, 'c', 0x27,
                                     'd', 0x35, 'e', 0x36, 'f', 0x37};
  EXPECT_EQ(buf, want);
}

TEST(ScreenWindowOps, SaveAndRestoreGiveBackEveryCellAndRestoreElsewhere) {
  pc::HeadlessMachine hm;
  RunWith(hm, {}, [&] {
    Paint();
    pc::Window(10, 5, 30, 9);
    // Each text is 16 characters in a window 21 wide, so the last 5 columns keep the painted blank
    // in 7. Attributes 0x10 to 0x14 tell the rows apart.
    for (int i = 0; i < 5; ++i) ScreenWriteText(1, i + 1, "frame-and-text-" + std::to_string(i), 0x10 + i);
    std::vector<uint8_t> buf(WindowBufferSize());
    ScreenSaveWindow(buf);
    // The window is spoiled by a fill, a clear in another attribute and CRT output, so the old
    // cells can come back only from the buffer.
    ScreenFillWindow('x', 0x47);
    pc::TextAttr() = 0x70;
    pc::ClrScr();
    pc::Write("other output");
    ScreenRestoreWindow(buf);
    // The same buffer into another window of the same size.
    pc::Window(50, 15, 70, 19);
    // The buffer carries no position; its cells go to the current window row by row. Columns 50 to
    // 70 and rows 15 to 19 are again 21 x 5, and another width would break up the rows.
    ScreenRestoreWindow(buf);
    pc::Window(10, 5, 30, 9);
  });
  for (int i = 0; i < 5; ++i) {
    std::string t = "frame-and-text-" + std::to_string(i);
    EXPECT_EQ(hm.Text(10, 5 + i, static_cast<int>(t.size())), t);
    EXPECT_EQ(hm.Text(50, 15 + i, static_cast<int>(t.size())), t);
    EXPECT_EQ(hm.Attr(10, 5 + i), 0x10 + i);
    EXPECT_EQ(hm.Attr(30, 5 + i), 7) << "cells beyond the text were saved blank in 7";
    EXPECT_EQ(hm.Attr(70, 15 + i), 7);
    EXPECT_EQ(hm.Char(31, 5 + i), ' ') << "nothing outside the window";
  }
}

TEST(ScreenWindowOps, FillCoversTheWindowOnly) {
  pc::HeadlessMachine hm;
  RunWith(hm, {}, [&] {
    Paint();
    pc::Window(3, 4, 6, 5);
    ScreenFillWindow(0xB1, 0x5A);
  });
  for (int r = 3; r <= 6; ++r) {
    for (int c = 2; c <= 7; ++c) {
      bool in = r >= 4 && r <= 5 && c >= 3 && c <= 6;
      EXPECT_EQ(hm.Char(c, r), in ? 0xB1 : ' ') << c << "," << r;
      EXPECT_EQ(hm.Attr(c, r), in ? 0x5A : 7) << c << "," << r;
    }
  }
}

TEST(ScreenSegment, ModeSevenWritesToB000) {
  pc::HeadlessMachine hm;
  uint16_t seg_mono = 0, seg_colour = 0;
  std::vector<uint8_t> mono, colour;
  RunWith(hm, {}, [&] {
    Paint();
    seg_colour = ScreenSegment();
    // Paint ran before the switch, so B800 already holds blanks in 7. ScreenSegment is asked again
    // afterwards and has to follow the mode byte instead of repeating its first answer.
    pc::BiosVideoMode() = 7;
    seg_mono = ScreenSegment();
    pc::Window(3, 2, 10, 2);
    ScreenWriteText(2, 1, "MONO", 0x70);
    const uint8_t* b000 = pc::SegmentMemory(0xB000);
    const uint8_t* b800 = pc::SegmentMemory(0xB800);
    // Column 2 of a window that starts at column 3 is screen column 4. The offset is 2 * 83 = 166,
    // and the 8 bytes from there are four cells.
    size_t at = 2 * (1 * 80 + 3);  // zero-based column 3, row 1
    mono.assign(b000 + at, b000 + at + 8);
    colour.assign(b800 + at, b800 + at + 8);
  });
  EXPECT_EQ(seg_colour, 0xB800);
  EXPECT_EQ(seg_mono, 0xB000);
  EXPECT_EQ(mono, (std::vector<uint8_t>{'M', 0x70, 'O', 0x70, 'N', 0x70, 'O', 0x70}));
  EXPECT_EQ(colour, (std::vector<uint8_t>{' ', 7, ' ', 7, ' ', 7, ' ', 7}));
}

TEST(ScreenSegment, RowWidthComesFromTheBios) {
  pc::HeadlessMachine hm;
  size_t at = 0;
  std::vector<uint8_t> cell;
  RunWith(hm, {}, [&] {
    pc::BiosColumns() = 40;
    pc::Window(1, 3, 40, 3);
    ScreenWriteChars(2, 1, 1, 'Q', 0x12);
    const uint8_t* b800 = pc::SegmentMemory(0xB800);
    // At 40 columns a row takes 80 bytes, so column 2 of row 3 lies at 2 * 81 = 162. A fixed width
    // of 80 would put it at 322.
    at = 2 * (2 * 40 + 1);
    cell.assign(b800 + at, b800 + at + 2);
  });
  EXPECT_EQ(cell, (std::vector<uint8_t>{'Q', 0x12}));
}

TEST(ScreenSnow, SnowSafePathWritesTheSameCellsAndWaitsForRetrace) {
  auto draw = [](bool snow, double& ms) {
    pc::HeadlessMachine hm;
    RunWith(hm, {}, [&] {
      Paint();
      pc::CheckSnow() = snow;
      pc::Window(5, 5, 40, 10);
      ScreenWriteText(1, 1, "snow or not", 0x1F);
      ScreenWriteChars(3, 2, 20, 0xCD, 0x2A);
      std::vector<uint8_t> buf(WindowBufferSize());
      ScreenSaveWindow(buf);
      pc::Window(41, 15, 76, 20);
      ScreenRestoreWindow(buf);
    });
    ms = hm.EmulatedMs();
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(hm.Row(r));
    return rows;
  };
  double fast_ms = 0, snow_ms = 0;
  auto fast = draw(false, fast_ms);
  auto snow = draw(true, snow_ms);
  EXPECT_EQ(fast, snow);
  // Rows and string positions count from 0: fast[4] from 4 is screen row 5, column 5, and fast[14]
  // from 40 is the restored copy at row 15, column 41.
  EXPECT_EQ(fast[4].substr(4, 11), "snow or not");
  EXPECT_EQ(fast[14].substr(40, 11), "snow or not");
  EXPECT_GT(snow_ms, fast_ms) << "the snow-safe path reads the status port per word";
}

}  // namespace
}  // namespace digitkit
