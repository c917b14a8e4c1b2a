// Points, sizes and rectangles in pixels, for the layer's pictures and
// the graphics library's drawing targets.
#pragma once

#include <algorithm>

namespace pc {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle by its corners, both included: (x1, y1) top left, (x2, y2)
// bottom right. Empty when x1 > x2 or y1 > y2; the operations that make a
// rectangle give an empty one as Rect{}.
struct Rect {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;
  // The rectangle of a picture (or frame) of this size, from (0, 0).
  static constexpr Rect Of(Size s) { return Rect{0, 0, s.width - 1, s.height - 1}; }
  constexpr bool Empty() const { return x1 > x2 || y1 > y2; }

  // The pixels that lie in both rectangles.
  constexpr Rect Intersected(const Rect& other) const {
    const Rect r{std::max(x1, other.x1), std::max(y1, other.y1), std::min(x2, other.x2),
                 std::min(y2, other.y2)};
    return r.Empty() ? Rect{} : r;
  }
  // The pixels that lie on a picture of size s.
  constexpr Rect ClippedTo(Size s) const { return Intersected(Of(s)); }
  constexpr bool Contains(Point p) const {
    return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
  }
  // Whether every pixel of r lies in this rectangle (always so for an
  // empty r).
  constexpr bool Contains(const Rect& r) const {
    return r.Empty() || (r.x1 >= x1 && r.x2 <= x2 && r.y1 >= y1 && r.y2 <= y2);
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace pc
