/*
 * Places countries as random circles, one at a time, each tested only against those with lower
 * numbers, which must already be in the table. An attempt overwrites the country's own entry and
 * measures its fit; failing draws are ranked, so that the best one can be put back when the
 * attempts run out.
 */
#include "hopmap/core/placement.h"

#include <algorithm>
#include <limits>

namespace hopmap {

// 1 to 26 give A to Z (65 to 90); 27 jumps to 97, a.
uint8_t LabelOf(int i) { return static_cast<uint8_t>(i <= 26 ? 64 + i : 70 + i); }

uint32_t CentreRange(int max_coord, int radius, Real6 scale) {
  const int64_t range = int64_t{max_coord} - 2 * int64_t{radius} - 100;
  // A negative range would turn into a huge unsigned number, so the radius as drawn is tried next:
  // max_coord 200, radius 60, scale 0.5 gives -20, then 40.
  if (range >= 0) return static_cast<uint32_t>(range);
  const int64_t drawn = int64_t{max_coord} - 100 - 2 * rn::Round(Real6(radius) * scale);
  return static_cast<uint32_t>(std::max<int64_t>(drawn, 0));
}

void DrawAttempt(int i, Country& c, rn::Random& rng, const MapGeometry& g) {
  if (i >= 1 && i <= 20) {
    c.Radius = static_cast<uint8_t>(50 + rng.Below(20));
  } else {
    c.Radius = static_cast<uint8_t>(15 + rng.Below(35));
  }
  c.X = static_cast<int32_t>(rng.Below(CentreRange(g.maxX, c.Radius, g.xScale)) +
                             rn::Round(Real6(c.Radius) * g.xScale));
  c.Y = static_cast<int32_t>(rng.Below(CentreRange(g.maxY, c.Radius, g.yScale)) +
                             rn::Round(Real6(c.Radius) * g.yScale));
}

PlacementFit FitOf(int i, const CountryTable& t, Real6 x_scale, Real6 y_scale) {
  PlacementFit fit;
  fit.clearance = std::numeric_limits<int64_t>::max();
  fit.touches = !(i >= 2 && i <= 5);
  const Country& ci = t[i];
  const int64_t keep_off = (int64_t{ci.Radius} + 10) * (int64_t{ci.Radius} + 10);
  for (int j = 1; j < i; ++j) {
    const Country& cj = t[j];
    const int64_t dx = rn::Round(Real6(static_cast<double>(int64_t{ci.X} - cj.X)) * x_scale);
    const int64_t dy = rn::Round(Real6(static_cast<double>(int64_t{ci.Y} - cj.Y)) * y_scale);
    const int64_t d = dx * dx + dy * dy;
    // Both terms are squares. Radius 20 gives keep_off 900, so a centre 31 away leaves 961 - 900 =
    // 61. Country 1 has nothing to compare with and always fits.
    fit.clearance = std::min(fit.clearance, d - keep_off);
    const int64_t reach = int64_t{ci.Radius} + cj.Radius;
    if (d <= reach * reach) fit.touches = true;
  }
  return fit;
}

bool PlacementAccepted(int i, const CountryTable& t, Real6 x_scale, Real6 y_scale) {
  const PlacementFit fit = FitOf(i, t, x_scale, y_scale);
  return fit.clearance > 0 && fit.touches;
}

CountryPlacement::CountryPlacement(int i, CountryTable& t, const MapGeometry& g)
    : i_(i), t_(t), g_(g) {
  Country& c = t_[i_];
  c.Colour = 0;
  c.Label = LabelOf(i_);
}

bool CountryPlacement::Attempt(rn::Random& rng) {
  Country& c = t_[i_];
  DrawAttempt(i_, c, rng, g_);
  ++attempts_;
  const PlacementFit fit = FitOf(i_, t_, g_.xScale, g_.yScale);
  if (fit.clearance > 0 && fit.touches) return true;
  // Touching outranks clearance: a touching draw at -50 replaces a detached one at 400. Equal fits
  // keep the earlier draw.
  const bool better = !have_best_ || (fit.touches && !best_fit_.touches) ||
                      (fit.touches == best_fit_.touches && fit.clearance > best_fit_.clearance);
  if (better) {
    have_best_ = true;
    best_ = c;
    best_fit_ = fit;
  }
  if (attempts_ < kMaxAttempts) return false;
  // The table still holds the last draw, so the best is copied back, even though it fails the
  // placement rule; true here means finished, not fitted.
  c = best_;
  gave_up_ = true;
  return true;
}

}  // namespace hopmap
