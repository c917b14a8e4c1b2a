#include "kohsim/core/clusters.h"

#include "common/numform.h"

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

// The value as a cluster file holds it.
Real6 Stored(Real6 v) { return rn::Real17Value(v); }

// Whether s(a, b, c, d) <= 1 holds for the values as a file holds them. A
// stored value differs from its own by less than 6E-11 of its size (half a
// unit of the 11th digit, and the rounding to a Real6), which moves s, a sum
// of such magnitudes or the length of a vector of them, by less than that
// share of itself: away from 1 the values themselves decide, and only near
// it (where the written digits may tip the test) is s taken again from the
// stored values.
template <class S>
bool AtMostOneAsStored(S s, Real6 a, Real6 b, Real6 c, Real6 d) {
  return Fits([&] {
    const Real6 direct = s(a, b, c, d);
    if (direct < Real6(1 - 1e-9)) return true;
    if (direct > Real6(1 + 1e-9)) return false;
    return s(Stored(a), Stored(b), Stored(c), Stored(d)) <= Real6(1);
  });
}

Real6 CircleReach(Real6 x, Real6 y, Real6 r, Real6) {
  const Real6 ax = rn::Abs(x), ay = rn::Abs(y);
  return rn::Sqrt(ax * ax + ay * ay) + rn::Abs(r);
}

Real6 RectangleReach(Real6 x, Real6 y, Real6 w, Real6 h) {
  const Real6 cx = rn::Abs(x) + rn::Abs(w) / Real6(2);
  const Real6 cy = rn::Abs(y) + rn::Abs(h) / Real6(2);
  return rn::Sqrt(cx * cx + cy * cy);
}

}  // namespace

bool CircleInsideUnitCircle(Real6 x, Real6 y, Real6 r) {
  return AtMostOneAsStored(CircleReach, x, y, r, Real6(0));
}

bool RectangleInsideUnitCircle(Real6 x, Real6 y, Real6 w, Real6 h) {
  return AtMostOneAsStored(RectangleReach, x, y, w, h);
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
