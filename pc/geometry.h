// Points, sizes and rectangles in pixels, for the layer's pictures and
// the graphics library's drawing targets.
#pragma once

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
// bottom right. Empty when x1 > x2 or y1 > y2.
struct Rect {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;
  // The rectangle of a picture (or frame) of this size, from (0, 0).
  static constexpr Rect Of(Size s) { return Rect{0, 0, s.width - 1, s.height - 1}; }
  bool Empty() const { return x1 > x2 || y1 > y2; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace pc
