/*
 * Picks a cluster at random, sets the targets and draws a point from its shape. chosenSlot carries
 * the choice to DrawSample, so ChooseCluster runs first.
 */
#include "velt/core/samples.h"

namespace velt {

void ChooseClusterWith(State& st, Real6 r) {
  const ClusterSet& c = st.clusters;
  Network& net = st.net;
  const int n = c.count;
  // cum[3 .. n + 3]
  std::array<Real6, kSlots + 2> cum{};
  cum[kFirstOutput] = 0;
  for (int i = kFirstOutput + 1; i <= LastSlot(n); ++i) {
    cum[i] = cum[i - 1] + c.probability[i - 1] / Real6(100);
  }
  // Fixed at 1 so that rounding leaves no gap: the last slot takes the rest and its own
  // probability is not read. With 20 and 30 for the first two of three slots, r = 0.35 falls
  // between 0.2 and 0.5, slot 4.
  cum[LastSlot(n) + 1] = 1;
  for (int i = kFirstOutput; i <= LastSlot(n); ++i) {
    if (cum[i] <= r && r < cum[i + 1]) {
      net.target[i] = 1;
      net.chosenSlot = static_cast<int16_t>(i);
    } else {
      net.target[i] = -1;
    }
  }
}

void ChooseCluster(State& st) { ChooseClusterWith(st, Real6(st.rng.Real())); }

void DrawSampleWith(State& st, Real6 r1, Real6 r2) {
  const ClusterSet& c = st.clusters;
  Network& net = st.net;
  const int k = net.chosenSlot;
  if (c.shape[k] == Shape::Circle) {
    // With r1 uniform, half the points fall within half the radius, a quarter of the area, so
    // samples crowd the centre.
    const Real6 rho = c.circleRadius[k] * r1;
    const Real6 theta = Real6(6.28318530718) * r2;
    net.sampleX = c.circleX[k] + rho * rn::Cos(theta);
    net.sampleY = c.circleY[k] + rho * rn::Sin(theta);
  } else {
    net.sampleX = c.rectX[k] - c.rectWidth[k] / Real6(2) + c.rectWidth[k] * r1;
    net.sampleY = c.rectY[k] - c.rectHeight[k] / Real6(2) + c.rectHeight[k] * r2;
  }
}

void DrawSample(State& st) {
  // Separate statements fix the draw order; call arguments could be evaluated in either order.
  const Real6 r1(st.rng.Real());
  const Real6 r2(st.rng.Real());
  DrawSampleWith(st, r1, r2);
}

}  // namespace velt
