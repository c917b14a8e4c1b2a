// The graphics rasterisers on a bare frame buffer: lines with style,
// thickness and clipping, ellipse outlines, pattern fills and sectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "pc/fonts.h"
#include "pc/graph_raster.h"

namespace {

using pc::FrameBuffer;
using pc::Point;
using pc::Rect;
namespace raster = pc::raster;

// Tests the drawing routines directly on memory, with no graphics mode or emulated machine. A test
// makes a zeroed frame, wraps it in a raster::Target that draws into it, calls a routine and reads
// the colours back. The target also holds the viewport origin and clip rectangle, and its pixel
// count runs on from one call to the next. Colour 0 is the usual background, so shapes are drawn
// in other colours to be seen. Where exact pixels are hard to list, two drawings are compared
// instead, such as a line with its reverse or a filled disc with its outline.
FrameBuffer MakeFrame(int w, int h, int colours = 16) {
  FrameBuffer f;
  f.width = w;
  f.height = h;
  f.colours = colours;
  // The cast comes before the multiplication, so the product is formed in size_t and not in int.
  f.pixels.assign(static_cast<size_t>(w) * h, 0);
  return f;
}

// Only reads the frame: it gathers the coordinates of the pixels that are not 0. Anything drawn in
// colour 0 is missed, and a pixel drawn twice appears once.
std::set<std::pair<int, int>> SetPixels(const FrameBuffer& f) {
  std::set<std::pair<int, int>> s;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (f.At(x, y) != 0) s.insert({x, y});
  return s;
}

TEST(GraphRaster, LineSetsOnePixelPerMajorStepBothEndsIncluded) {
  struct Case {
    int x1, y1, x2, y2;
    size_t count;
  };
  // The expected count is the larger of the two distances plus one: 10,10 to 40,20 spans 30 by 10
  // and gives 31, and a line of no length still gives 1.
  for (const Case& c : {Case{10, 10, 30, 10, 21}, Case{10, 10, 10, 40, 31},
                        Case{10, 10, 40, 20, 31}, Case{40, 20, 10, 10, 31},
                        Case{5, 50, 25, 30, 21}, Case{7, 7, 7, 7, 1}}) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    FrameBuffer f = MakeFrame(64, 64);
    raster::Target t(f);
    raster::DrawLine(t, c.x1, c.y1, c.x2, c.y2, 9, 0xFFFF, 1);
    EXPECT_EQ(SetPixels(f).size(), c.count);
    // The target counts plots and the set counts distinct places, so agreement of both with the
    // expected count means that no pixel was plotted twice.
    EXPECT_EQ(t.pixels, static_cast<int64_t>(c.count));
    EXPECT_EQ(f.At(c.x1, c.y1), 9);
    EXPECT_EQ(f.At(c.x2, c.y2), 9);
  }
}

TEST(GraphRaster, LineDrawnBackwardsSetsTheSamePixels) {
  // Lines whose exact path passes halfway between two pixels on some steps.
  for (auto [x1, y1, x2, y2] : {std::array{0, 0, 10, 5}, std::array{3, 40, 9, 1},
                                std::array{0, 0, 4, 2}, std::array{50, 10, 10, 30},
                                std::array{7, 7, 60, 60}, std::array{5, 5, 5, 50}}) {
    SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " - " << x2 << "," << y2);
    FrameBuffer a = MakeFrame(64, 64), b = MakeFrame(64, 64);
    raster::Target ta(a), tb(b);
    raster::DrawLine(ta, x1, y1, x2, y2, 1, 0xFFFF, 1);
    raster::DrawLine(tb, x2, y2, x1, y1, 1, 0xFFFF, 1);
    // From 0,0 to 10,5 the exact y at x = 1 is 0.5. A tie settled by the direction of travel would
    // pick row 0 one way and row 1 the other, so ties must not depend on which end comes first.
    EXPECT_EQ(SetPixels(a), SetPixels(b));
    EXPECT_EQ(a.At(x1, y1), 1);
    EXPECT_EQ(a.At(x2, y2), 1);
  }
}

TEST(GraphRaster, ClippedLineKeepsTheUnclippedPixelsInsideTheRectangle) {
  // A steep line from far outside: the pixels inside the clip rectangle
  // are exactly those of the same line drawn on a large frame.
  FrameBuffer big = MakeFrame(400, 400);
  // With the origin at 100,100 the line runs from 10,30 to 350,290 on the screen, wholly within
  // the frame, so this drawing serves as the unclipped reference.
  raster::Target whole(big, Point{100, 100}, Rect{0, 0, 399, 399});
  raster::DrawLine(whole, -90, -70, 250, 190, 5, 0xFFFF, 1);

  FrameBuffer f = MakeFrame(400, 400);
  // The clip rectangle is in screen coordinates, not moved by the origin, and includes its edges.
  // The line enters through the left edge near y = 137 and leaves through the bottom; restarting
  // it from a rounded entry point could shift later pixels.
  raster::Target clipped(f, Point{100, 100}, Rect{150, 120, 220, 170});
  raster::DrawLine(clipped, -90, -70, 250, 190, 5, 0xFFFF, 1);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) {
      const bool inside = x >= 150 && x <= 220 && y >= 120 && y <= 170;
      ASSERT_EQ(f.At(x, y), inside ? big.At(x, y) : 0) << x << "," << y;
    }
  }
  // Two empty frames would also match, so something must have been drawn.
  EXPECT_GT(clipped.pixels, 0);
}

// Every rasteriser draws only inside the clip rectangle as cut to the
// frame, and a frame without the memory for its size takes nothing.
TEST(GraphRaster, DrawingStaysInsideTheClipCutToTheFrame) {
  constexpr int kW = 40, kH = 30;
  const raster::Pattern8 solid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  struct Case {
    const char* name;
    Rect clip;
    size_t memory;  // pixels behind the frame
    Rect reach;     // what drawing may touch
  } cases[] = {
      {"clip on the frame", {5, 6, 20, 25}, kW * kH, {5, 6, 20, 25}},
      {"clip over every edge", {-10, -10, 100, 100}, kW * kH, {0, 0, kW - 1, kH - 1}},
      {"clip over the bottom edge", {3, 20, 10, 35}, kW * kH, {3, 20, 10, kH - 1}},
      {"clip beside the frame", {kW, 0, 60, kH - 1}, kW * kH, Rect{}},
      {"empty clip", {20, 20, 10, 25}, kW * kH, Rect{}},
      {"frame short of memory", {0, 0, kW - 1, kH - 1}, kW * kH - 1, Rect{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fill over everything covers exactly the reach.
    FrameBuffer f = MakeFrame(kW, kH);
    f.pixels.resize(c.memory);
    raster::Target t(f, Point{0, 0}, c.clip);
    raster::FillRect(t, -1000, -1000, 1000, 1000, solid, 7);
    const int64_t area = c.reach.Empty() ? 0
                                         : int64_t{c.reach.x2 - c.reach.x1 + 1} *
                                               (c.reach.y2 - c.reach.y1 + 1);
    EXPECT_EQ(t.pixels, area);
    for (size_t i = 0; i < f.pixels.size(); ++i) {
      const Point p{static_cast<int>(i % kW), static_cast<int>(i / kW)};
      ASSERT_EQ(f.pixels[i], c.reach.Contains(p) ? 7 : 0) << p.x << "," << p.y;
    }
    // Lines, outlines, sectors and text that cross the whole frame leave
    // nothing outside it.
    FrameBuffer g = MakeFrame(kW, kH);
    g.pixels.resize(c.memory);
    raster::Target u(g, Point{0, 0}, c.clip);
    raster::DrawLine(u, -50, -40, 90, 70, 1, 0xFFFF, 3);
    raster::DrawRectangle(u, 2, 2, kW + 5, kH - 3, 2, 0xFFFF, 3);
    raster::DrawArc(u, 20, 15, 0, 360, 18, 12, 3, 3);
    raster::FillSector(u, 20, 15, 30, 300, 30, 25, solid, 4);
    raster::DrawText(u, -4, 10, "\xDB\xDB\xDB\xDB\xDB\xDB", 5, 1, false);
    EXPECT_EQ(u.pixels > 0, !c.reach.Empty());
    for (size_t i = 0; i < g.pixels.size(); ++i) {
      const Point p{static_cast<int>(i % kW), static_cast<int>(i / kW)};
      if (!c.reach.Contains(p)) {
        ASSERT_EQ(g.pixels[i], 0) << p.x << "," << p.y;
      }
    }
  }
}

TEST(GraphRaster, LineFarOffTheFrameDrawsNothingAndEndsQuickly) {
  FrameBuffer f = MakeFrame(64, 64);
  raster::Target t(f);
  // The ends lie 4,000,000,000 apart, more than a 32-bit int can hold, so the distance needs wider
  // arithmetic. Walking every step from the far end would also take far too long.
  raster::DrawLine(t, -2000000000, 5, 2000000000, 5, 3, 0xFFFF, 1);  // crosses: 64 pixels
  EXPECT_EQ(t.pixels, 64);
  raster::DrawLine(t, 100, -50, 2000000000, 2000000000, 3, 0xFFFF, 1);  // misses
  // The count carries over from the first line, so staying at 64 means that the second one added
  // nothing: both its ends lie at x = 100 or beyond, right of the last column, 63.
  EXPECT_EQ(t.pixels, 64);
  // A diagonal between far-off ends crosses the frame on its diagonal.
  FrameBuffer g = MakeFrame(64, 64);
  raster::Target u(g);
  raster::DrawLine(u, -2000000000, -2000000000, 2000000000, 2000000000, 3, 0xFFFF, 1);
  EXPECT_EQ(u.pixels, 64);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(g.At(i, i), 3) << i;
}

TEST(GraphRaster, StylePatternRunsMostSignificantBitFirst) {
  FrameBuffer f = MakeFrame(64, 8);
  raster::Target t(f);
  raster::DrawLine(t, 0, 0, 31, 0, 1, 0xCCCC, 1);    // dotted: 2 on, 2 off
  raster::DrawLine(t, 0, 2, 31, 2, 1, 0xF878, 1);    // 11111000 01111000
  for (int x = 0; x < 32; ++x) {
    EXPECT_EQ(f.At(x, 0), (x % 4) < 2 ? 1 : 0) << x;
    // The pattern starts again every 16 pixels: x = 0 tests 0x8000 and x = 17 tests 0x4000. For
    // 0xF878 the pixels 0 to 4 and 9 to 12 of each group are on.
    const uint16_t bit = 0x8000u >> (x % 16);
    EXPECT_EQ(f.At(x, 2), (0xF878 & bit) ? 1 : 0) << x;
  }
}

TEST(GraphRaster, ThickLineIsThreePixelsAcrossItsMajorAxis) {
  FrameBuffer f = MakeFrame(64, 64);
  raster::Target t(f);
  // The two lines have different colours so that the column and row counts below do not mix them
  // up.
  raster::DrawLine(t, 10, 20, 40, 25, 2, 0xFFFF, 3);  // mostly horizontal: widened in y
  raster::DrawLine(t, 50, 5, 52, 40, 4, 0xFFFF, 3);   // mostly vertical: widened in x
  for (int x = 10; x <= 40; ++x) {
    int column = 0;
    for (int y = 0; y < 64; ++y) column += f.At(x, y) == 2;
    EXPECT_EQ(column, 3) << x;
  }
  for (int y = 5; y <= 40; ++y) {
    int row = 0;
    for (int x = 0; x < 64; ++x) row += f.At(x, y) == 4;
    EXPECT_EQ(row, 3) << y;
  }
  EXPECT_EQ(f.At(10, 19), 2);
  EXPECT_EQ(f.At(10, 21), 2);
  EXPECT_EQ(f.At(10, 22), 0);
  EXPECT_EQ(f.At(9, 20), 0);  // not lengthened along the line
}

TEST(GraphRaster, ThickRectangleHasSquareCorners) {
  FrameBuffer f = MakeFrame(64, 64);
  raster::Target t(f);
  // The strokes reach one pixel to either side, from 9 to 31 and from 19 to 41. Since a thick line
  // is not lengthened at its ends, four plain ones would leave corner pixels such as 9,19 empty.
  raster::DrawRectangle(t, 30, 40, 10, 20, 7, 0xFFFF, 3);  // corners in either order
  for (int y = 19; y <= 21; ++y)
    for (int x = 9; x <= 31; ++x) EXPECT_EQ(f.At(x, y), 7) << x << "," << y;
  for (int y = 19; y <= 41; ++y) {
    EXPECT_EQ(f.At(9, y), 7);
    EXPECT_EQ(f.At(31, y), 7);
    EXPECT_EQ(f.At(8, y), 0);
    EXPECT_EQ(f.At(32, y), 0);
  }
  EXPECT_EQ(f.At(20, 30), 0);  // hollow
  EXPECT_EQ(f.At(12, 23), 0);
}

TEST(GraphRaster, EllipseQuadrantRunsFromTopToRightExtremeWithoutGaps) {
  for (auto [rx, ry] : {std::pair{60, 25}, std::pair{60, 60}, std::pair{25, 60},
                        std::pair{1, 1}, std::pair{380, 170}, std::pair{7, 0},
                        std::pair{0, 5}}) {
    SCOPED_TRACE(testing::Message() << rx << " x " << ry);
    // The points are offsets from the centre, with dy counted upwards. A radius of 0 must still
    // give a connected run: 7 x 0 is a flat row from 0,0 to 7,0.
    const auto pts = raster::EllipseQuadrant(rx, ry);
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts.front().dx, 0);
    EXPECT_EQ(pts.front().dy, ry);
    EXPECT_EQ(pts.back().dx, rx);
    EXPECT_EQ(pts.back().dy, 0);
    for (size_t i = 1; i < pts.size(); ++i) {
      // Each next point is a neighbour (8-connected) and moves outwards.
      const int64_t ddx = pts[i].dx - pts[i - 1].dx, ddy = pts[i - 1].dy - pts[i].dy;
      // ddy is taken as previous minus current, so both steps are positive when moving outwards
      // and down. The sum of at least 1 rules out a repeated point.
      EXPECT_TRUE(ddx >= 0 && ddx <= 1 && ddy >= 0 && ddy <= 1 && ddx + ddy >= 1) << i;
    }
    // Every point lies within half a pixel or so of the true ellipse.
    for (const auto& p : pts) {
      // A zero radius would divide by zero in the ellipse equation; the end points and steps
      // checked above still cover those shapes.
      if (rx == 0 || ry == 0) continue;
      const double e = static_cast<double>(p.dx * p.dx) / (rx * rx) +
                       static_cast<double>(p.dy * p.dy) / (ry * ry);
      // On the true curve e is 1, and half a pixel at radius r shifts it by about 1 / r. The
      // allowance therefore grows as the smaller radius shrinks: for 60 x 25 it is 2.2 / 25 +
      // 0.05, about 0.14.
      EXPECT_NEAR(e, 1.0, 2.2 / std::min(rx, ry) + 0.05) << p.dx << "," << p.dy;
    }
  }
}

TEST(GraphRaster, ArcAnglesAreCountedCounterClockwiseFromThreeOClock) {
  struct Case {
    int start, end;
    bool right, top, left, bottom;  // which extreme points are drawn
  };
  // Both end angles belong to the arc, so 0 to 90 has the right and top extremes. A start above
  // the end wraps through 0: 270 to 90 covers bottom, right and top but not left.
  for (const Case& c : {Case{0, 360, true, true, true, true}, Case{0, 90, true, true, false, false},
                        Case{90, 180, false, true, true, false},
                        Case{180, 270, false, false, true, true},
                        Case{270, 360, true, false, false, true},
                        Case{270, 90, true, true, false, true},  // through three o'clock
                        Case{45, 135, false, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
    FrameBuffer f = MakeFrame(200, 200);
    raster::Target t(f);
    raster::DrawArc(t, 100, 100, c.start, c.end, 50, 30, 6, 1);
    EXPECT_EQ(f.At(150, 100) != 0, c.right);
    // Screen y grows downwards while angles turn counter-clockwise, so 90 degrees lies at y = 100
    // - 30 = 70.
    EXPECT_EQ(f.At(100, 70) != 0, c.top);
    EXPECT_EQ(f.At(50, 100) != 0, c.left);
    EXPECT_EQ(f.At(100, 130) != 0, c.bottom);
    EXPECT_EQ(f.At(100, 100), 0);
  }
}

TEST(GraphRaster, FullEllipseIsSymmetricAndHasNoDuplicatePixels) {
  FrameBuffer f = MakeFrame(200, 120);
  raster::Target t(f);
  raster::DrawArc(t, 100, 60, 0, 360, 61, 23, 3, 1);
  const auto set = SetPixels(f);
  // The extreme points lie on an axis shared by two quadrants; mirroring one quadrant four times
  // without care would plot them twice and raise the count above the set's size.
  EXPECT_EQ(t.pixels, static_cast<int64_t>(set.size()));
  for (auto [x, y] : set) {
    // Mirroring about the centre 100,60 turns x into 200 - x and y into 120 - y.
    EXPECT_TRUE(set.count({200 - x, y})) << x << "," << y;
    EXPECT_TRUE(set.count({x, 120 - y})) << x << "," << y;
  }
}

TEST(GraphRaster, FillRectPatternIsAlignedToTheScreenAndOpaque) {
  FrameBuffer f = MakeFrame(32, 16);
  // A background of 9 tells pixels the fill never touched from those where a 0 bit of the pattern
  // wrote colour 0.
  std::fill(f.pixels.begin(), f.pixels.end(), 9);
  // The viewport origin is at (3, 2); the pattern still follows screen x, y.
  raster::Target t(f, Point{3, 2}, Rect{0, 0, 31, 15});
  const raster::Pattern8 p{0x80, 0x01, 0xF0, 0, 0, 0, 0, 0xFF};
  raster::FillRect(t, 20, 10, -1, 0, p, 14);  // corners in either order: screen 2..23, 2..12
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 2 && x <= 23 && y >= 2 && y <= 12;
      // Row and bit come from the screen position, repeating every 8 pixels. At 8,10 the row is
      // p[2] = 0xF0 and the bit 0x80, giving 14; at 12,10 the bit is 0x08, giving 0.
      const bool bit = (p[y % 8] & (0x80 >> (x % 8))) != 0;
      ASSERT_EQ(f.At(x, y), inside ? (bit ? 14 : 0) : 9) << x << "," << y;
    }
  }
}

TEST(GraphRaster, ColoursAreMaskedToTheModesBits) {
  // Four colours leave the two low bits: 15 becomes 3, 12 becomes 0 and 6 becomes 2.
  FrameBuffer f = MakeFrame(8, 1, 4);
  raster::Target t(f);
  t.Plot(0, 0, 15);
  t.Plot(1, 0, 12);
  t.Plot(2, 0, 6);
  EXPECT_EQ(f.At(0, 0), 3);
  EXPECT_EQ(f.At(1, 0), 0);
  EXPECT_EQ(f.At(2, 0), 2);
}

TEST(GraphRaster, SectorFillsInsideTheOutlineWithinTheSweep) {
  FrameBuffer f = MakeFrame(200, 200);
  raster::Target t(f);
  const raster::Pattern8 solid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  raster::FillSector(t, 100, 100, 0, 90, 40, 40, solid, 2);
  EXPECT_EQ(f.At(120, 80), 2);   // upper right
  EXPECT_EQ(f.At(140, 100), 2);  // the end of the 0 degree radius
  EXPECT_EQ(f.At(100, 60), 2);   // the end of the 90 degree radius
  EXPECT_EQ(f.At(80, 80), 0);    // upper left: outside the sweep
  EXPECT_EQ(f.At(120, 120), 0);  // lower right
  // The offset of 30,30 is about 42.4 from the centre, just past the radius of 40, whereas 20,20
  // above is about 28.3 and lies inside.
  EXPECT_EQ(f.At(130, 70), 0);   // beyond the arc
  EXPECT_EQ(f.At(141, 100), 0);
  // The disc of a full sweep has the outline's rows as its extent.
  FrameBuffer g = MakeFrame(200, 200);
  raster::Target u(g);
  raster::FillSector(u, 100, 100, 0, 360, 40, 20, solid, 1);
  FrameBuffer outline = MakeFrame(200, 200);
  raster::Target o(outline);
  raster::DrawArc(o, 100, 100, 0, 360, 40, 20, 1, 1);
  for (int y = 0; y < 200; ++y) {
    // These starting values describe an empty span: on a row without outline no x is both at least
    // 1000 and at most -1, so the disc must be empty there too.
    int lo = 1000, hi = -1;
    for (int x = 0; x < 200; ++x) {
      if (outline.At(x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
    }
    for (int x = 0; x < 200; ++x) {
      ASSERT_EQ(g.At(x, y), (x >= lo && x <= hi) ? 1 : 0) << x << "," << y;
    }
  }
}

TEST(GraphRaster, TextDrawsOnlyTheGlyphsOneBits) {
  FrameBuffer f = MakeFrame(40, 16);
  // The filled background shows that 0 bits of a glyph leave the frame alone, unlike those of a
  // pattern fill.
  std::fill(f.pixels.begin(), f.pixels.end(), 4);
  raster::Target t(f);
  raster::DrawText(t, 3, 5, "A_", 15, 1, false);
  for (int i = 0; i < 2; ++i) {
    // The expected shape is read from the font itself, eight rows with the leftmost pixel in the
    // high bit, so the test checks placement and not the look of the letters.
    const auto& g = pc::GraphGlyph(static_cast<uint8_t>("A_"[i]));
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b)
        EXPECT_EQ(f.At(3 + 8 * i + b, 5 + r), (g[r] & (0x80 >> b)) ? 15 : 4);
  }
  // Vertical text runs upwards, each glyph turned a quarter counter-clockwise.
  FrameBuffer v = MakeFrame(16, 24);
  raster::Target tv(v);
  raster::DrawText(tv, 2, 3, "Ab", 9, 1, true);
  for (int i = 0; i < 2; ++i) {
    const auto& g = pc::GraphGlyph(static_cast<uint8_t>("Ab"[i]));
    const int cell_top = 3 + 8 * (1 - i);  // the first character at the bottom
    // Turning the glyph makes its rows into columns and its left edge the bottom. The top left
    // font pixel of "A", whose cell starts at y = 11, lands at 2,18.
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b)
        EXPECT_EQ(v.At(2 + r, cell_top + 7 - b), (g[r] & (0x80 >> b)) ? 9 : 0) << i << r << b;
  }
  // Doubled size: each font pixel is a 2 x 2 square.
  FrameBuffer d = MakeFrame(40, 40);
  raster::Target u(d);
  raster::DrawText(u, 0, 0, "A", 1, 2, false);
  const auto& a = pc::GraphGlyph('A');
  // Halving the coordinates finds the font pixel behind each screen pixel: 6,3 comes from row 1,
  // column 3.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(d.At(x, y), (a[y / 2] & (0x80 >> (x / 2))) ? 1 : 0);
}

}  // namespace
