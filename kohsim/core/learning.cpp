/*
 * Carries out one presentation of a competitive layer: a cluster and a point in it are drawn,
 * activations computed, weights moved by one of four rules, and biases corrected once every n
 * presentations. The steps hand their results on through State, so their order counts: the point
 * needs chosenCluster, the activations need the point, and the rules find their winner from the
 * activations. Neuron, cluster and history tables are used from index 1.
 */
#include "kohsim/core/learning.h"

#include <algorithm>
#include <numbers>

namespace kohsim {

namespace {

void CountWin(int16_t& c) {
  if (c < kMaxPresentations) ++c;  // never wraps, even without the resets
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

Real6 DrawR(rn::Random& rng) {
  // Below(999) gives 0 to 998, so r runs from 0.001 to 0.999 and never meets the outer bounds 0
  // and 1 in ChooseCluster.
  return Real6(static_cast<double>(rng.Below(999) + 1)) / Real6(1000);
}

void ChooseCluster(State& st, Real6 r) {
  const ClusterTable& ct = st.clusters;
  const int count = ct.count;
  // Index 0 is unused and count + 1 is written, hence two more than kMaxClusters.
  std::array<Real6, kMaxClusters + 2> cum{};
  cum[1] = Real6(0);
  for (int p = 2; p <= count; ++p) cum[p] = cum[p - 1] + ct.probability[p - 1] / Real6(100);
  // The last cluster takes the remainder and its own percentage is not read: three shares of 33.3
  // give bounds 0, 0.333, 0.666, 1, leaving no gap at the top.
  cum[count + 1] = Real6(1);
  bool found = false;
  for (int p = 1; p <= count; ++p) {
    // Strict at both ends: with two clusters of 50, r = 0.5 matches neither and the earlier choice
    // stands.
    if (cum[p] < r && r < cum[p + 1]) {
      st.training.chosenCluster = static_cast<int16_t>(p);
      found = true;
    }
  }
  if (found || InRange(st.training.chosenCluster, 1, count)) return;
  // A boundary draw with no earlier cluster to fall back on.
  for (int p = 1; p <= count; ++p) {
    // The first comparison passes over clusters of probability 0, whose interval is empty.
    if (cum[p] < cum[p + 1] && (r == cum[p] || r == cum[p + 1])) {
      st.training.chosenCluster = static_cast<int16_t>(p);
      return;
    }
  }
  st.training.chosenCluster = 1;
}

void PickCluster(State& st, rn::Random& rng, const ClockTime& clock) {
  // PickInputPoint goes on with the same generator, so this seed governs the point as well as the
  // cluster.
  SeedFromClock(rng, clock);
  ChooseCluster(st, DrawR(rng));
}

void PickInputPoint(State& st, rn::Random& rng) {
  const Real6 r1 = DrawR(rng);
  const Real6 r2 = DrawR(rng);
  const ClusterTable& ct = st.clusters;
  const int c = st.training.chosenCluster;
  if (ct.kind[c] == ClusterKind::Circle) {
    // The distance is proportional to r1, so points lie denser near the centre: about half fall
    // within half the radius.
    const Real6 rho = ct.circleRadius[c] * r1;
    const Real6 theta = Real6(2) * Real6(std::numbers::pi) * r2;
    st.training.inputX = rho * rn::Cos(theta) + ct.circleX[c];
    st.training.inputY = rho * rn::Sin(theta) + ct.circleY[c];
  } else {
    // The cluster's x is its centre: for centre 0.2, width 0.4 and r1 = 0.25 the left edge is 0
    // and the point 0.1.
    st.training.inputX = (ct.rectX[c] - ct.rectWidth[c] / Real6(2)) + r1 * ct.rectWidth[c];
    st.training.inputY = (ct.rectY[c] - ct.rectHeight[c] / Real6(2)) + r2 * ct.rectHeight[c];
  }
}

Real6 LiftZ(Real6 a, Real6 b) {
  const Real6 radicand = (Real6(1) - a * a) - b * b;
  return radicand > Real6(0) ? rn::Sqrt(radicand) : Real6(0);
}

// Inside the unit circle this is the dot product of two unit vectors on the hemisphere: 1 when
// weight and input coincide, and smaller the farther apart they are.
Real6 HemisphereActivation(const State& st, Real6 a, Real6 b) {
  const Real6 x = st.training.inputX;
  const Real6 y = st.training.inputY;
  const Real6 s1 = LiftZ(a, b);
  const Real6 s2 = LiftZ(x, y);
  return (x * a + y * b) + s2 * s1;
}

void ComputeActivations(State& st) {
  NeuronLayer& nl = st.neurons;
  for (int i = 1; i <= nl.count; ++i) {
    nl.activation[i] = HemisphereActivation(st, nl.wx[i], nl.wy[i]) + nl.bias[i];
  }
  TrainingState& ts = st.training;
  if (ts.presentations < kMaxPresentations) ++ts.presentations;
  WinnerHistory& h = st.history;
  int pos = ts.presentations;
  if (pos > kHistorySize) {
    for (int k = 2; k <= kHistorySize; ++k) {
      h.winner[k - 1] = h.winner[k];
      h.wx[k - 1] = h.wx[k];
      h.wy[k - 1] = h.wy[k];
    }
    pos = kHistorySize;
  }
  // The rule has not run yet, so this is still the winner of the presentation before, with the
  // weights that one left. A winner out of range is recorded without touching the weights at this
  // position.
  const int w = ts.winner;
  h.winner[pos] = ts.winner;
  if (InRange(w, 1, kMaxNeurons)) {
    h.wx[pos] = nl.wx[w];
    h.wy[pos] = nl.wy[w];
  }
}

Real6 HyperbolicTangent(Real6 v) {
  // Beyond |v| = 40 the quotient is +-1 at the real's precision; saying so
  // keeps e^|v| from leaving the real's range.
  if (v > Real6(40)) return Real6(1);
  if (v < Real6(-40)) return Real6(-1);
  const Real6 ep = rn::Exp(v);
  const Real6 em = rn::Exp(-v);
  return (ep - em) / (ep + em);
}

// A neuron with more than its fair share of wins gets a negative bias and wins less easily
// afterwards. With n = 4, factor 10 and 50 wins in 100 presentations: tanh(10 * (0.25 - 0.5)),
// about -0.99.
void UpdateConscience(State& st) {
  NeuronLayer& nl = st.neurons;
  const int n = nl.count;
  const int pc = st.training.presentations;
  if (n < 1 || pc < 1) return;  // both are at least 1 whenever a run calls it
  const Real6 c(static_cast<double>(st.training.conscienceFactor));
  const Real6 fair = Real6(1) / Real6(n);
  for (int i = 1; i <= n; ++i) {
    nl.bias[i] = HyperbolicTangent(c * (fair - Real6(nl.winCount[i]) / Real6(pc)));
  }
}

int16_t FindWinner(const State& st) {
  const NeuronLayer& nl = st.neurons;
  int16_t w = 1;
  Real6 best = nl.activation[1];
  for (int i = 2; i <= nl.count; ++i) {
    if (nl.activation[i] > best) {
      w = static_cast<int16_t>(i);
      best = nl.activation[i];
    }
  }
  return w;
}

Real6 SimpleStepRate(int t) {
  // Holding t at 200 stops the fall at 0.02; at t = 100 the rate is 0.7 - 0.35 + 0.02 = 0.37.
  const int m = std::min(t, 200);
  return (Real6(0.7) - (Real6(m) * Real6(0.7)) / Real6(200)) + Real6(0.02);
}

Real6 ConvexBeta(int t) {
  if (t <= 200) return (Real6(t) * Real6(0.9)) / Real6(200) + Real6(0.1);
  return Real6(1);
}

Real6 ConvexLearningRate(int t) {
  // At 20000 the exponent is -80, too small a term to change 0.02, so the constant continues the
  // curve without a jump.
  if (t < 20000) return rn::Exp(Real6(t) * Real6(-0.004)) * Real6(0.7) + Real6(0.02);
  return Real6(0.02);
}

Real6 KohonenRadius(int t, Real6 minDistance) {
  if (t < 400) return rn::Exp(Real6(t) * Real6(-0.2)) * (Real6(2) - minDistance) + minDistance;
  return minDistance;
}

Real6 KohonenLearningRate(int t) {
  return rn::Exp(Real6(t) * Real6(-0.0008)) * Real6(0.09) + Real6(0.01);
}

Real6 ArtLearningRate(int t) { return KohonenLearningRate(t); }

Real6 ArtVigilance(Real6 minRadius) {
  try {
    // Unit vectors a distance R apart have dot product 1 - R^2 / 2, which turns the radius into an
    // activation threshold: 0.2 gives 0.98.
    return Real6(1) - (minRadius * minRadius) / Real6(2);
  } catch (const rn::Real6Overflow&) {
    return Real6(-Real6::kMax);
  }
}

void TrainSimple(State& st) {
  NeuronLayer& nl = st.neurons;
  TrainingState& ts = st.training;
  const int w = ts.winner = FindWinner(st);
  CountWin(nl.winCount[w]);
  ts.stepRate = SimpleStepRate(ts.t);
  nl.wx[w] = ts.stepRate * (ts.inputX - nl.wx[w]) + nl.wx[w];
  nl.wy[w] = ts.stepRate * (ts.inputY - nl.wy[w]) + nl.wy[w];
}

void TrainConvex(State& st) {
  NeuronLayer& nl = st.neurons;
  TrainingState& ts = st.training;
  const int w = ts.winner = FindWinner(st);
  CountWin(nl.winCount[w]);
  ts.stepRate = ConvexBeta(ts.t);
  const Real6 beta = ts.stepRate;
  // The target slides from near the fixed point to the input itself: at t = 0 beta is 0.1 and c
  // about 0.52, from t = 200 on c is 0.
  const Real6 c = (Real6(1) - beta) * Real6(kConvexPoint);
  const Real6 tx = beta * ts.inputX + c;
  const Real6 ty = beta * ts.inputY + c;
  ts.learningRate = ConvexLearningRate(ts.t);
  nl.wx[w] = nl.wx[w] + (tx - nl.wx[w]) * ts.learningRate;
  nl.wy[w] = nl.wy[w] + (ty - nl.wy[w]) * ts.learningRate;
}

void TrainKohonen(State& st) {
  NeuronLayer& nl = st.neurons;
  TrainingState& ts = st.training;
  const int n = nl.count;
  for (int i = 1; i <= n; ++i) nl.wz[i] = LiftZ(nl.wx[i], nl.wy[i]);
  const int w = ts.winner = FindWinner(st);
  // Copied because the loop also moves the winner; later neurons must be measured from where it
  // stood before.
  const Real6 wx0 = nl.wx[w], wy0 = nl.wy[w], wz0 = nl.wz[w];
  ts.radius = KohonenRadius(ts.t, ts.minDistance);
  ts.learningRate = KohonenLearningRate(ts.t);
  for (int i = 1; i <= n; ++i) {
    const Real6 dx = wx0 - nl.wx[i], dy = wy0 - nl.wy[i], dz = wz0 - nl.wz[i];
    const Real6 d = rn::Sqrt((dx * dx + dy * dy) + dz * dz);
    if (d <= ts.radius) {
      nl.wx[i] = nl.wx[i] + (ts.inputX - nl.wx[i]) * ts.learningRate;
      nl.wy[i] = nl.wy[i] + (ts.inputY - nl.wy[i]) * ts.learningRate;
      // Every neuron moved counts a win, so the shares in UpdateConscience can add up to more than
      // 1.
      CountWin(nl.winCount[i]);
    }
  }
}

void TrainArt(State& st) {
  NeuronLayer& nl = st.neurons;
  TrainingState& ts = st.training;
  const int n = nl.count;
  const Real6 rho = ArtVigilance(ts.minRadius);
  int w = ts.winner = FindWinner(st);
  for (int i = 1; i <= n; ++i) nl.recent[i] = 0;
  // When even the best activation, bias included, is below the threshold, the least used neuron is
  // taken over: it jumps onto the input and its usage and wins restart from 0.
  if (rho > nl.activation[w]) {
    w = 1;
    Real6 least = nl.usage[1];
    for (int i = 2; i <= n; ++i) {
      if (nl.usage[i] < least) {
        w = i;
        least = nl.usage[i];
      }
    }
    nl.usage[w] = Real6(0);
    nl.wx[w] = ts.inputX;
    nl.wy[w] = ts.inputY;
    nl.winCount[w] = 0;
    ts.winner = static_cast<int16_t>(w);
  } else {
    ts.learningRate = ArtLearningRate(ts.t);
    nl.wx[w] = nl.wx[w] + (ts.inputX - nl.wx[w]) * ts.learningRate;
    nl.wy[w] = nl.wy[w] + (ts.inputY - nl.wy[w]) * ts.learningRate;
  }
  nl.recent[w] = 1;
  for (int i = 1; i <= n; ++i) {
    // Usage fades by 3% per presentation and the winner gains 0.1, so a constant winner tends to
    // 0.1 / 0.03, about 3.3.
    nl.usage[i] = Real6(0.97) * nl.usage[i] + Real6(0.1) * Real6(nl.recent[i]);
  }
  CountWin(nl.winCount[w]);
}

void TrainIteration(State& st) {
  switch (st.trainingKind) {
    case TrainingKind::Simples: TrainSimple(st); break;
    case TrainingKind::Convexa: TrainConvex(st); break;
    case TrainingKind::Kohonen: TrainKohonen(st); break;
    case TrainingKind::ART: TrainArt(st); break;
  }
  if (st.training.t < kMaxPresentations) ++st.training.t;
}

PresentResult Present(State& st, rn::Random& rng, const ClockTime& clock) {
  if (!InRange(st.neurons.count, 1, kMaxNeurons) || !InRange(st.clusters.count, 1, kMaxClusters)) {
    return PresentResult::NotReady;
  }
  // Tested before anything is drawn, so neither the state nor the generator changes at the limit.
  if (st.training.presentations >= kMaxPresentations || st.training.t >= kMaxPresentations) {
    return PresentResult::AtLimit;
  }
  PickCluster(st, rng, clock);
  PickInputPoint(st, rng);
  ComputeActivations(st);
  TrainIteration(st);
  // Runs after the rule so that the newest win is included; with n = 5 the biases change at
  // presentations 5, 10, 15.
  if (st.training.presentations % st.neurons.count == 0) UpdateConscience(st);
  return PresentResult::Presented;
}

}  // namespace kohsim
