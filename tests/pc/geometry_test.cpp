// Rectangles by their corners: intersection, clipping to a picture and
// containment, corners included.
#include "pc/geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using pc::Point;
using pc::Rect;
using pc::Size;

// The operations are usable in constant expressions.
static_assert(Rect{0, 0, 9, 9}.Intersected(Rect{5, 5, 14, 14}) == Rect{5, 5, 9, 9});
// A 4 x 3 picture has (3, 2) as its last pixel, so the far corner (5, 5) is cut to (3, 2) and the
// near corner (-5, -5) to (0, 0).
static_assert(Rect{-5, -5, 5, 5}.ClippedTo(Size{4, 3}) == Rect{0, 0, 3, 2});
// Both corners belong to the rectangle: column 9 is still inside, column 10 is the first one out.
static_assert(Rect{0, 0, 9, 9}.Contains(Point{9, 9}) && !Rect{0, 0, 9, 9}.Contains(Point{10, 9}));

TEST(Rect, IntersectedKeepsThePixelsInBoth) {
  const Rect a{0, 0, 9, 9};
  struct Case {
    const char* name;
    // An expected Rect{} means that no pixel is shared. Sharing column 9 still leaves the
    // one-column rectangle {9, 0, 9, 3}, because corners count.
    Rect b, both;
  } cases[] = {
      {"overlapping", {5, 5, 14, 14}, {5, 5, 9, 9}},
      {"inside", {2, 3, 4, 5}, {2, 3, 4, 5}},
      {"around", {-1, -1, 10, 10}, a},
      {"sharing the last column", {9, -3, 20, 3}, {9, 0, 9, 3}},
      {"sharing one corner pixel", {9, 9, 12, 12}, {9, 9, 9, 9}},
      {"beside", {10, 0, 20, 9}, Rect{}},
      {"below", {0, 10, 9, 20}, Rect{}},
      {"across, but beside in y", {-5, 12, 15, 14}, Rect{}},
      {"empty", Rect{}, Rect{}},
      {"empty, inside a's span", {6, 2, 4, 8}, Rect{}},
      {"the widest", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a.Intersected(c.b), c.both);
    // The same pair with its operands swapped: the intersection must not depend on which rectangle
    // is asked.
    EXPECT_EQ(c.b.Intersected(a), c.both);
    // This checks the table's own value, not a computed one: Rect{} must count as empty, and a
    // non-empty expectation must differ from it.
    EXPECT_EQ(c.both.Empty(), c.both == Rect{});
  }
}

TEST(Rect, ClippedToKeepsThePixelsOnThePicture) {
  // The last column is 719 and the last row 399, one less than the size, so a rectangle starting
  // at x = 720 is already wholly off the picture.
  const Size text{720, 400};
  struct Case {
    const char* name;
    Rect r;
    Size size;
    Rect clipped;
  } cases[] = {
      {"on the picture", {10, 20, 30, 40}, text, {10, 20, 30, 40}},
      {"over every edge", {-5, -3, 800, 500}, text, {0, 0, 719, 399}},
      {"over the right edge", {700, 10, 720, 20}, text, {700, 10, 719, 20}},
      {"the last pixel", {719, 399, 719, 399}, text, {719, 399, 719, 399}},
      {"off the right", {720, 0, 800, 10}, text, Rect{}},
      {"above", {0, -10, 10, -1}, text, Rect{}},
      {"the widest", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, text, Rect::Of(text)},
      {"no picture", {0, 0, 10, 10}, Size{0, 0}, Rect{}},
      {"no rows", {0, 0, 10, 10}, Size{640, 0}, Rect{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.r.ClippedTo(c.size), c.clipped);
  }
}

TEST(Rect, ContainsPointsAndRectanglesCornersIncluded) {
  const Rect r{2, 3, 4, 5};
  struct PointCase {
    Point p;
    bool inside;
  } points[] = {
      {{2, 3}, true},  {{4, 5}, true},  {{3, 4}, true},  {{4, 3}, true},
      {{1, 3}, false}, {{5, 5}, false}, {{2, 2}, false}, {{2, 6}, false},
  };
  for (const auto& c : points) {
    EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
  }
  // The default rectangle has to be empty rather than {0, 0, 0, 0}, which would hold the pixel (0,
  // 0).
  EXPECT_FALSE(Rect{}.Contains(Point{0, 0})) << "an empty rectangle holds no pixel";

  struct RectCase {
    const char* name;
    Rect inner;
    bool inside;
  } rects[] = {
      {"itself", r, true},
      {"one pixel in a corner", {4, 5, 4, 5}, true},
      {"a column", {3, 3, 3, 5}, true},
      {"reaching one column right", {2, 3, 5, 5}, false},
      {"reaching one row up", {2, 2, 4, 5}, false},
      {"around it", {0, 0, 9, 9}, false},
      {"beside it", {10, 10, 12, 12}, false},
      {"empty", Rect{}, true},
      {"empty, off it", {20, 20, 10, 10}, true},
  };
  for (const auto& c : rects) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.Contains(c.inner), c.inside);
    // Whatever a rectangle holds is what it keeps of the other.
    if (!c.inner.Empty()) {
      // For example, {2, 3, 5, 5} is cut to {2, 3, 4, 5}, which differs from it, so both sides are
      // false. Empty rectangles stay out of this comparison, since r contains them wherever their
      // corners lie.
      EXPECT_EQ(r.Contains(c.inner), r.Intersected(c.inner) == c.inner);
    }
  }
  EXPECT_TRUE(Rect{}.Contains(Rect{}));
  // With corners included, {0, 0, 0, 0} is one pixel, and an empty rectangle cannot hold it.
  EXPECT_FALSE(Rect{}.Contains(Rect{0, 0, 0, 0}));
}

}  // namespace
