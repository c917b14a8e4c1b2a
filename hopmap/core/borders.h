// Border finding: which regions of a freshly placed map share a border,
// found on the circles themselves at a hundredth of a degree of each
// country's circumference. Countries are drawn in number order, a higher
// number over a lower one, and the method follows that order, so that only
// borders that show on the drawn map count.
//
// Usage (the screen shows progress between countries and may stop early):
//   hopmap::ArcBitmap bits;
//   for (int v = n; v >= 1; --v)
//     hopmap::ExamineCountry(v, n, st.countries, st.xScale, st.yScale, st.adjacency, bits);
// or FindAllBorders for the whole map at once.
#pragma once

#include <array>
#include <cstdint>

#include "common/real6.h"
#include "hopmap/core/tables.h"

namespace hopmap {

inline constexpr int kArcSteps = 36000;     // hundredths of a degree in a circle
inline constexpr int kSeaContactSteps = 500;  // more free steps than this touch the sea

// One bit for each hundredth of a degree of the circumference of the country
// under examination (bit m: the angle m / 100 degrees, counter-clockwise from
// the direction to the right, y pointing up); 1 marks a point that no other
// country has claimed yet. 4500 bytes, bit m being bit m mod 8 (least
// significant first) of byte m div 8.
class ArcBitmap {
 public:
  void SetAll() { bytes_.fill(0xFF); }
  void ClearAll() { bytes_.fill(0); }
  bool Test(int m) const { return (bytes_[Byte(m)] >> (m % 8)) & 1; }
  void Clear(int m) { bytes_[Byte(m)] = static_cast<uint8_t>(bytes_[Byte(m)] & ~(1u << (m % 8))); }
  int CountSet() const;
  const std::array<uint8_t, kArcSteps / 8>& Bytes() const { return bytes_; }

 private:
  static size_t Byte(int m);
  std::array<uint8_t, kArcSteps / 8> bytes_{};
};

// The bit of position k of an arc that may run past either end of the
// circle: k, k + 36000 below 0, k - 36000 from 36000 on (k within
// -36000 to 71999).
int WrapStep(int k);

// The direction of the vector (dx, dy) in degrees, 0 to below 360, dx to
// the right and dy up; dx = 0 gives 90 for dy > 0, else 270.
Real6 DirectionAngle(Real6 dy, Real6 dx);

// For two circles of radii rv and rh whose centres are d apart and which
// cross in two points: the angle in degrees (0 to 180) at the first centre
// between the direction to the second centre and either crossing point,
// arccos((d^2 + rv^2 - rh^2) / (2 d rv)). A ratio that rounding has pushed
// just past -1 or 1 is taken as -1 or 1.
Real6 ArcHalfAngle(Real6 d, Real6 rv, Real6 rh);

// Examines country v of a map of n countries: sets all bits, lets every
// other country h (n down to 1) claim the part of v's circumference that
// lies inside it, marking v and h as neighbours when h is numbered below v
// and claims at least one free bit (or holds all of v inside it), and marks
// v as touching the sea when more than 500 bits stay free. Writes only ones
// into adj, always in both directions.
void ExamineCountry(int v, int n, const CountryTable& t, Real6 x_scale, Real6 y_scale,
                    AdjacencyTable& adj, ArcBitmap& bits);

// Every country, n down to 1.
void FindAllBorders(int n, const CountryTable& t, Real6 x_scale, Real6 y_scale,
                    AdjacencyTable& adj);

}  // namespace hopmap
