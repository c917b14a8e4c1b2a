#include "kohsim/core/clusters.h"

namespace kohsim {

namespace {

// A test whose squares leave the real's range fails instead of raising.
template <class F>
bool Fits(F f) {
  try {
    return f();
  } catch (const rn::Real6Overflow&) {
    return false;
  }
}

}  // namespace

bool CircleInsideUnitCircle(Real6 x, Real6 y, Real6 r) {
  return Fits([&] {
    const Real6 ax = rn::Abs(x), ay = rn::Abs(y);
    return rn::Sqrt(ax * ax + ay * ay) + rn::Abs(r) <= Real6(1);
  });
}

bool RectangleInsideUnitCircle(Real6 x, Real6 y, Real6 w, Real6 h) {
  return Fits([&] {
    const Real6 cx = rn::Abs(x) + rn::Abs(w) / Real6(2);
    const Real6 cy = rn::Abs(y) + rn::Abs(h) / Real6(2);
    return rn::Sqrt(cx * cx + cy * cy) <= Real6(1);
  });
}

bool ClusterInsideUnitCircle(const ClusterTable& t, int k) {
  if (t.kind[k] == ClusterKind::Circle) {
    return CircleInsideUnitCircle(t.circleX[k], t.circleY[k], t.circleRadius[k]);
  }
  return RectangleInsideUnitCircle(t.rectX[k], t.rectY[k], t.rectWidth[k], t.rectHeight[k]);
}

bool WeightInsideUnitCircle(Real6 wx, Real6 wy) {
  return Fits([&] { return rn::Sqrt(wx * wx + wy * wy) <= Real6(1); });
}

namespace {

bool ValidIndex(int k) { return k >= 1 && k <= kMaxClusters; }

}  // namespace

bool SetRectangle(State& st, int k, Real6 x, Real6 y, Real6 w, Real6 h) {
  st.editedKind = ClusterKind::Rectangle;
  if (!ValidIndex(k) || !RectangleInsideUnitCircle(x, y, w, h)) return false;
  ClusterTable& t = st.clusters;
  t.kind[k] = ClusterKind::Rectangle;
  t.rectX[k] = x;
  t.rectY[k] = y;
  t.rectWidth[k] = w;
  t.rectHeight[k] = h;
  return true;
}

bool SetCircle(State& st, int k, Real6 x, Real6 y, Real6 r) {
  st.editedKind = ClusterKind::Circle;
  if (!ValidIndex(k) || !CircleInsideUnitCircle(x, y, r)) return false;
  ClusterTable& t = st.clusters;
  t.kind[k] = ClusterKind::Circle;
  t.circleX[k] = x;
  t.circleY[k] = y;
  t.circleRadius[k] = r;
  return true;
}

RandomClustersResult RandomClusters(State& st, rn::Random& rng, Real6 d, int maxAttempts) {
  ClusterTable t = st.clusters;  // committed only when every cluster fits
  const int count = t.count;
  if (count < 1 || count > kMaxClusters) return RandomClustersResult::TooLarge;
  ClusterKind lastKind = st.editedKind;
  for (int k = 1; k <= count; ++k) {
    const bool circle = rng.Below(2) == 1;
    t.kind[k] = circle ? ClusterKind::Circle : ClusterKind::Rectangle;
    lastKind = t.kind[k];
    bool fits = false;
    for (int attempt = 0; attempt < maxAttempts && !fits; ++attempt) {
      if (circle) {
        t.circleY[k] = Real6(rng.Real());
        t.circleX[k] = Real6(rng.Real());
        const Real6 r(rng.Real());
        fits = Fits([&] {
          t.circleRadius[k] = r * (d / Real6(2));
          return CircleInsideUnitCircle(t.circleX[k], t.circleY[k], t.circleRadius[k]);
        });
      } else {
        t.rectX[k] = Real6(rng.Real());
        t.rectY[k] = Real6(rng.Real());
        const Real6 rh(rng.Real());
        const Real6 rw(rng.Real());
        fits = Fits([&] {
          t.rectHeight[k] = rh * d;
          t.rectWidth[k] = rw * d;
          return RectangleInsideUnitCircle(t.rectX[k], t.rectY[k], t.rectWidth[k],
                                           t.rectHeight[k]);
        });
      }
    }
    if (!fits) return RandomClustersResult::TooLarge;
  }
  const Real6 p = (Real6(1) / Real6(count)) * Real6(100);
  for (int k = 1; k <= count; ++k) t.probability[k] = p;
  st.clusters = t;
  st.clustersDefined = true;
  st.probabilitiesDefined = true;
  st.weightsDefined = false;
  st.editedKind = lastKind;
  return RandomClustersResult::Drawn;
}

void RandomInitialWeights(State& st, rn::Random& rng, const ClockTime& clock) {
  SeedFromClock(rng, clock);
  NeuronLayer& nl = st.neurons;
  for (int i = 1; i <= nl.count && i <= kMaxNeurons; ++i) {
    do {
      nl.initialWx[i] = nl.wx[i] = Real6(rng.Real());
      nl.initialWy[i] = nl.wy[i] = Real6(rng.Real());
    } while (!WeightInsideUnitCircle(nl.initialWx[i], nl.initialWy[i]));
  }
}

}  // namespace kohsim
