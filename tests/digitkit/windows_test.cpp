// The window stack: frames and titles, nesting with the single and double
// frames, and the exact restore of screen, window, cursor and attribute.
#include "digitkit/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "pc/cp860.h"
#include "pc/crt.h"

namespace digitkit {
namespace {

using testing::RunWith;

// Characters and attributes row by row, 2000 of each; cell (c, r) is at index (r - 1) * 80 + (c -
// 1). Two snapshots are equal only if the whole screen matches, colours included.
struct Snapshot {
  std::vector<uint8_t> chars, attrs;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const pc::HeadlessMachine& hm) {
  Snapshot s;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      s.chars.push_back(hm.Char(c, r));
      s.attrs.push_back(hm.Attr(c, r));
    }
  }
  return s;
}

// A busy background: every cell its own character and attribute.
void Background() {
  pc::Window(1, 1, 80, 25);
  for (int r = 1; r <= 25; ++r) {
    pc::GotoXY(1, r);
    for (int c = 1; c <= 80; ++c) {
      // The attribute grows by 1 per column and 7 per row, and the letter moves on with both, so a
      // block restored one cell off would show. The mask keeps bit 7, the blink bit, clear.
      pc::TextAttr() = static_cast<uint8_t>((r * 7 + c) & 0x7F);
      // The lower right cell is left out because writing there would scroll the whole screen up
      // and lose row 1.
      if (!(r == 25 && c == 80)) pc::WriteChar(static_cast<uint8_t>('A' + (r + c) % 26));
    }
  }
}

void ExpectFrame(const pc::HeadlessMachine& hm, int x1, int y1, int x2, int y2,
                 const FrameChars& f, int frame_attr) {
  // FrameChars runs upper left, top edge, upper right, left, right, lower left, bottom edge, lower
  // right. The top edge, f[1], is left to the callers, since a title may lie over it.
  EXPECT_EQ(hm.Char(x1, y1), f[0]);
  EXPECT_EQ(hm.Char(x2, y1), f[2]);
  EXPECT_EQ(hm.Char(x1, y2), f[5]);
  EXPECT_EQ(hm.Char(x2, y2), f[7]);
  EXPECT_EQ(hm.Char(x1 + 1, y2), f[6]);
  EXPECT_EQ(hm.Char(x2 - 1, y2), f[6]);
  for (int y = y1 + 1; y < y2; ++y) {
    EXPECT_EQ(hm.Char(x1, y), f[3]) << y;
    EXPECT_EQ(hm.Char(x2, y), f[4]) << y;
    EXPECT_EQ(hm.Attr(x1, y), frame_attr) << y;
  }
  EXPECT_EQ(hm.Attr(x1, y1), frame_attr);
  EXPECT_EQ(hm.Attr(x2, y2), frame_attr);
}

TEST(FrameWindowTest, TitleCentredAndWindowShrunk) {
  struct Case {
    std::string title;
    int first_col;          // where the title starts on the screen
    std::string shown;      // what of it is shown
  } cases[] = {
      {" Opções ", 10 + (20 - 8) / 2, " Opções "},           // 20 wide, from column 10
      {"", 0, ""},                                          // top edge stays whole
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 11, "ABCDEFGHIJKLMNOPQR"},  // cut to W - 2 = 18
      {std::string(70, 'x'), 11, std::string(18, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    pc::HeadlessMachine hm;
    uint16_t wmin = 0, wmax = 0;
    int cx = 0, cy = 0;
    RunWith(hm, {}, [&] {
      pc::TextAttr() = 7;
      pc::ClrScr();
      pc::Window(10, 5, 29, 9);
      // Column 3, row 2 of this window is screen cell (12, 6). After the shrink the window starts
      // at (11, 6), so the same cell becomes column 2, row 1.
      pc::GotoXY(3, 2);
      FrameWindow(c.title, SingleFrame, 0x4E, 0x1B);
      wmin = pc::WindMin();
      wmax = pc::WindMax();
      cx = pc::WhereX();
      cy = pc::WhereY();
    });
    ExpectFrame(hm, 10, 5, 29, 9, SingleFrame, 0x1B);
    // WindMin and WindMax hold the zero-based row in the high byte and the column in the low one.
    // Row 5, column 10 is screen cell (11, 6); the WindMax below is (28, 8).
    EXPECT_EQ(wmin, (5 << 8) | 10) << "one cell in from (9, 4) zero-based";
    EXPECT_EQ(wmax, (7 << 8) | 27);
    EXPECT_EQ(cx, 2) << "the cursor stays on its screen cell";
    EXPECT_EQ(cy, 1);
    if (c.shown.empty()) {
      for (int x = 11; x <= 28; ++x) EXPECT_EQ(hm.Char(x, 5), 0xC4) << x;
    } else {
      // The length is counted in cp860, where one byte is one screen cell. In UTF-8 the ç and the
      // õ take two bytes each, so " Opções " is 10 bytes but 8 cells.
      EXPECT_EQ(hm.Text(c.first_col, 5, static_cast<int>(pc::ToCp860(c.shown).size())), c.shown);
      EXPECT_EQ(hm.Attr(c.first_col, 5), 0x4E);
    }
    EXPECT_EQ(hm.Char(30, 5), ' ') << "nothing beyond the right edge";
    EXPECT_EQ(hm.Text(11, 6, 18), std::string(18, ' ')) << "inside not cleared";
    EXPECT_EQ(hm.Attr(15, 6), 7);
  }
}

TEST(FrameWindowTest, UnframeUndoesTheShrink) {
  pc::HeadlessMachine hm;
  uint16_t a = 0, b = 0, c = 0, d = 0;
  RunWith(hm, {}, [&] {
    pc::Window(3, 4, 60, 20);
    a = pc::WindMin();
    b = pc::WindMax();
    FrameWindow("t", DoubleFrame, 1, 2);
    UnframeWindow();
    c = pc::WindMin();
    d = pc::WindMax();
  });
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, d);
  ExpectFrame(hm, 3, 4, 60, 20, DoubleFrame, 2);
}

TEST(WindowStackTest, DiskFullBoxGeometry) {
  pc::HeadlessMachine hm;
  WindowStack st;
  uint16_t wmin = 0, wmax = 0;
  int cx = 0, cy = 0, attr = 0;
  RunWith(hm, {}, [&] {
    Background();
    // Takes a corner and a size, where Window takes two corners: 36 x 3 from (22, 12) reaches (57,
    // 14) and leaves one inner row of 34 cells.
    OpenWindowAt(st, 22, 12, 36, 3, " Disco Cheio ", 31, 31);
    wmin = pc::WindMin();
    wmax = pc::WindMax();
    cx = pc::WhereX();
    cy = pc::WhereY();
    attr = pc::TextAttr();
  });
  ExpectFrame(hm, 22, 12, 57, 14, SingleFrame, 31);
  // A title of 13 characters leaves 36 - 13 = 23 cells, of which 23 / 2 = 11 go to the left. It
  // starts at 22 + 11 = 33 and ends at 45, so the edge must show at 32 and 46.
  EXPECT_EQ(hm.Text(33, 12, 13), " Disco Cheio ") << "title at window column 12";
  EXPECT_EQ(hm.Char(32, 12), 0xC4);
  EXPECT_EQ(hm.Char(46, 12), 0xC4);
  EXPECT_EQ(hm.Text(23, 13, 34), std::string(34, ' '));
  for (int x = 23; x <= 56; ++x) EXPECT_EQ(hm.Attr(x, 13), 31) << x;
  EXPECT_NE(hm.Char(21, 13), ' ') << "outside untouched";
  EXPECT_NE(hm.Char(58, 13), ' ');
  EXPECT_EQ(wmin, (12 << 8) | 22);
  EXPECT_EQ(wmax, (12 << 8) | 55);
  EXPECT_EQ(cx, 1);
  EXPECT_EQ(cy, 1);
  EXPECT_EQ(attr, 31);
  EXPECT_EQ(WindowCount(st), 1);
  ASSERT_NE(TopWindow(st), nullptr);
  EXPECT_EQ(TopWindow(st)->title, " Disco Cheio ");
  // The saved cells cover the outer window, frame included, at two bytes each: 216.
  EXPECT_EQ(TopWindow(st)->cells.size(), 2u * 36 * 3);
}

TEST(WindowStackTest, NestedWindowsSwitchFramesAndCloseRestoresExactly) {
  pc::HeadlessMachine hm;
  WindowStack st;
  Snapshot before, after_first, after_close_second, after_all;
  WindowState state_before, state_end, state_in_first, state_after_second;
  RunWith(hm, {}, [&] {
    Background();
    // Window, cursor and attribute are all moved away from a plain full-screen state, so a close
    // that merely reset them would not match state_before.
    pc::Window(5, 3, 70, 22);
    pc::GotoXY(7, 9);
    pc::TextAttr() = 0x2C;
    SaveWindowState(state_before);
    hm.Screenshot(testing::OutputDir() / "digitkit-windows-0.png");
    before = Take(hm);
    OpenWindowAt(st, 10, 5, 31, 8, " Primeira ", 0x1E, 0x1F);
    pc::Write("texto da primeira");
    // Taken after the text is written, since closing the second window has to bring back the
    // cursor behind that text, not the one at opening.
    SaveWindowState(state_in_first);
    after_first = Take(hm);
    // This window spans columns 30 to 59 and rows 9 to 18, over the lower right corner of the
    // first, which ends at (40, 12). Closing it therefore has to restore covered cells as well as
    // redraw the first frame.
    OpenWindowAt(st, 30, 9, 30, 10, " Segunda ", 0x4E, 0x4F);
    pc::Write("segunda janela");
    hm.Screenshot(testing::OutputDir() / "digitkit-windows-2.png");
    // Under the second window the first has the single frame and its title
    // in its frame attribute.
    EXPECT_EQ(hm.Char(10, 5), SingleFrame[0]);
    EXPECT_EQ(hm.Text(20, 5, 10), " Primeira ");
    EXPECT_EQ(hm.Attr(20, 5), 0x1F);
    EXPECT_EQ(hm.Char(30, 9), SingleFrame[0]) << "a new window has the single frame";
    EXPECT_EQ(hm.Attr(40, 9), 0x4E) << "and its title in its title attribute";
    EXPECT_EQ(WindowCount(st), 2);
    CloseWindow(st);
    SaveWindowState(state_after_second);
    after_close_second = Take(hm);
    hm.Screenshot(testing::OutputDir() / "digitkit-windows-1.png");
    CloseWindow(st);
    SaveWindowState(state_end);
    after_all = Take(hm);
    CloseWindow(st);  // nothing open: changes nothing
    EXPECT_EQ(Take(hm), after_all);
  });
  // The first window is back, now with the double frame and its title in
  // its title attribute; the rest of its cells as they were.
  Snapshot a = after_close_second, f = after_first;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      size_t i = static_cast<size_t>((r - 1) * 80 + (c - 1));
      // The frame cells of the first window are skipped here: after_first was taken while it had
      // the single frame, and the reactivated one is double.
      bool frame = (r == 5 || r == 12) ? (c >= 10 && c <= 40) : ((c == 10 || c == 40) && r > 5 && r < 12);
      if (!frame) {
        EXPECT_EQ(a.chars[i], f.chars[i]) << c << "," << r;
        EXPECT_EQ(a.attrs[i], f.attrs[i]) << c << "," << r;
      }
    }
  }
  // Zero-based snapshot indexes: 4 * 80 + 9 is column 10, row 5. The title starts (31 - 10) / 2 =
  // 10 cells further on, at column 20.
  size_t ul = 4 * 80 + 9, title = 4 * 80 + 19;
  EXPECT_EQ(a.chars[ul], DoubleFrame[0]);
  EXPECT_EQ(a.chars[4 * 80 + 39], DoubleFrame[2]);
  EXPECT_EQ(a.chars[11 * 80 + 9], DoubleFrame[5]);
  EXPECT_EQ(a.chars[6 * 80 + 9], DoubleFrame[3]);
  EXPECT_EQ(a.attrs[title], 0x1E);
  EXPECT_EQ(state_after_second, state_in_first) << "window, cursor, attribute of the first";
  EXPECT_EQ(after_all, before) << "every cell as before the first opening";
  EXPECT_EQ(state_end, state_before);
  EXPECT_EQ(WindowCount(st), 0);
  EXPECT_EQ(TopWindow(st), nullptr);
}

TEST(WindowStackTest, OpenWindowDoesNotClear) {
  pc::HeadlessMachine hm;
  WindowStack st;
  RunWith(hm, {}, [&] {
    Background();
    OpenWindow(st, 20, 5, 30, 8, "", 0x11, 0x22);
  });
  EXPECT_EQ(hm.Char(20, 5), SingleFrame[0]);
  EXPECT_EQ(hm.Char(25, 5), SingleFrame[1]) << "empty title: top edge whole";
  // The inside still shows the background: (6 + 21) % 26 = 1 gives 'B', and 6 * 7 + 21 = 63 is its
  // attribute.
  EXPECT_EQ(hm.Char(21, 6), static_cast<uint8_t>('A' + (6 + 21) % 26));
  EXPECT_EQ(hm.Attr(21, 6), (6 * 7 + 21) & 0x7F);
}

TEST(WindowStackTest, OnlyTheFirst63CharactersOfATitleAreKept) {
  // 70 characters on a frame 80 wide: 63 are kept and centred at column
  // (80 - 63) / 2 + 1 = 9, the top edge runs on around them, and the kept
  // title is what an inactive or reactivated frame shows again.
  pc::HeadlessMachine hm;
  WindowStack st;
  std::string title(63, 'a');
  title += std::string(7, 'z');
  std::string kept;
  std::vector<uint8_t> row_open, row_inactive;  // screen row 1, cell by cell
  auto row1 = [&] {
    std::vector<uint8_t> r;
    for (int x = 1; x <= 80; ++x) r.push_back(hm.Char(x, 1));
    return r;
  };
  RunWith(hm, {}, [&] {
    Background();
    OpenWindowAt(st, 1, 1, 80, 10, title, 0x1E, 0x1F);
    kept = TopWindow(st)->title;
    row_open = row1();
    // Lies on rows 12 to 14, below the first window, so row 1 can change only through the redraw
    // of the inactive frame.
    OpenWindowAt(st, 5, 12, 20, 3, "", 0x2E, 0x2F);
    row_inactive = row1();
    CloseWindow(st);
    CloseWindow(st);
  });
  EXPECT_EQ(kept, std::string(63, 'a'));
  std::vector<uint8_t> want(80, SingleFrame[1]);
  want.front() = SingleFrame[0];
  want.back() = SingleFrame[2];
  for (int x = 9; x <= 9 + 62; ++x) want[static_cast<size_t>(x - 1)] = 'a';
  EXPECT_EQ(row_open, want);
  EXPECT_EQ(row_inactive, want);
  EXPECT_EQ(hm.Char(8, 1), static_cast<uint8_t>('A' + (1 + 8) % 26)) << "closed: background back";
}

TEST(WindowStackTest, ThreeDeepOnlyTheTopOneIsDouble) {
  pc::HeadlessMachine hm;
  WindowStack st;
  std::vector<uint8_t> corners;
  RunWith(hm, {}, [&] {
    Background();
    OpenWindowAt(st, 2, 2, 30, 10, "A", 0x1E, 0x1F);
    OpenWindowAt(st, 10, 6, 30, 10, "B", 0x2E, 0x2F);
    OpenWindowAt(st, 20, 10, 30, 10, "C", 0x3E, 0x3F);
    CloseWindow(st);  // B active again, A stays single
    // A one-letter title in a width of 30 starts (30 - 1) / 2 = 14 cells in, at column 16 for A
    // and 24 for B. No window above covers the cells read here.
    corners = {hm.Char(2, 2), hm.Char(10, 6), hm.Attr(2 + 14, 2), hm.Attr(10 + 14, 6)};
    CloseWindow(st);
    // With B closed, A is the top window: it turns double and shows its title in 0x1E instead of
    // the inactive 0x1F.
    corners.push_back(hm.Char(2, 2));
    corners.push_back(hm.Attr(2 + 14, 2));
    CloseWindow(st);
  });
  EXPECT_EQ(corners, (std::vector<uint8_t>{SingleFrame[0], DoubleFrame[0], 0x1F, 0x2E,
                                           DoubleFrame[0], 0x1E}));
  EXPECT_EQ(WindowCount(st), 0);
}

}  // namespace
}  // namespace digitkit
