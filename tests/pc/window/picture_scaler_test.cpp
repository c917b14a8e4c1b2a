// The window's picture scaler on pictures in memory (no window needed).
#include "pc/window/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pc::window {
namespace {

ScreenImage Picture(Size size, uint32_t fill = 0) {
  ScreenImage p;
  p.width = size.width;
  p.height = size.height;
  p.rgb.assign(static_cast<size_t>(size.width) * size.height, fill);
  return p;
}

ScreenImage Noise(Size size, uint32_t seed) {
  ScreenImage p = Picture(size);
  for (auto& c : p.rgb) {
    seed = seed * 134775813u + 1;
    c = seed >> 8;
  }
  return p;
}

std::vector<uint32_t> ScaleAll(PictureScaler& s, const ScreenImage& p) {
  std::vector<uint32_t> out(static_cast<size_t>(s.to().width) * s.to().height, 0xDEADBE);
  s.Scale(p, Rect::Of(s.to()), out.data(), static_cast<size_t>(s.to().width));
  return out;
}

double Ink(uint32_t p) { return static_cast<double>(p & 0xFF) / 255.0; }

// The sizes the window meets: the text picture (720 x 400) and the
// graphics pictures (640 x 400, 640 x 350, 640 x 480) in the default
// 960 x 720 screen, in larger and smaller ones, and at whole factors.
const std::vector<std::pair<int, int>> kAxes = {
    {720, 960}, {400, 720}, {640, 960}, {480, 720}, {350, 720}, {720, 1280}, {400, 960},
    {720, 1920}, {400, 1440}, {640, 1920}, {720, 640}, {400, 480}, {720, 320}, {400, 240},
    {720, 720}, {400, 800}, {7, 3}, {1, 5},
};

TEST(PictureScaler, AtWholeFactorsEveryPixelIsRepeated) {
  PictureScaler s;
  const ScreenImage p = Noise(Size{32, 20}, 7);
  for (const Size to : {Size{32, 20}, Size{64, 60}, Size{96, 40}}) {
    s.Prepare(p.size(), to);
    const auto out = ScaleAll(s, p);
    const int fx = to.width / p.width, fy = to.height / p.height;
    for (int y = 0; y < to.height; ++y) {
      for (int x = 0; x < to.width; ++x) {
        ASSERT_EQ(out[static_cast<size_t>(y) * to.width + x], p.At(x / fx, y / fy))
            << to.width << "x" << to.height << " at " << x << "," << y;
      }
    }
  }
}

// One white picture column on black, each column in turn: its ink summed
// over the output is the scale, the same for every column; and an edge
// (black up to a column, white from it) mixes at most one output pixel,
// once the scale is at least one.
TEST(PictureScaler, EveryPixelCoversTheSameAreaAndEdgesStaySharp) {
  PictureScaler s;
  for (const auto& [from, to] : kAxes) {
    SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
    s.Prepare(Size{from, 1}, Size{to, 1});
    const double scale = static_cast<double>(to) / from;
    for (int col = 0; col < from; ++col) {
      ScreenImage line = Picture(Size{from, 1});
      line.rgb[static_cast<size_t>(col)] = 0xFFFFFF;
      double ink = 0;
      for (uint32_t p : ScaleAll(s, line)) ink += Ink(p);
      // Each output pixel's weights are rounded to 1/256.
      ASSERT_NEAR(ink, scale, 0.5 / 256 * (scale + 2)) << "column " << col;

      if (scale < 1 || col == 0) continue;
      ScreenImage edge = Picture(Size{from, 1});
      std::fill(edge.rgb.begin() + col, edge.rgb.end(), 0xFFFFFF);
      int mixed = 0;
      for (uint32_t p : ScaleAll(s, edge)) mixed += p != 0 && p != 0xFFFFFF;
      ASSERT_LE(mixed, 1) << "edge at column " << col;
    }
  }
}

// Each output pixel shows only the picture pixels under its own area:
// exactly the one it lies in, else a mix within their range.
TEST(PictureScaler, AnOutputPixelShowsOnlyThePicturePixelsUnderIt) {
  PictureScaler s;
  const ScreenImage p = Noise(Size{45, 25}, 3);
  for (const Size to : {Size{60, 45}, Size{67, 45}, Size{40, 30}, Size{90, 100}}) {
    s.Prepare(p.size(), to);
    const auto out = ScaleAll(s, p);
    for (int y = 0; y < to.height; ++y) {
      const int r0 = y * p.height / to.height, r1 = ((y + 1) * p.height - 1) / to.height;
      for (int x = 0; x < to.width; ++x) {
        const int c0 = x * p.width / to.width, c1 = ((x + 1) * p.width - 1) / to.width;
        const uint32_t v = out[static_cast<size_t>(y) * to.width + x];
        if (r0 == r1 && c0 == c1) {
          ASSERT_EQ(v, p.At(c0, r0)) << x << "," << y;
          continue;
        }
        for (int shift : {0, 8, 16}) {
          uint32_t lo = 255, hi = 0;
          for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
              lo = std::min(lo, (p.At(c, r) >> shift) & 0xFF);
              hi = std::max(hi, (p.At(c, r) >> shift) & 0xFF);
            }
          }
          ASSERT_GE((v >> shift) & 0xFF, lo) << x << "," << y;
          ASSERT_LE((v >> shift) & 0xFF, hi) << x << "," << y;
        }
      }
    }
  }
}

// Drawing again only what a change affects gives the output that drawing
// the whole picture gives, and nothing outside the affected rectangle
// changes.
TEST(PictureScaler, RedrawingTheAffectedRectangleEqualsAWholeDraw) {
  PictureScaler s;
  const Size from{72, 40};
  const Rect changes[] = {{10, 5, 10, 5}, {0, 0, 8, 15}, {63, 24, 71, 39}, {30, 10, 40, 30}};
  for (const Size to : {Size{96, 72}, Size{128, 96}, Size{64, 48}, Size{144, 80}}) {
    s.Prepare(from, to);
    ScreenImage p = Noise(from, 11);
    auto out = ScaleAll(s, p);
    for (const Rect& c : changes) {
      SCOPED_TRACE(std::to_string(to.width) + "x" + std::to_string(to.height) + ", change at " +
                   std::to_string(c.x1) + "," + std::to_string(c.y1));
      const auto before = out;
      for (int y = c.y1; y <= c.y2; ++y) {
        for (int x = c.x1; x <= c.x2; ++x) p.rgb[static_cast<size_t>(y) * from.width + x] ^= 0x808080;
      }
      const Rect a = s.Affected(c);
      ASSERT_FALSE(a.Empty());
      s.Scale(p, a, out.data(), static_cast<size_t>(to.width));
      EXPECT_EQ(out, ScaleAll(s, p));
      for (int y = 0; y < to.height; ++y) {
        for (int x = 0; x < to.width; ++x) {
          if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) continue;
          ASSERT_EQ(out[static_cast<size_t>(y) * to.width + x], before[static_cast<size_t>(y) * to.width + x]);
        }
      }
      // The rectangle is no larger than the change's own area and a mixed
      // pixel on each side.
      EXPECT_LE(a.x2 - a.x1 + 1, (c.x2 - c.x1 + 1) * to.width / from.width + 3);
      EXPECT_LE(a.y2 - a.y1 + 1, (c.y2 - c.y1 + 1) * to.height / from.height + 3);
    }
  }
  EXPECT_TRUE(s.Affected(Rect{}).Empty());
}

}  // namespace
}  // namespace pc::window
