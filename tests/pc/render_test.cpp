#include "pc/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "pc/fonts.h"
#include "pc/null_backend.h"
#include "pc/palette.h"

namespace pc {
namespace {

TEST(CursorShapeLines, ScalesTheBiosShapeToTheSixteenLineCell) {
  struct Case {
    int start, end;
    bool shown;
    int first, last;
  } cases[] = {
      {6, 7, true, 13, 14},   // the normal underline
      {0, 7, true, 1, 14},    // block
      {7, 7, true, 14, 14},   // thinnest
      {0, 0, true, 0, 0},
      {4, 7, true, 9, 14},    // half block
      {12, 13, true, 12, 13}, // lines of the 16-line cell as they stand
      {14, 20, true, 14, 15},
      {32, 7, false, 0, 0},   // bit 5 hides it
      {0x26, 0x07, false, 0, 0},
      {7, 6, false, 0, 0},    // end above start
  };
  for (const auto& c : cases) {
    const auto lines = CursorShapeLines(static_cast<uint8_t>(c.start), static_cast<uint8_t>(c.end));
    EXPECT_EQ(lines.has_value(), c.shown) << c.start << "-" << c.end;
    if (c.shown && lines) {
      EXPECT_EQ(lines->first, c.first) << c.start << "-" << c.end;
      EXPECT_EQ(lines->last, c.last) << c.start << "-" << c.end;
    }
  }
}

// The cursor blinks twice as fast as blinking characters, both counted in
// frames of the VGA's 70 Hz text refresh.
TEST(BlinkPhasesAt, CursorEightFramesCharactersSixteen) {
  using std::chrono::nanoseconds;
  constexpr int64_t kFrame = 1'000'000'000 / 70;  // 14.29 ms, rounded down
  struct Case {
    int64_t ns;
    bool characters_on, cursor_on;
  } cases[] = {
      {0, true, true},
      {8 * kFrame, true, true},           // 114.28 ms: the cursor's eighth frame ends ...
      {114'285'715, true, false},         // ... at 8/70 s
      {228'571'428, true, false},
      {228'571'429, false, true},         // 16/70 s: the characters hide, the cursor is back
      {342'857'143, false, false},        // 24/70 s
      {457'142'857, false, false},
      {457'142'858, true, true},          // 32/70 s: all visible again
      {int64_t{3600} * 1'000'000'000 + 10'000'000, true, true},  // an hour on: 252000 frames
  };
  for (const auto& c : cases) {
    const BlinkPhases p = BlinkPhasesAt(nanoseconds(c.ns));
    EXPECT_EQ(p.characters_on, c.characters_on) << c.ns;
    EXPECT_EQ(p.cursor_on, c.cursor_on) << c.ns;
  }
  // The next change: every 8 frames with a blinking cursor, every 16
  // without one.
  const auto next = [](int64_t ns, bool cursor_blinks) {
    return TimeToNextBlinkChange(nanoseconds(ns), cursor_blinks).count();
  };
  EXPECT_EQ(next(0, true), 114'285'715);
  EXPECT_EQ(next(114'285'715, true), 228'571'429 - 114'285'715);
  EXPECT_EQ(next(0, false), 228'571'429);
  EXPECT_EQ(next(228'571'428, false), 1);
  EXPECT_EQ(next(228'571'429, false), 457'142'858 - 228'571'429);
}

class RenderTextTest : public ::testing::Test {
 protected:
  void Put(int col, int row, uint8_t ch, uint8_t attr) {
    text.b800[text.CellOffset(col, row)] = ch;
    text.b800[text.CellOffset(col, row) + 1] = attr;
  }
  uint32_t At(int x, int y) const { return picture.At(x, y); }
  void Render(bool blink_on, bool cursor_on) {
    RenderScreen(m, BlinkPhases{blink_on, cursor_on}, picture);
    ASSERT_EQ(picture.size(), (Size{kTextWidth, kTextHeight}));
  }

  NullBackend none;
  Machine m{none};
  TextScreen& text = m.text;
  ScreenImage picture;
};

TEST_F(RenderTextTest, DrawsGlyphsInInkOnPaperWithTheNinthColumn) {
  text.cursor_start = 32;  // no cursor
  Put(3, 2, 'A', 0x1E);    // yellow on blue
  Put(4, 2, 0xC4, 0x4F);   // ─ white on red
  Render(true, true);
  const auto& a = TextGlyph('A');
  const int x0 = 3 * kCellWidth, y0 = 2 * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = a[y] & (0x80 >> x);
      EXPECT_EQ(At(x0 + x, y0 + y), on ? kTextPalette[14] : kTextPalette[1]) << x << "," << y;
    }
    EXPECT_EQ(At(x0 + 8, y0 + y), kTextPalette[1]) << "ninth column of a letter is paper";
  }
  // A line character repeats its eighth column, so the line runs on.
  const auto& line = TextGlyph(0xC4);
  for (int y = 0; y < kCellHeight; ++y) {
    const uint32_t want = (line[y] & 1) ? kTextPalette[15] : kTextPalette[4];
    EXPECT_EQ(At(4 * kCellWidth + 8, y0 + y), want) << y;
  }
  // Untouched cells are blanks in light grey on black.
  EXPECT_EQ(At(0, 0), kTextPalette[0]);
}

TEST_F(RenderTextTest, BlinkingCharactersVanishInTheirOffPhase) {
  text.cursor_start = 32;
  Put(0, 0, 0xDB, 0x80 | 0x70 | 0x0C);  // █ blinking light red on light grey
  Render(true, true);
  EXPECT_EQ(At(2, 2), kTextPalette[12]);
  Render(false, true);
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) ASSERT_EQ(At(x, y), kTextPalette[7]) << x << "," << y;
  }
}

TEST_F(RenderTextTest, CursorCoversItsLinesInTheCellsInk) {
  Put(10, 5, ' ', 0x2E);  // yellow on green
  text.cursor_col = 10;
  text.cursor_row = 5;
  text.cursor_start = 6;
  text.cursor_end = 7;
  Render(true, true);
  const int x0 = 10 * kCellWidth, y0 = 5 * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    const uint32_t want = (y == 13 || y == 14) ? kTextPalette[14] : kTextPalette[2];
    for (int x = 0; x < kCellWidth; ++x) EXPECT_EQ(At(x0 + x, y0 + y), want) << x << "," << y;
  }
  Render(true, false);  // the off phase
  EXPECT_EQ(At(x0, y0 + 13), kTextPalette[2]);
  text.cursor_start = 32;  // hidden
  Render(true, true);
  EXPECT_EQ(At(x0, y0 + 13), kTextPalette[2]);
}

TEST(RenderFrame, UsesTheCurrentPalette) {
  NullBackend none;
  Machine m(none);
  m.display = DisplayMode::Graphics;
  FrameBuffer& f = m.frame;
  f.width = 4;
  f.height = 2;
  f.colours = 16;
  f.pixels = {0, 1, 2, 15, 3, 3, 0, 1};
  f.palette[1] = 0x3F;  // white
  f.palette[2] = 0x24;  // bits 5 and 2: both red levels, full red
  // A frame this small is doubled both ways, as a 320 x 200 one is.
  const ScreenImage out = RenderScreen(m);
  ASSERT_EQ(out.size(), (Size{8, 4}));
  auto frame_pixel = [&](int i) { return out.At(2 * (i % 4), 2 * (i / 4)); };
  EXPECT_EQ(frame_pixel(0), 0x000000u);
  EXPECT_EQ(frame_pixel(1), 0xFFFFFFu);
  EXPECT_EQ(frame_pixel(2), 0xFF0000u);
  EXPECT_EQ(frame_pixel(3), 0xFFFFFFu);  // entry 15 is 63 by default
  EXPECT_EQ(frame_pixel(4), 0x00AAAAu);  // cyan
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

TEST(PictureSize, TextAndEachGraphicsModeAsTheVgaScansThem) {
  struct Case {
    DisplayMode display;
    int frame_w, frame_h;
    Size picture;
  } cases[] = {
      {DisplayMode::Text, 640, 480, {720, 400}},      // the frame does not count in text mode
      {DisplayMode::Graphics, 320, 200, {640, 400}},  // doubled both ways
      {DisplayMode::Graphics, 640, 200, {640, 400}},  // lines doubled
      {DisplayMode::Graphics, 640, 350, {640, 350}},
      {DisplayMode::Graphics, 640, 480, {640, 480}},
      {DisplayMode::Graphics, 0, 0, {640, 480}},      // no frame: black
  };
  NullBackend none;
  for (const auto& c : cases) {
    Machine m(none);
    m.display = c.display;
    m.frame.width = c.frame_w;
    m.frame.height = c.frame_h;
    m.frame.colours = 16;
    m.frame.pixels.assign(static_cast<size_t>(c.frame_w) * c.frame_h, 9);
    SCOPED_TRACE(testing::Message() << c.frame_w << "x" << c.frame_h);
    EXPECT_EQ(PictureSize(m), c.picture);
    const ScreenImage img = RenderScreen(m);
    ASSERT_EQ(img.size(), c.picture);
    if (c.display == DisplayMode::Graphics) {
      const uint32_t want = c.frame_w > 0 ? kTextPalette[9] : 0;
      EXPECT_EQ(img.At(0, 0), want);
      EXPECT_EQ(img.At(img.width - 1, img.height - 1), want);
    }
  }
}

TEST(RenderFrame, PixelsMissingFromAShortFrameAreBlack) {
  NullBackend none;
  Machine m(none);
  m.display = DisplayMode::Graphics;
  m.frame.width = 640;
  m.frame.height = 480;
  m.frame.colours = 16;
  m.frame.pixels.assign(640 * 10, 15);  // ten lines only
  const ScreenImage img = RenderScreen(m);
  EXPECT_EQ(img.At(639, 9), 0xFFFFFFu);
  EXPECT_EQ(img.At(0, 10), 0u);
  EXPECT_EQ(img.At(639, 479), 0u);
}

TEST(VisibleCursor, OnlyOnTheScreenAndWhenItsShapeShowsIt) {
  TextScreen t;
  EXPECT_EQ(VisibleCursor(t), (CursorLines{13, 14}));  // the default underline at home
  t.cursor_col = 79, t.cursor_row = 24;
  EXPECT_TRUE(VisibleCursor(t));
  for (auto [col, row] : {std::pair{80, 0}, std::pair{-1, 0}, std::pair{0, 25}, std::pair{0, -1}}) {
    t.cursor_col = col, t.cursor_row = row;
    EXPECT_FALSE(VisibleCursor(t)) << col << "," << row;
  }
  t.cursor_col = 3, t.cursor_row = 3;
  t.cursor_start = 32;
  EXPECT_FALSE(VisibleCursor(t));
}

}  // namespace
}  // namespace pc
