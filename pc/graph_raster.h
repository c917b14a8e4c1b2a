// The rasterisers behind the graphics library: pure functions that draw
// into a FrameBuffer through a Target (viewport origin, clip rectangle,
// colour mask) and count the pixels they write, which the library turns
// into emulated time. They know nothing of the current machine, so they
// are tested and benchmarked on a bare frame buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/geometry.h"
#include "pc/machine.h"

namespace pc::raster {

using Pattern8 = std::array<uint8_t, 8>;

// Where drawing goes: viewport coordinates (x, y) land on the screen pixel
// origin + (x, y), and only inside the clip rectangle (screen pixels, both
// corners included; cut to the frame here). Colours are masked to the
// mode's bit planes (colours - 1), as the hardware keeps only those bits.
struct Target {
  Target(FrameBuffer& frame, Point origin, Rect clip);
  // The whole frame, origin at (0, 0).
  explicit Target(FrameBuffer& frame);

  FrameBuffer* fb;
  // The origin and the clip rectangle as the rasterisers use them: 64-bit,
  // so that coordinates far off the frame cannot overflow.
  int64_t ox, oy;
  int64_t cx1, cy1, cx2, cy2;  // empty when cx1 > cx2 or cy1 > cy2
  uint8_t mask;
  int64_t pixels = 0;          // pixels written so far
  int64_t rows = 0;            // rows that fills have written to so far

  bool Inside(int64_t sx, int64_t sy) const {
    return sx >= cx1 && sx <= cx2 && sy >= cy1 && sy <= cy2;
  }
  // Viewport coordinates.
  void Plot(int64_t x, int64_t y, int colour) {
    const int64_t sx = x + ox, sy = y + oy;
    if (!Inside(sx, sy)) return;
    fb->pixels[static_cast<size_t>(sy) * static_cast<size_t>(fb->width) +
               static_cast<size_t>(sx)] = static_cast<uint8_t>(colour) & mask;
    ++pixels;
  }
};

// A straight line between two points, both ends included, with a 16-bit
// style pattern (the most significant bit is the first pixel; the pattern
// repeats every 16 pixels along the major axis) and a thickness of 1 or 3
// (3: one more pixel on each side across the major axis). Pixels are the
// points nearest to the exact line on the minor axis, so a clipped line
// sets exactly the pixels of the unclipped one that lie inside.
void DrawLine(Target& t, int x1, int y1, int x2, int y2, int colour, uint16_t pattern,
              int thickness);

// The outline of the rectangle with these corners (in any order), each
// side a line as above; with thickness 3 the horizontal sides reach one
// pixel further so that the corners are square.
void DrawRectangle(Target& t, int x1, int y1, int x2, int y2, int colour, uint16_t pattern,
                   int thickness);

// The rectangle with these corners (either order) filled with an 8 x 8
// pattern aligned to screen coordinates: row (screen y mod 8), the most
// significant bit leftmost (screen x mod 8 = 0). 1 bits take colour, 0
// bits colour 0 (the fill is opaque). Counts the rows it fills inside the
// clip rectangle.
void FillRect(Target& t, int x1, int y1, int x2, int y2, const Pattern8& pattern, int colour);

// The points of one quadrant (dx >= 0, dy >= 0, dy counted downwards) of
// the ellipse with radii rx and ry, by the midpoint algorithm; `steep`
// marks points where the outline runs more vertically than horizontally.
struct QuadrantPoint {
  int64_t dx, dy;
  bool steep;
};
std::vector<QuadrantPoint> EllipseQuadrant(int64_t rx, int64_t ry);

// An elliptical arc around (cx, cy) with radii rx and ry, from start to
// end degrees counter-clockwise from three o'clock (angles measured on the
// ellipse's own parameter, so a quarter is exactly a quadrant); a sweep of
// 360 degrees or more is the whole ellipse. Thickness 3 widens the outline
// across its direction.
void DrawArc(Target& t, int cx, int cy, int start, int end, int64_t rx, int64_t ry, int colour,
             int thickness);

// The end point of the arc at angle degrees (relative to the centre, y
// downwards): (round(rx cos a), -round(ry sin a)).
void ArcPoint(int angle, int64_t rx, int64_t ry, int64_t& dx, int64_t& dy);

// Fills the sector of the ellipse from start to end degrees (the whole
// disc for a sweep of 360 or more) with a pattern as FillRect does. Counts
// the rows of the ellipse that cross the clip rectangle, whether or not the
// sweep leaves pixels on them.
void FillSector(Target& t, int cx, int cy, int start, int end, int64_t rx, int64_t ry,
                const Pattern8& pattern, int colour);

// Text in the 8 x 8 font (code page 860 bytes), each glyph's top-left at
// (x + 8 * size * i, y) for horizontal text; only the 1 bits are drawn
// (transparent background). size > 1 draws each font pixel as a square of
// size x size. Vertical text runs upwards from (x, y + 8 * size * len - 1)
// with the glyphs turned a quarter counter-clockwise; (x, y) is then the
// top-left of the whole text.
void DrawText(Target& t, int x, int y, std::string_view cp860, int colour, int size,
              bool vertical);

}  // namespace pc::raster
