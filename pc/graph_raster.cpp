// The rasterisers of the graphics library (see graph_raster.h).
#include "pc/graph_raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pc/fonts.h"

namespace pc::raster {

namespace {

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

// A sweep of angles: from `from` (0 to below 360) counter-clockwise over
// `span` degrees; full when it covers the whole turn.
struct Sweep {
  // The defaults describe the whole turn, which is what MakeSweep returns untouched when the
  // angles span 360 degrees or more.
  double from = 0;
  double span = 360;
  bool full = true;
};

// Equal angles give a span of 0, a single direction, not a full turn. From 350 to 10 the
// difference is -340, which folds to a span of 20 starting at 350.
Sweep MakeSweep(int start, int end) {
  Sweep s;
  const int64_t diff = static_cast<int64_t>(end) - start;
  if (diff >= 360) return s;
  s.full = false;
  s.from = static_cast<double>(((static_cast<int64_t>(start) % 360) + 360) % 360);
  // An end before the start goes round through three o'clock.
  s.span = static_cast<double>(((diff % 360) + 360) % 360);
  return s;
}

// The angle of the offset (px, py) (py downwards) on the ellipse's own
// parameter, in degrees from 0 to below 360.
double ParamAngle(int64_t px, int64_t py, int64_t rx, int64_t ry) {
  double a;
  if (rx > 0 && ry > 0) {
    // Multiplying each offset by the other axis's radius compares py/ry with px/rx without
    // dividing. With radii 20 and 10, the offset (14, -7) gives atan2(140, 140), so 45 degrees,
    // though its plain angle is about 27.
    a = std::atan2(static_cast<double>(-py) * static_cast<double>(rx),
                   static_cast<double>(px) * static_cast<double>(ry));
  } else {
    // With a zero radius the scaled form would collapse to atan2(0, 0) along the remaining axis,
    // so the plain offset supplies the direction.
    a = std::atan2(static_cast<double>(-py), static_cast<double>(px));
  }
  double deg = a * 180.0 / std::numbers::pi;
  if (deg < 0) deg += 360.0;
  // A tiny negative angle plus 360 can round to exactly 360.0, which would break the range below
  // 360.
  if (deg >= 360.0) deg -= 360.0;
  return deg;
}

// Measures the counter-clockwise distance from the start, so a sweep through three o'clock needs
// no special case: from 350, the angle 5 gives -345, then 15. The small tolerance keeps points on
// the end angle despite rounding.
bool InSweep(const Sweep& s, double angle) {
  if (s.full) return true;
  double d = angle - s.from;
  if (d < 0) d += 360.0;
  return d <= s.span + 1e-9;
}

// Takes frame coordinates, not shape offsets, so neighbouring fills share one pattern grid. The
// top bit of a byte is the leftmost pixel.
bool PatternBit(const Pattern8& p, int64_t sx, int64_t sy) {
  return (p[static_cast<size_t>(sy & 7)] & (0x80u >> (sx & 7))) != 0;
}

}  // namespace

Target::Target(FrameBuffer& frame, Point origin, Rect clip)
    : fb(&frame),
      ox(origin.x),
      oy(origin.y),
      mask(static_cast<uint8_t>(frame.colours > 0 ? frame.colours - 1 : 0)) {
  // A frame without the memory for its size takes no drawing at all.
  const bool backed =
      frame.pixels.size() >= static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  const Rect c = backed ? clip.ClippedTo(Size{frame.width, frame.height}) : Rect{};
  // The bounds are inclusive frame coordinates. FillRect and FillSector index the pixel memory
  // from them with no further check, so they must stay inside the frame.
  cx1 = c.x1, cy1 = c.y1, cx2 = c.x2, cy2 = c.y2;
}

Target::Target(FrameBuffer& frame)
    : Target(frame, Point{0, 0}, Rect::Of(Size{frame.width, frame.height})) {}

// Steps one pixel at a time along the longer axis and computes the other coordinate afresh at each
// step. Nothing accumulates, so the loop can start at the clip edge without walking the hidden
// part.
void DrawLine(Target& t, int x1, int y1, int x2, int y2, int colour, uint16_t pattern,
              int thickness) {
  // Widened before subtracting, since the difference of two ints may not fit in an int.
  const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
  const int64_t adx = Abs(dx), ady = Abs(dy);
  const bool x_major = adx >= ady;
  const int64_t n = x_major ? adx : ady;   // steps along the major axis
  const int64_t minor_len = x_major ? ady : adx;
  const int64_t s_major = (x_major ? dx : dy) < 0 ? -1 : 1;
  const int64_t s_minor = (x_major ? dy : dx) < 0 ? -1 : 1;
  const int64_t major0 = x_major ? x1 : y1;
  const int64_t minor0 = x_major ? y1 : x1;
  const int64_t half = thickness >= 3 ? 1 : 0;

  // Steps whose major coordinate falls inside the clip rectangle.
  const int64_t lo = x_major ? t.cx1 - t.ox : t.cy1 - t.oy;
  const int64_t hi = x_major ? t.cx2 - t.ox : t.cy2 - t.oy;
  if (lo > hi) return;
  int64_t kmin, kmax;
  if (s_major > 0) {
    kmin = lo - major0, kmax = hi - major0;
  } else {
    kmin = major0 - hi, kmax = major0 - lo;
  }
  // Limits the clipped range to the line's own steps. A line wholly beyond the clip on its major
  // axis ends with kmin above kmax and draws nothing.
  kmin = std::max<int64_t>(kmin, 0);
  kmax = std::min<int64_t>(kmax, n);

  for (int64_t k = kmin; k <= kmax; ++k) {
    // The bit follows k, the step from the first end given, so clipping doesn't shift the dashes.
    // Pattern 0xF0F0 draws steps 0 to 3 and skips 4 to 7.
    if ((pattern & (0x8000u >> (k & 15))) == 0) continue;
    const int64_t major = major0 + s_major * k;
    // The nearest minor coordinate, counted from the end with the smaller
    // major coordinate so that a line drawn backwards sets the same pixels
    // (and erasing it by drawing it again in colour 0 works either way).
    // The product is wide because far-off ends make both factors billions.
    int64_t minor = minor0;
    if (n > 0) {
      // Adding n before dividing by 2n rounds to nearest. From (0,0) to (4,2) the minor values are
      // 0, 1, 1, 2, 2; drawn backwards, k = 3 becomes j = 1 measured from (0,0) and again gives 1.
      const int64_t j = s_major > 0 ? k : n - k;
      const int64_t from = s_major > 0 ? minor0 : minor0 + s_minor * minor_len;
      const int64_t dir = s_major > 0 ? s_minor : -s_minor;
      minor = from + dir * static_cast<int64_t>(
                               (2 * static_cast<__int128>(j) * minor_len + n) / (2 * n));
    }
    // Thickness spreads across the minor axis, which is passed to Plot unclipped.
    for (int64_t w = -half; w <= half; ++w) {
      if (x_major) {
        t.Plot(major, minor + w, colour);
      } else {
        t.Plot(minor + w, major, colour);
      }
    }
  }
}

void DrawRectangle(Target& t, int x1, int y1, int x2, int y2, int colour, uint16_t pattern,
                   int thickness) {
  const int l = std::min(x1, x2), r = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  // Thick horizontal edges reach one pixel further at both ends; otherwise the outer corner
  // pixels, such as (l - 1, top - 1), would stay unset.
  const int ext = thickness >= 3 ? 1 : 0;
  DrawLine(t, l - ext, top, r + ext, top, colour, pattern, thickness);
  DrawLine(t, l - ext, bottom, r + ext, bottom, colour, pattern, thickness);
  DrawLine(t, l, top, l, bottom, colour, pattern, thickness);
  DrawLine(t, r, top, r, bottom, colour, pattern, thickness);
}

void FillRect(Target& t, int x1, int y1, int x2, int y2, const Pattern8& pattern, int colour) {
  const int64_t l = std::max<int64_t>(std::min(x1, x2) + t.ox, t.cx1);
  const int64_t r = std::min<int64_t>(std::max(x1, x2) + t.ox, t.cx2);
  const int64_t top = std::max<int64_t>(std::min(y1, y2) + t.oy, t.cy1);
  const int64_t bottom = std::min<int64_t>(std::max(y1, y2) + t.oy, t.cy2);
  if (l > r || top > bottom) return;
  const uint8_t ink = static_cast<uint8_t>(colour) & t.mask;
  for (int64_t sy = top; sy <= bottom; ++sy) {
    uint8_t* row = &t.fb->pixels[static_cast<size_t>(sy) * static_cast<size_t>(t.fb->width)];
    const uint8_t bits = pattern[static_cast<size_t>(sy & 7)];
    for (int64_t sx = l; sx <= r; ++sx) {
      // Clear pattern bits write colour 0, so the fill replaces what was there.
      row[sx] = (bits & (0x80u >> (sx & 7))) ? ink : 0;
    }
  }
  t.pixels += (r - l + 1) * (bottom - top + 1);
  t.rows += bottom - top + 1;
}

// Midpoint ellipse: lists one quadrant's offsets from the top, dy never rising, down to the
// centre's row. Radii 2 and 2 give (0,2), (1,2), (2,1), (2,0). Negative radii give an empty list.
std::vector<QuadrantPoint> EllipseQuadrant(int64_t rx, int64_t ry) {
  std::vector<QuadrantPoint> pts;
  if (rx < 0 || ry < 0) return pts;
  // A flat ellipse is a plain run; the loops below would yield only its centre.
  if (ry == 0) {
    for (int64_t x = 0; x <= rx; ++x) pts.push_back({x, 0, false});
    return pts;
  }
  if (rx == 0) {
    for (int64_t y = ry; y >= 0; --y) pts.push_back({0, y, true});
    return pts;
  }
  using Wide = __int128;
  const Wide rx2 = static_cast<Wide>(rx) * rx, ry2 = static_cast<Wide>(ry) * ry;
  int64_t x = 0, y = ry;
  // Decision variables are kept four times their textbook value so that
  // they stay whole numbers.
  Wide d1 = 4 * ry2 - 4 * rx2 * ry + rx2;
  // While the curve is shallow, x advances every step and d1 decides whether y drops too.
  while (ry2 * x < rx2 * y) {
    pts.push_back({x, y, false});
    if (d1 < 0) {
      d1 += 4 * ry2 * (2 * x + 3);
    } else {
      d1 += 4 * ry2 * (2 * x + 3) + 4 * rx2 * (2 - 2 * static_cast<Wide>(y));
      --y;
    }
    ++x;
  }
  // Restarted from the current point, because the steep part steps y and tests a midpoint half a
  // pixel across and one row down.
  Wide d2 = ry2 * (2 * static_cast<Wide>(x) + 1) * (2 * static_cast<Wide>(x) + 1) +
            4 * rx2 * (static_cast<Wide>(y) - 1) * (static_cast<Wide>(y) - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    pts.push_back({x, y, true});
    if (d2 > 0) {
      d2 += 4 * rx2 * (3 - 2 * static_cast<Wide>(y));
    } else {
      d2 += 4 * ry2 * (2 * static_cast<Wide>(x) + 2) + 4 * rx2 * (3 - 2 * static_cast<Wide>(y));
      ++x;
    }
    --y;
  }
  return pts;
}

void DrawArc(Target& t, int cx, int cy, int start, int end, int64_t rx, int64_t ry, int colour,
             int thickness) {
  if (rx < 0 || ry < 0) return;
  const Sweep sweep = MakeSweep(start, end);
  const bool thick = thickness >= 3;
  static constexpr int kSigns[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (const QuadrantPoint& p : EllipseQuadrant(rx, ry)) {
    for (int q = 0; q < 4; ++q) {
      const int sx = kSigns[q][0], sy = kSigns[q][1];
      // Points on an axis mirror onto themselves, so only one copy is kept.
      if ((p.dx == 0 && sx < 0) || (p.dy == 0 && sy < 0)) continue;  // same point again
      const int64_t px = sx * p.dx, py = sy * p.dy;
      if (!sweep.full && !InSweep(sweep, ParamAngle(px, py, rx, ry))) continue;
      const int64_t x = cx + px, y = cy + py;
      if (!thick) {
        // Thick strokes widen across the curve: sideways where it is steep, up and down where it
        // is shallow.
        t.Plot(x, y, colour);
      } else if (p.steep) {
        for (int w = -1; w <= 1; ++w) t.Plot(x + w, y, colour);
      } else {
        for (int w = -1; w <= 1; ++w) t.Plot(x, y + w, colour);
      }
    }
  }
}

// The inverse of ParamAngle, with dy negative upwards: 45 degrees on radii 20 and 10 gives (14,
// -7).
void ArcPoint(int angle, int64_t rx, int64_t ry, int64_t& dx, int64_t& dy) {
  const int a = ((angle % 360) + 360) % 360;
  // The quarter turns are exact.
  switch (a) {
    case 0: dx = rx, dy = 0; return;
    case 90: dx = 0, dy = -ry; return;
    case 180: dx = -rx, dy = 0; return;
    case 270: dx = 0, dy = ry; return;
    default: break;
  }
  const double r = a * std::numbers::pi / 180.0;
  dx = std::llround(static_cast<double>(rx) * std::cos(r));
  dy = -std::llround(static_cast<double>(ry) * std::sin(r));
}

void FillSector(Target& t, int cx, int cy, int start, int end, int64_t rx, int64_t ry,
                const Pattern8& pattern, int colour) {
  if (rx < 0 || ry < 0) return;
  const Sweep sweep = MakeSweep(start, end);
  // The outline's outermost column on each row of the lower quadrant.
  std::vector<int64_t> xmax(static_cast<size_t>(ry) + 1, -1);
  for (const QuadrantPoint& p : EllipseQuadrant(rx, ry)) {
    // The shallow part can put several points on one row, so the widest wins. Radius 2 gives 2, 2,
    // 1 for rows 0 to 2.
    xmax[static_cast<size_t>(p.dy)] = std::max(xmax[static_cast<size_t>(p.dy)], p.dx);
  }
  const uint8_t ink = static_cast<uint8_t>(colour) & t.mask;
  const int64_t row_lo = std::max<int64_t>(-ry, t.cy1 - t.oy - cy);
  const int64_t row_hi = std::min<int64_t>(ry, t.cy2 - t.oy - cy);
  for (int64_t py = row_lo; py <= row_hi; ++py) {
    const int64_t w = xmax[static_cast<size_t>(Abs(py))];
    if (w < 0) continue;
    const int64_t sy = cy + py + t.oy;
    const int64_t col_lo = std::max<int64_t>(-w, t.cx1 - t.ox - cx);
    const int64_t col_hi = std::min<int64_t>(w, t.cx2 - t.ox - cx);
    if (col_lo > col_hi) continue;
    ++t.rows;
    uint8_t* row = &t.fb->pixels[static_cast<size_t>(sy) * static_cast<size_t>(t.fb->width)];
    for (int64_t px = col_lo; px <= col_hi; ++px) {
      // The centre has no direction of its own, so it belongs to every sector.
      if (!sweep.full && !(px == 0 && py == 0) &&
          !InSweep(sweep, ParamAngle(px, py, rx, ry))) {
        continue;
      }
      const int64_t sx = cx + px + t.ox;
      row[sx] = PatternBit(pattern, sx, sy) ? ink : 0;
      ++t.pixels;
    }
  }
}

void DrawText(Target& t, int x, int y, std::string_view cp860, int colour, int size,
              bool vertical) {
  size = std::max(size, 1);
  const int64_t cell = 8 * static_cast<int64_t>(size);
  const int64_t len = static_cast<int64_t>(cp860.size());
  for (int64_t i = 0; i < len; ++i) {
    // The cast to uint8_t keeps codes above 127 from turning negative where char is signed.
    const auto& glyph = GraphGlyph(static_cast<uint8_t>(cp860[static_cast<size_t>(i)]));
    for (int r = 0; r < 8; ++r) {
      for (int b = 0; b < 8; ++b) {
        if ((glyph[static_cast<size_t>(r)] & (0x80u >> b)) == 0) continue;
        int64_t gx, gy;  // the font pixel's top-left on the screen
        if (!vertical) {
          gx = x + i * cell + static_cast<int64_t>(b) * size;
          gy = y + static_cast<int64_t>(r) * size;
        } else {
          // Turned text runs upwards: glyph rows become columns and the first character sits
          // lowest. With two characters at size 1, the first one's leftmost font column lands at y
          // + 15. In both directions (x, y) is the top-left of the whole text.
          gx = x + static_cast<int64_t>(r) * size;
          gy = y + (len - 1 - i) * cell + static_cast<int64_t>(7 - b) * size;
        }
        for (int u = 0; u < size; ++u) {
          for (int v = 0; v < size; ++v) t.Plot(gx + v, gy + u, colour);
        }
      }
    }
  }
}

}  // namespace pc::raster
