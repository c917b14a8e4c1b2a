#include "pc/window/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pc/fonts.h"
#include "pc/palette.h"
#include "pc/window/tone.h"

namespace pc::window {
namespace {

TEST(CursorLines, ScalesTheBiosShapeToTheSixteenLineCell) {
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
    int first = -1, last = -1;
    const bool shown = CursorLines(static_cast<uint8_t>(c.start), static_cast<uint8_t>(c.end), first, last);
    EXPECT_EQ(shown, c.shown) << c.start << "-" << c.end;
    if (c.shown && shown) {
      EXPECT_EQ(first, c.first) << c.start << "-" << c.end;
      EXPECT_EQ(last, c.last) << c.start << "-" << c.end;
    }
  }
}

class RenderTextTest : public ::testing::Test {
 protected:
  void Put(int col, int row, uint8_t ch, uint8_t attr) {
    text.b800[text.CellOffset(col, row)] = ch;
    text.b800[text.CellOffset(col, row) + 1] = attr;
  }
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * kTextWidth + x] & 0xFFFFFF; }
  void Render(bool blink_on, bool cursor_on) { RenderText(text, blink_on, cursor_on, px.data()); }

  TextScreen text;
  std::vector<uint32_t> px = std::vector<uint32_t>(kTextWidth * kTextHeight);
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
  FrameBuffer f;
  f.width = 4;
  f.height = 2;
  f.colours = 16;
  f.pixels = {0, 1, 2, 15, 3, 3, 0, 1};
  f.palette[1] = 0x3F;  // white
  f.palette[2] = 0x24;  // bits 5 and 2: both red levels, full red
  std::vector<uint32_t> out(8);
  RenderFrame(f, out.data());
  EXPECT_EQ(out[0] & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(out[1] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(out[2] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(out[3] & 0xFFFFFF, 0xFFFFFFu);  // entry 15 is 63 by default
  EXPECT_EQ(out[4] & 0xFFFFFF, 0x00AAAAu);  // cyan
}

}  // namespace
}  // namespace pc::window

namespace pc::window {
namespace {

TEST(SquareWave, HalfHighHalfLowAtTheTonesPeriod) {
  double phase = 0;
  std::vector<int16_t> s(400);
  SquareWave(441, 44100, phase, s.data(), 200);  // 100 samples a period
  SquareWave(441, 44100, phase, s.data() + 200, 200);  // continues seamlessly
  for (size_t i = 0; i < s.size(); ++i) {
    // Stay clear of the edges, where rounding of the phase may fall either way.
    const size_t in = i % 100;
    if (in == 0 || in == 49 || in == 50 || in == 99) continue;
    EXPECT_EQ(s[i], in < 50 ? kToneAmplitude : -kToneAmplitude) << i;
  }
  // Silence, and for tones the device cannot play.
  for (unsigned hz : {0u, 30000u}) {
    phase = 0.3;
    SquareWave(hz, 44100, phase, s.data(), 100);
    EXPECT_TRUE(std::all_of(s.begin(), s.begin() + 100, [](int16_t v) { return v == 0; })) << hz;
    EXPECT_EQ(phase, 0.0);
  }
}

}  // namespace
}  // namespace pc::window
