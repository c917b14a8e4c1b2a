/*
 * Finds which circles of a map share a visible border and which meet the sea. A country's
 * circumference starts as free steps in a bitmap, the other circles claim steps from it, highest
 * number first, and the steps left over decide contact with the sea. The adjacency table only
 * gains ones here, so it must be cleared before a new map is examined.
 */
#include "hopmap/core/borders.h"

#include <bit>
#include <stdexcept>

namespace hopmap {

namespace {

const Real6 kPi(3.14159265358979323846);

Real6 ToDegrees(Real6 radians) { return radians * Real6(180) / kPi; }

}  // namespace

size_t ArcBitmap::Byte(int m) {
  if (m < 0 || m >= kArcSteps) throw std::out_of_range("arc step out of range");
  return static_cast<size_t>(m / 8);
}

int ArcBitmap::CountSet() const {
  int n = 0;
  for (uint8_t b : bytes_) n += std::popcount(b);
  return n;
}

int WrapStep(int k) {
  if (k < 0) return k + kArcSteps;
  if (k >= kArcSteps) return k - kArcSteps;
  return k;
}

Real6 DirectionAngle(Real6 dy, Real6 dx) {
  const Real6 zero(0);
  if (dx == zero) return dy > zero ? Real6(90) : Real6(270);
  if (dy == zero) return dx > zero ? Real6(0) : Real6(180);
  const Real6 a = ToDegrees(rn::ArcTan(dy / dx));
  // The arctangent lies between -90 and 90 degrees, so the signs restore the quadrant: dx = -1, dy
  // = 1 gives a = -45 and returns 135.
  if (dx > zero) return dy > zero ? a : a + Real6(360);
  return a + Real6(180);
}

Real6 ArcHalfAngle(Real6 d, Real6 rv, Real6 rh) {
  Real6 ratio = (d * d + rv * rv - rh * rh) / (Real6(2) * d * rv);
  // These exits keep a negative root and a zero divisor out of the formula below. With d = 50, rv
  // = 30, rh = 40 the ratio is 0.6 and the result about 53.13 degrees.
  if (ratio >= Real6(1)) return Real6(0);
  if (ratio <= Real6(-1)) return Real6(180);
  // arccos r = 90 degrees - arctan(r / sqrt(1 - r^2)), over the whole range.
  const Real6 s = rn::Sqrt(Real6(1) - ratio * ratio);
  return Real6(90) - ToDegrees(rn::ArcTan(ratio / s));
}

void ExamineCountry(int v, int n, const CountryTable& t, Real6 x_scale, Real6 y_scale,
                    AdjacencyTable& adj, ArcBitmap& bits) {
  bits.SetAll();
  const Country& cv = t[v];
  const Real6 rv(cv.Radius);
  for (int h = n; h >= 1; --h) {
    if (h == v) continue;
    const Country& ch = t[h];
    const Real6 rh(ch.Radius);
    const Real6 dx = Real6(static_cast<double>(int64_t{ch.X} - cv.X)) * x_scale;
    const Real6 dy = Real6(static_cast<double>(int64_t{cv.Y} - ch.Y)) * y_scale;
    const Real6 d = rn::Sqrt(dx * dx + dy * dy);
    // The strict comparisons also ensure that d and rv are above zero, as ArcHalfAngle divides by
    // both.
    if (rn::Abs(rh - rv) < d && d < rh + rv) {
      const int c = static_cast<int>(rn::Round(DirectionAngle(dy, dx) * Real6(100)));
      const int w = static_cast<int>(rn::Round(ArcHalfAngle(d, rv, rh) * Real6(100)));
      // The arc may cross step 0: c = 100, w = 300 claims 35800 to 35999 and 0 to 400.
      for (int k = c - w; k <= c + w; ++k) {
        const int m = WrapStep(k);
        if (bits.Test(m)) {
          bits.Clear(m);
          if (h < v) {
            adj(v, h) = 1;
            adj(h, v) = 1;
          }
        }
      }
    } else if (rh - rv >= d) {
      bits.ClearAll();
      if (h < v) {
        adj(v, h) = 1;
        adj(h, v) = 1;
      }
    }
  }
  if (bits.CountSet() > kSeaContactSteps) {
    adj(v, 0) = 1;
    adj(0, v) = 1;
  }
}

void FindAllBorders(int n, const CountryTable& t, Real6 x_scale, Real6 y_scale,
                    AdjacencyTable& adj) {
  ArcBitmap bits;
  for (int v = n; v >= 1; --v) ExamineCountry(v, n, t, x_scale, y_scale, adj, bits);
}

}  // namespace hopmap
