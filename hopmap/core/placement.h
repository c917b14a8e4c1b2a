// Placing the countries of a new map at random: the three draws of an
// attempt (radius, x, y), the rules that decide whether the circle may stay,
// and the way out when the map has no room left for a country.
//
// Usage (one country i, 1 to N, in number order):
//   hopmap::CountryPlacement place(i, st.countries, geometry);
//   while (!place.Attempt(rng)) { ...poll the keyboard, stop on Esc... }
#pragma once

#include <cstdint>

#include "common/random.h"
#include "common/real6.h"
#include "hopmap/core/tables.h"

namespace hopmap {

// The screen the map is drawn on: its largest coordinates and the factors
// applied to horizontal and vertical pixel distances.
struct MapGeometry {
  int maxX = 639;
  int maxY = 479;
  Real6 xScale = 1;
  Real6 yScale = 1;
};

// The letter of country i: 'A' to 'Z' for 1 to 26, 'a' to 'x' for 27 to 50.
uint8_t LabelOf(int i);

// The range (exclusive) of the random part of a centre coordinate on an axis
// whose largest coordinate is max_coord: max_coord - 2 * radius - 100. On a
// screen too small for that (a 200-line mode with radii above 49), the range
// in which the disc as drawn (radius * scale high) still fits the map area,
// max_coord - 100 - 2 * round(radius * scale), and 0 when even that is
// negative.
uint32_t CentreRange(int max_coord, int radius, Real6 scale);

// One attempt for country i: Radius := 50 + a draw below 20 for i up to 20,
// else 15 + a draw below 35; X := a draw below CentreRange(maxX) plus
// round(Radius * xScale); Y likewise with maxY and yScale.
void DrawAttempt(int i, Country& c, rn::Random& rng, const MapGeometry& g);

// How well the circle just drawn for country i fits among countries 1 to
// i - 1 (centre distances in whole pixels: dx = round((Xi - Xj) * xScale),
// dy = round((Yi - Yj) * yScale), D = dx^2 + dy^2).
struct PlacementFit {
  // The smallest D - (Radius of i + 10)^2 over the earlier countries (the
  // circle may stay only when it is above 0); very large for country 1.
  int64_t clearance = 0;
  // Countries 2 to 5: whether some earlier disc is touched or overlapped,
  // D <= (Ri + Rj)^2. Always true for the others.
  bool touches = true;
};
PlacementFit FitOf(int i, const CountryTable& t, Real6 x_scale, Real6 y_scale);

// Whether the circle of country i may stay: every earlier centre more than
// Radius + 10 away, and for countries 2 to 5 an earlier disc touched.
bool PlacementAccepted(int i, const CountryTable& t, Real6 x_scale, Real6 y_scale);

// Rejected attempts in a row after which a country takes the best of them.
inline constexpr int kMaxAttempts = 10000;

// The attempts for one country. A crowded map can leave no place that the
// rules accept; after kMaxAttempts rejected attempts the country is put where
// the best of them put it (an earlier disc touched if any attempt touched
// one, then the largest clearance), so that the placement always ends.
class CountryPlacement {
 public:
  // Country i (1 to 50): Colour := 0, Label := LabelOf(i).
  CountryPlacement(int i, CountryTable& t, const MapGeometry& g);

  // One attempt. True when country i may stay where it now stands: the
  // attempt was accepted, or it was the last one allowed and the best
  // attempt has been put back.
  bool Attempt(rn::Random& rng);

  int Attempts() const { return attempts_; }
  bool GaveUp() const { return gave_up_; }

 private:
  int i_;
  CountryTable& t_;
  MapGeometry g_;
  int attempts_ = 0;
  bool gave_up_ = false;
  bool have_best_ = false;
  Country best_{};
  PlacementFit best_fit_{};
};

}  // namespace hopmap
