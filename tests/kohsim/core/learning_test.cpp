/*
 * Exercises the training step from its rate schedules up to whole presentations. Most tests build
 * a small State, set an input, call ComputeActivations and then a training rule; that order
 * matters because the rules choose the winner from activations stored in the State. Present chains
 * the same work: it seeds from the clock, picks a cluster and a point, computes activations,
 * trains, and refreshes the conscience biases at multiples of the neuron count. Since the clock
 * time is passed in, runs can be repeated exactly.
 */
#include "kohsim/core/learning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace kohsim {
namespace {

// Reference values are computed in double, so they need some slack for Real6 rounding. Values that
// must be copied or left untouched are compared exactly instead.
constexpr double kTol = 1e-10;

// n neurons at the given initial (and current) weights; one rectangle
// cluster covering [0.2, 0.4] x [0.2, 0.4] at 100 percent.
State MakeState(std::vector<std::pair<double, double>> weights) {
  State st;
  st.clusters.count = 1;
  st.clusters.kind[1] = ClusterKind::Rectangle;
  st.clusters.rectX[1] = Real6(0.3);
  st.clusters.rectY[1] = Real6(0.3);
  st.clusters.rectWidth[1] = Real6(0.2);
  st.clusters.rectHeight[1] = Real6(0.2);
  st.clusters.probability[1] = Real6(100);
  st.clustersDefined = st.probabilitiesDefined = st.weightsDefined = true;
  st.neurons.count = static_cast<int16_t>(weights.size());
  // Neurons are numbered from 1, so weights[0] becomes neuron 1. An empty list gives a count of 0,
  // which the not-ready test relies on.
  for (size_t i = 0; i < weights.size(); ++i) {
    st.neurons.initialWx[i + 1] = st.neurons.wx[i + 1] = Real6(weights[i].first);
    st.neurons.initialWy[i + 1] = st.neurons.wy[i + 1] = Real6(weights[i].second);
  }
  return st;
}

// Bypasses the random sampling. Activations are not refreshed here, so ComputeActivations has to
// follow before a rule is run.
void SetInput(State& st, double x, double y) {
  st.training.inputX = Real6(x);
  st.training.inputY = Real6(y);
}

double D(Real6 v) { return v.Value(); }

// Over the first 200 steps the simple rate falls linearly from 0.72 to 0.02 while beta rises from
// 0.1 to 1; halfway, at t = 100, they are 0.37 and 0.55. After that both stay constant. The other
// two rates decay exponentially towards floors of 0.02 and 0.01. The rows from 19999 on check that
// very small exponentials do no harm up to the largest int16_t.
TEST(KohsimRates, StepRatesAndRadiiAtT0_100_200) {
  struct Case { int t; double simple, beta, convexLr, kohonenLr; };
  const Case cases[] = {
      {0, 0.72, 0.1, 0.72, 0.1},
      {100, 0.37, 0.55, 0.7 * std::exp(-0.4) + 0.02, 0.09 * std::exp(-0.08) + 0.01},
      {200, 0.02, 1.0, 0.7 * std::exp(-0.8) + 0.02, 0.09 * std::exp(-0.16) + 0.01},
      {201, 0.02, 1.0, 0.7 * std::exp(-0.804) + 0.02, 0.09 * std::exp(-0.1608) + 0.01},
      {19999, 0.02, 1.0, 0.7 * std::exp(-79.996) + 0.02, 0.09 * std::exp(-15.9992) + 0.01},
      {20000, 0.02, 1.0, 0.02, 0.09 * std::exp(-16.0) + 0.01},
      {32767, 0.02, 1.0, 0.02, 0.09 * std::exp(-26.2136) + 0.01},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(D(SimpleStepRate(c.t)), c.simple, kTol) << c.t;
    EXPECT_NEAR(D(ConvexBeta(c.t)), c.beta, kTol) << c.t;
    EXPECT_NEAR(D(ConvexLearningRate(c.t)), c.convexLr, kTol) << c.t;
    EXPECT_NEAR(D(KohonenLearningRate(c.t)), c.kohonenLr, kTol) << c.t;
    EXPECT_EQ(ArtLearningRate(c.t), KohonenLearningRate(c.t)) << c.t;
  }
}

// The radius starts at 2, the largest distance between two points of a unit sphere, and shrinks to
// minDistance as e^(-0.2 t) * (2 - minDistance) + minDistance. With minDistance 0.05 the factor is
// 1.95. From t = 400 on the result is minDistance itself.
TEST(KohsimRates, KohonenRadius) {
  struct Case { int t; double minDistance, radius; };
  const Case cases[] = {
      {0, 0.05, 2.0},
      {1, 0.05, std::exp(-0.2) * 1.95 + 0.05},
      {10, 0.05, std::exp(-2.0) * 1.95 + 0.05},
      {100, 0.05, std::exp(-20.0) * 1.95 + 0.05},
      {399, 0.05, std::exp(-79.8) * 1.95 + 0.05},
      {400, 0.05, 0.05},
      {1000, 0.3, 0.3},
      {0, 0.3, 2.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(D(KohonenRadius(c.t, Real6(c.minDistance))), c.radius, kTol) << c.t;
  }
  EXPECT_EQ(KohonenRadius(400, Real6(0.05)), Real6(0.05));
}

// The vigilance is 1 - r^2 / 2, the cosine between two unit vectors whose end points lie r apart.
// For r = 0.08 that is 1 - 0.0032 = 0.9968, and for r = 2, opposite points, it is -1.
TEST(KohsimRates, ArtVigilance) {
  EXPECT_NEAR(D(ArtVigilance(Real6(0.08))), 0.9968, kTol);
  EXPECT_EQ(ArtVigilance(Real6(0)), Real6(1));
  EXPECT_NEAR(D(ArtVigilance(Real6(2))), -1.0, kTol);
  // A square beyond the real's range: every activation matches.
  EXPECT_EQ(ArtVigilance(Real6(1e30)), Real6(-Real6::kMax));
}

// Neuron 1 starts at the origin, so after one step its weight is simply the input times the rate:
// 0.5 * 0.72 = 0.36 at t = 0. The loser must stay exactly where it was and gain no win.
TEST(KohsimRules, SimpleMovesTheWinnerByTheStepRate) {
  for (auto [t, rate] : {std::pair{0, 0.72}, {100, 0.37}, {200, 0.02}, {500, 0.02}}) {
    State st = MakeState({{0.0, 0.0}, {-0.5, -0.5}});
    st.training.t = static_cast<int16_t>(t);
    SetInput(st, 0.5, 0.25);
    ComputeActivations(st);
    TrainSimple(st);
    EXPECT_EQ(st.training.winner, 1);
    EXPECT_NEAR(D(st.neurons.wx[1]), 0.5 * rate, kTol) << t;
    EXPECT_NEAR(D(st.neurons.wy[1]), 0.25 * rate, kTol) << t;
    EXPECT_EQ(st.neurons.wx[2], Real6(-0.5));
    EXPECT_EQ(st.neurons.winCount[1], 1);
    EXPECT_EQ(st.neurons.winCount[2], 0);
    EXPECT_NEAR(D(st.training.stepRate), rate, kTol);
  }
}

// The winner moves towards beta * input + (1 - beta) * 0.57735 in each coordinate. At t = 100 beta
// is 0.55, so the x target is 0.22 + 0.2598 = 0.4798, and with a rate of 0.4892 the weight becomes
// about 0.2347. From t = 200 on beta is 1 and the fixed point drops out.
TEST(KohsimRules, ConvexaTargetsTheInputBlendedWithTheFixedPoint) {
  const double x = 0.4, y = 0.2;
  for (int t : {0, 100, 200, 300}) {
    State st = MakeState({{0.0, 0.0}});
    st.training.t = static_cast<int16_t>(t);
    SetInput(st, x, y);
    ComputeActivations(st);
    TrainConvex(st);
    const double beta = t <= 200 ? t * 0.9 / 200 + 0.1 : 1.0;
    const double lr = 0.7 * std::exp(-0.004 * t) + 0.02;
    const double c = (1 - beta) * 0.57735;
    // For this rule stepRate holds beta, while the fraction of the way actually moved is in
    // learningRate.
    EXPECT_NEAR(D(st.training.stepRate), beta, kTol) << t;
    EXPECT_NEAR(D(st.training.learningRate), lr, kTol) << t;
    EXPECT_NEAR(D(st.neurons.wx[1]), (beta * x + c) * lr, 1e-9) << t;
    EXPECT_NEAR(D(st.neurons.wy[1]), (beta * y + c) * lr, 1e-9) << t;
  }
  // At t = 0 the target is (0.1 x + 0.519615, 0.1 y + 0.519615), rate 0.72.
  State st = MakeState({{0.0, 0.0}});
  SetInput(st, x, y);
  ComputeActivations(st);
  TrainConvex(st);
  EXPECT_NEAR(D(st.neurons.wx[1]), (0.04 + 0.519615) * 0.72, 1e-9);
  EXPECT_NEAR(D(st.neurons.wy[1]), (0.02 + 0.519615) * 0.72, 1e-9);
}

// A radius of 2 reaches every point of the hemisphere, so all three neurons take a tenth of the
// way to the input. Neuron 3, for example, goes from -0.6 to -0.6 + 0.9 * 0.1 = -0.51.
TEST(KohsimRules, KohonenAtT0MovesEveryNeuron) {
  State st = MakeState({{0.1, 0.1}, {0.8, 0.1}, {-0.6, -0.6}});
  st.training.minDistance = Real6(0.05);
  SetInput(st, 0.3, 0.3);
  ComputeActivations(st);
  TrainKohonen(st);
  EXPECT_EQ(st.training.radius, Real6(2));
  const double start[3][2] = {{0.1, 0.1}, {0.8, 0.1}, {-0.6, -0.6}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(D(st.neurons.wx[i]), start[i - 1][0] + (0.3 - start[i - 1][0]) * 0.1, kTol) << i;
    EXPECT_NEAR(D(st.neurons.wy[i]), start[i - 1][1] + (0.3 - start[i - 1][1]) * 0.1, kTol) << i;
    // This rule counts a win for each neuron it moves, not just for the winner.
    EXPECT_EQ(st.neurons.winCount[i], 1) << i;
  }
}

TEST(KohsimRules, KohonenLateMovesOnlyTheNeighboursMeasuredFromTheWinnersOldPlace) {
  // Neuron 2 lies 0.0437 from neuron 1 on the hemisphere; once neuron 1 has
  // moved toward the input it would lie beyond 0.05, so it moves only
  // because distances are taken from the winner's place before its move.
  State st = MakeState({{0.5, 0.5}, {0.535, 0.5}, {0.6, 0.5}});
  st.training.minDistance = Real6(0.05);
  // At t = 400 the radius has shrunk to minDistance, so the 0.05 set above is the neighbourhood in
  // force.
  st.training.t = 400;
  SetInput(st, 0.3, 0.5);
  ComputeActivations(st);
  TrainKohonen(st);
  EXPECT_EQ(st.training.winner, 1);
  EXPECT_EQ(st.training.radius, Real6(0.05));
  const double lr = 0.09 * std::exp(-0.32) + 0.01;
  EXPECT_NEAR(D(st.neurons.wx[1]), 0.5 - 0.2 * lr, kTol);
  EXPECT_NEAR(D(st.neurons.wx[2]), 0.535 - 0.235 * lr, kTol);
  // Neuron 3 is already 0.1 from the winner in the plane, and the lift to the hemisphere can only
  // add to that.
  EXPECT_EQ(st.neurons.wx[3], Real6(0.6));
  EXPECT_EQ(st.neurons.winCount[1], 1);
  EXPECT_EQ(st.neurons.winCount[2], 1);
  EXPECT_EQ(st.neurons.winCount[3], 0);
  // Wz was taken before the moves and is not recomputed after them.
  EXPECT_NEAR(D(st.neurons.wz[1]), std::sqrt(0.5), kTol);
}

// At a mismatch the least used neuron is placed exactly on the input. All usages start at zero and
// ties go to the lower index, which gives 1, 2, 3. By the fourth step neuron 1 has decayed the
// longest, to about 0.094 against 0.097 and 0.1, so it is taken again.
TEST(KohsimRules, ArtRecruitsTheLeastUsedNeuronInTurn) {
  State st = MakeState({{0, 0}, {0, 0}, {0, 0}});
  st.training.minRadius = Real6(0);  // vigilance 1: every step below 1 recruits
  const double inputs[][2] = {{0.3, 0.2}, {0.25, 0.35}, {0.4, 0.1}, {0.2, 0.2}};
  const int expectRecruit[] = {1, 2, 3, 1};
  for (int s = 0; s < 4; ++s) {
    SetInput(st, inputs[s][0], inputs[s][1]);
    ComputeActivations(st);
    TrainArt(st);
    const int w = expectRecruit[s];
    EXPECT_EQ(st.training.winner, w) << s;
    EXPECT_EQ(st.neurons.wx[w], Real6(inputs[s][0])) << s;
    EXPECT_EQ(st.neurons.wy[w], Real6(inputs[s][1])) << s;
    // Recruiting restarts the count at 1. The fourth step shows it, since neuron 1 already had a
    // win and adding to it would give 2. Its usage likewise restarts at 0.1.
    EXPECT_EQ(st.neurons.winCount[w], 1) << s;
    EXPECT_NEAR(D(st.neurons.usage[w]), 0.1, kTol) << s;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(st.neurons.recent[i], i == w ? 1 : 0);
    // The rule is called directly here, so the test advances the counter itself.
    ++st.training.t;
  }
  // Usage decays by 0.97 per step: neuron 2 was recruited two steps before.
  EXPECT_NEAR(D(st.neurons.usage[2]), 0.1 * 0.97 * 0.97, kTol);
  EXPECT_NEAR(D(st.neurons.usage[3]), 0.1 * 0.97, kTol);
}

// When the winner is close enough to the input it moves a tenth of the way at t = 0, from 0.5 to
// 0.501, instead of being placed on the input.
TEST(KohsimRules, ArtMatchMovesTheWinnerAndCountsIt) {
  State st = MakeState({{0.5, 0.5}, {-0.5, 0.2}});
  st.training.minRadius = Real6(0.08);
  SetInput(st, 0.51, 0.5);
  ComputeActivations(st);
  // Below 0.9968 the rule would recruit a neuron, and the checks that follow would be about the
  // wrong branch.
  ASSERT_GE(st.neurons.activation[1], Real6(0.9968));
  TrainArt(st);
  EXPECT_EQ(st.training.winner, 1);
  EXPECT_NEAR(D(st.neurons.wx[1]), 0.5 + 0.01 * 0.1, kTol);
  EXPECT_EQ(st.neurons.wy[1], Real6(0.5));
  EXPECT_EQ(st.neurons.winCount[1], 1);
  EXPECT_NEAR(D(st.neurons.usage[1]), 0.1, kTol);
  EXPECT_EQ(st.neurons.usage[2], Real6(0));
}

// With a single neuron the least used one is also the one that failed to match. It jumps from
// input to input, and its win count stays at 1 because every recruitment restarts it.
TEST(KohsimRules, ArtWithOneNeuronRecruitsItAtEveryMismatch) {
  State st = MakeState({{0, 0}});
  st.training.minRadius = Real6(0.08);
  for (auto [x, y] : {std::pair{0.3, 0.3}, {0.1, 0.4}, {0.4, 0.1}}) {
    SetInput(st, x, y);
    ComputeActivations(st);
    TrainArt(st);
    EXPECT_EQ(st.neurons.wx[1], Real6(x));
    EXPECT_EQ(st.neurons.winCount[1], 1);
  }
}

TEST(KohsimRules, TiesGoToTheLowerIndexInEveryRule) {
  for (TrainingKind kind : {TrainingKind::Simples, TrainingKind::Convexa, TrainingKind::Kohonen,
                            TrainingKind::ART}) {
    State st = MakeState({{-0.4, 0.1}, {0.2, 0.3}, {0.2, 0.3}, {0.2, 0.3}});
    st.trainingKind = kind;
    st.training.minDistance = Real6(0.05);
    // The vigilance is 0.9968, so the exact hit counts as a match. A mismatch would recruit the
    // least used neuron, here neuron 1, and the tie would never be tested.
    st.training.minRadius = Real6(0.08);
    SetInput(st, 0.2, 0.3);
    ComputeActivations(st);
    ASSERT_EQ(st.neurons.activation[2], st.neurons.activation[3]);
    TrainIteration(st);
    EXPECT_EQ(st.training.winner, 2) << static_cast<int>(kind);
    EXPECT_EQ(st.training.t, 1);
  }
  State st = MakeState({{0, 0}, {0, 0}});
  // FindWinner needs nothing but the activations, so they can be set by hand. A difference of
  // 0.00001 is enough to beat the lower index.
  st.neurons.activation[1] = Real6(0.3);
  st.neurons.activation[2] = Real6(0.3);
  EXPECT_EQ(FindWinner(st), 1);
  st.neurons.activation[2] = Real6(0.30001);
  EXPECT_EQ(FindWinner(st), 2);
}

// With factor 1 the bias is tanh(1/n - wins/presentations). Five neurons have a fair share of 0.2:
// no wins in 10 gives tanh(0.2), 4 wins give tanh(-0.2), and 2 wins give 0. The divisor is the
// number of presentations, not the sum of the wins, which is 9 here.
TEST(KohsimConscience, BiasesFavourNeuronsBelowTheirFairShare) {
  State st = MakeState({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
  st.training.presentations = 10;
  const int16_t wins[] = {0, 4, 2, 2, 1};
  for (int i = 1; i <= 5; ++i) st.neurons.winCount[i] = wins[i - 1];
  st.training.conscienceFactor = 1;
  UpdateConscience(st);
  EXPECT_NEAR(D(st.neurons.bias[1]), 0.19737532022, 1e-10);  // tanh(0.2)
  EXPECT_NEAR(D(st.neurons.bias[2]), std::tanh(-0.2), 1e-10);
  EXPECT_NEAR(D(st.neurons.bias[3]), 0.0, 1e-12);
  EXPECT_NEAR(D(st.neurons.bias[5]), std::tanh(0.1), 1e-10);
  // Factor 0 has to overwrite the biases left from the call above; skipping the update would keep
  // them in the activations.
  st.training.conscienceFactor = 0;
  UpdateConscience(st);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(st.neurons.bias[i], Real6(0)) << i;
}

TEST(KohsimConscience, HyperbolicTangentFromTheExponentials) {
  for (double v : {-3.0, -1.0, -0.2, 0.0, 0.2, 1.0, 3.0, 39.0}) {
    EXPECT_NEAR(D(HyperbolicTangent(Real6(v))), std::tanh(v), 1e-11) << v;
  }
  // Far out it is +-1 instead of an overflow of e^|v|.
  for (double v : {40.5, 100.0, 1e30}) {
    EXPECT_EQ(HyperbolicTangent(Real6(v)), Real6(1)) << v;
    EXPECT_EQ(HyperbolicTangent(Real6(-v)), Real6(-1)) << v;
  }
}

// Without the bias the identical neurons would tie and the lower index would win. Adding 0.25 to
// neuron 2 turns the result round.
TEST(KohsimConscience, BiasEntersTheActivation) {
  State st = MakeState({{0.3, 0.3}, {0.3, 0.3}});
  st.neurons.bias[2] = Real6(0.25);
  SetInput(st, 0.3, 0.3);
  ComputeActivations(st);
  EXPECT_NEAR(D(st.neurons.activation[2] - st.neurons.activation[1]), 0.25, kTol);
  TrainSimple(st);
  EXPECT_EQ(st.training.winner, 2);
}

TEST(KohsimConscience, RecomputedEveryNPresentations) {
  // Neuron 1 sits in the cluster and wins every presentation.
  State st = MakeState({{0.3, 0.3}, {-0.9, 0.0}, {0.0, -0.9}});
  st.training.conscienceFactor = 1;
  rn::Random rng;
  StartRun(st);
  NeuronArray<Real6> atThree{};
  for (int p = 1; p <= 6; ++p) {
    // The hundredths change with p, so each presentation reseeds to its own time instead of
    // repeating one point.
    ASSERT_EQ(Present(st, rng, {10, 0, 0, static_cast<unsigned>(p)}), PresentResult::Presented);
    if (p < 3) {
      EXPECT_EQ(st.neurons.bias[2], Real6(0)) << p;
    } else if (p == 3) {
      // Neuron 1 has won 3 of 3, so its term is 1/3 - 1 = -2/3, while the other two have the full
      // 1/3.
      EXPECT_NEAR(D(st.neurons.bias[2]), std::tanh(1.0 / 3), 1e-10);
      EXPECT_NEAR(D(st.neurons.bias[3]), std::tanh(1.0 / 3), 1e-10);
      EXPECT_NEAR(D(st.neurons.bias[1]), std::tanh(1.0 / 3 - 1), 1e-10);
      atThree = st.neurons.bias;
    } else if (p < 6) {
      EXPECT_EQ(st.neurons.bias, atThree) << p;  // kept until the next multiple of n
    } else {
      // From here on the biases have taken part in choosing winners, so the recorded win counts
      // are used instead of assuming who won.
      for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(D(st.neurons.bias[i]), std::tanh(1.0 / 3 - st.neurons.winCount[i] / 6.0),
                    1e-10) << i;
      }
    }
  }
}

// The input and the weight are lifted to the unit hemisphere with z = sqrt(1 - x^2 - y^2), and the
// activation is their dot product. The input (0.3, 0.4) has z^2 = 0.75, so the same point gives 1,
// the origin, lifted to (0, 0, 1), gives sqrt(0.75), and the mirrored point gives 0.5.
TEST(KohsimActivation, HemisphereActivationIsTheCosineOfTheLiftedPoints) {
  State st;
  SetInput(st, 0.3, 0.4);
  EXPECT_NEAR(D(HemisphereActivation(st, Real6(0.3), Real6(0.4))), 1.0, 1e-11);
  EXPECT_NEAR(D(HemisphereActivation(st, Real6(0), Real6(0))), std::sqrt(0.75), 1e-11);
  EXPECT_NEAR(D(HemisphereActivation(st, Real6(-0.3), Real6(-0.4))), -0.25 + 0.75, 1e-11);
}

TEST(KohsimActivation, RadicandBelowZeroOnTheUnitCircleIsClamped) {
  const Real6 a(0.6), b(0.8);
  // Mathematically 0.36 + 0.64 is 1, but rounding leaves the difference just below zero. If this
  // stopped holding, the checks below would no longer reach the clamp.
  ASSERT_LT((Real6(1) - a * a) - b * b, Real6(0));  // the case at Real6 precision
  EXPECT_EQ(LiftZ(a, b), Real6(0));
  EXPECT_EQ(LiftZ(Real6(1), Real6(0)), Real6(0));
  State st = MakeState({{0.6, 0.8}, {0.0, 0.0}});
  SetInput(st, 0.6, 0.8);
  const Real6 act = HemisphereActivation(st, a, b);
  EXPECT_FALSE(std::isnan(D(act)));
  EXPECT_NEAR(D(act), 1.0, 1e-11);
  // Kohonen lifts every weight: no failure for a weight on the circle.
  st.trainingKind = TrainingKind::Kohonen;
  ComputeActivations(st);
  EXPECT_NO_THROW(TrainIteration(st));
  EXPECT_EQ(st.neurons.wz[1], Real6(0));
}

// A presentation first records the winner and weights it finds, then trains. The list therefore
// lags one behind: entry 1 starts with the winner left from before the run. Once ten entries are
// filled, older ones are shifted out.
TEST(KohsimHistory, EntryKHoldsTheWinnerOfPresentationKPlus1) {
  State st = MakeState({{0.2, 0.2}, {0.4, 0.4}, {0.25, 0.38}});
  st.training.winner = 3;  // left from before the run
  rn::Random rng;
  StartRun(st);
  struct Rec { int16_t w; Real6 x, y; };
  std::vector<Rec> after;  // winner and its weights after presentation p
  for (int p = 1; p <= 12; ++p) {
    ASSERT_EQ(Present(st, rng, {9, 30, static_cast<unsigned>(p), 7}), PresentResult::Presented);
    const int w = st.training.winner;
    after.push_back({st.training.winner, st.neurons.wx[w], st.neurons.wy[w]});
    if (p == 1) { EXPECT_EQ(st.history.winner[1], 3); }  // the winner before the run
  }
  EXPECT_EQ(st.training.presentations, 12);
  EXPECT_EQ(HistoryLength(st), 10);
  // The vector counts from 0, so after[k] belongs to presentation k + 1. After 12 presentations
  // entry 10 holds number 11, and the result of number 12 is not in the history yet.
  for (int k = 1; k <= 10; ++k) {
    const Rec& r = after[k];  // presentation k + 1
    EXPECT_EQ(st.history.winner[k], r.w) << k;
    EXPECT_EQ(st.history.wx[k], r.x) << k;
    EXPECT_EQ(st.history.wy[k], r.y) << k;
  }
}

// StartRun resets the presentation count but leaves old entries in place. Code that reads the
// history has to stop at HistoryLength, otherwise it shows winners of the previous run.
TEST(KohsimHistory, ShortRunFillsFromPosition1AndIsNotClearedBetweenRuns) {
  State st = MakeState({{0.2, 0.2}, {0.4, 0.4}});
  rn::Random rng;
  StartRun(st);
  for (int p = 1; p <= 12; ++p) Present(st, rng, {1, 2, 3, static_cast<unsigned>(p)});
  const WinnerHistory before = st.history;
  StartRun(st);
  for (int p = 1; p <= 3; ++p) Present(st, rng, {1, 2, 4, static_cast<unsigned>(p)});
  EXPECT_EQ(HistoryLength(st), 3);
  for (int k = 4; k <= 10; ++k) EXPECT_EQ(st.history.winner[k], before.winner[k]) << k;
}

// Draws are multiples of 0.001 from 0.001 to 0.999. Leaving out both ends keeps a draw off the
// outer boundaries when choosing a cluster and off the edges when placing a point.
TEST(KohsimSampling, DrawRIsNeverZeroOrOne) {
  rn::Random rng;
  std::set<double> seen;
  for (int i = 0; i < 20000; ++i) {
    const Real6 r = DrawR(rng);
    ASSERT_GE(r, Real6(0.001));
    ASSERT_LE(r, Real6(0.999));
    seen.insert(D(r));
  }
  // 20000 draws are about 20 per value, enough for all 999 to turn up.
  EXPECT_EQ(seen.size(), 999u);
}

// The percentages 50, 0 and 50 give the boundaries 0, 0.5, 0.5 and 1. Cluster 2 has an empty
// interval between two equal boundaries, so no draw can fall inside it.
TEST(KohsimSampling, ChooseClusterByCumulativeBoundaries) {
  State st;
  st.clusters.count = 3;
  st.clusters.probability[1] = Real6(50);
  st.clusters.probability[2] = Real6(0);
  st.clusters.probability[3] = Real6(50);
  std::set<int> chosen;
  for (int k = 1; k <= 999; ++k) {
    // The draw 0.5 lies on a boundary and belongs to no interval. It has a test of its own below.
    if (k == 500) continue;
    ChooseCluster(st, Real6(k) / Real6(1000));
    chosen.insert(st.training.chosenCluster);
    EXPECT_EQ(st.training.chosenCluster, k < 500 ? 1 : 3) << k;
  }
  EXPECT_EQ(chosen.count(2), 0u);  // probability 0: never chosen
  // The last boundary is 1 whatever the percentages add up to.
  st.clusters.probability[1] = Real6(30);
  st.clusters.probability[2] = Real6(30);
  st.clusters.probability[3] = Real6(0);
  // The boundaries are 0, 0.3, 0.6 and 1, so 0.95 goes to cluster 3 although its own percentage is
  // 0.
  ChooseCluster(st, Real6(0.95));
  EXPECT_EQ(st.training.chosenCluster, 3);
}

// A draw must lie strictly between two boundaries to select a cluster. One that equals a boundary
// selects nothing, and the cluster chosen last time stays, whether it was the first or the second.
TEST(KohsimSampling, BoundaryDrawKeepsThePreviousCluster) {
  State st;
  st.clusters.count = 2;
  st.clusters.probability[1] = Real6(50);
  st.clusters.probability[2] = Real6(50);
  const Real6 half = Real6(500) / Real6(1000);
  for (int previous : {1, 2}) {
    st.training.chosenCluster = static_cast<int16_t>(previous);
    ChooseCluster(st, half);
    EXPECT_EQ(st.training.chosenCluster, previous);
  }
  // No usable previous cluster (start-up, or the count was lowered since):
  // a cluster that touches the boundary, never 0 or one beyond the count.
  for (int previous : {0, 5}) {
    // Neither 0 nor 5 is a cluster when the count is 2. Clusters 1 and 2 both touch 0.5, and the
    // lower one is taken.
    st.training.chosenCluster = static_cast<int16_t>(previous);
    ChooseCluster(st, half);
    EXPECT_EQ(st.training.chosenCluster, 1) << previous;
  }
  st.clusters.probability[1] = Real6(0);
  st.clusters.probability[2] = Real6(50);  // boundaries 0, 0, 0.5, 1
  st.clusters.count = 3;
  st.clusters.probability[3] = Real6(50);
  // Cluster 1 has no width and ends at 0, so it does not touch 0.5. The fallback has to look for
  // the first cluster that does and must not simply return 1.
  st.training.chosenCluster = 0;
  ChooseCluster(st, half);
  EXPECT_EQ(st.training.chosenCluster, 2);
}

// A single cluster spans 0 to 1, and since draws stay between 0.001 and 0.999 they cannot hit a
// boundary. A hundred different clock times check this.
TEST(KohsimSampling, OneClusterIsAlwaysChosen) {
  State st = MakeState({{0, 0}});
  rn::Random rng;
  for (unsigned h = 0; h < 100; ++h) {
    PickCluster(st, rng, {12, 0, 0, h});
    EXPECT_EQ(st.training.chosenCluster, 1);
  }
}

TEST(KohsimSampling, PointsLieStrictlyInsideTheirCluster) {
  State st;
  st.clusters.count = 2;
  st.clusters.kind[1] = ClusterKind::Circle;
  st.clusters.circleX[1] = Real6(0.5);
  st.clusters.circleY[1] = Real6(0.4);
  st.clusters.circleRadius[1] = Real6(0.2);
  st.clusters.kind[2] = ClusterKind::Rectangle;
  st.clusters.rectX[2] = Real6(0.3);
  st.clusters.rectY[2] = Real6(0.6);
  st.clusters.rectWidth[2] = Real6(0.2);
  st.clusters.rectHeight[2] = Real6(0.1);
  rn::Random rng(12345);
  for (int i = 0; i < 5000; ++i) {
    // Set by hand so that both shapes are sampled equally often without going through PickCluster.
    st.training.chosenCluster = 1;
    PickInputPoint(st, rng);
    const double d = std::hypot(D(st.training.inputX) - 0.5, D(st.training.inputY) - 0.4);
    ASSERT_GE(d, 0.001 * 0.2 - 1e-11);
    ASSERT_LE(d, 0.999 * 0.2 + 1e-11);
    st.training.chosenCluster = 2;
    PickInputPoint(st, rng);
    ASSERT_GT(D(st.training.inputX), 0.2);
    ASSERT_LT(D(st.training.inputX), 0.4);
    ASSERT_GT(D(st.training.inputY), 0.55);
    ASSERT_LT(D(st.training.inputY), 0.65);
  }
}

TEST(KohsimSampling, ReseedingGivesDifferentSeedsOnlyAcrossClockTicks) {
  // The same time of day (two reads within one tick) gives the same seed,
  // cluster and point; another time gives another seed.
  const ClockTime t1{10, 20, 30, 5};
  const ClockTime t1again{10, 20, 30, 5};
  const ClockTime others[] = {{10, 20, 30, 11}, {10, 20, 31, 5}, {10, 21, 30, 5}, {11, 20, 30, 5}};
  State a = MakeState({{0.2, 0.2}});
  State b = a;
  rn::Random ra, rb;
  // PickCluster reseeds from the time, and PickInputPoint goes on drawing from the same generator.
  // Swapping the two would take the point from the old seed.
  PickCluster(a, ra, t1);
  PickInputPoint(a, ra);
  PickCluster(b, rb, t1again);
  PickInputPoint(b, rb);
  EXPECT_EQ(a.training.inputX, b.training.inputX);
  EXPECT_EQ(a.training.inputY, b.training.inputY);
  rn::Random s1;
  SeedFromClock(s1, t1);
  // Each of these times differs from t1 in a single field, so each field must have its own effect
  // on the seed.
  for (const ClockTime& o : others) {
    rn::Random s2;
    SeedFromClock(s2, o);
    EXPECT_NE(s1.Seed(), s2.Seed());
    State c = MakeState({{0.2, 0.2}});
    PickCluster(c, s2, o);
    PickInputPoint(c, s2);
    // Different seeds may still share one coordinate, so it is enough that the points differ in
    // either of them.
    EXPECT_FALSE(c.training.inputX == a.training.inputX && c.training.inputY == a.training.inputY);
  }
  // A whole presentation is repeatable from the same time.
  State p = MakeState({{0.1, 0.1}, {0.35, 0.3}});
  State q = p;
  Present(p, ra, t1);
  Present(q, rb, t1);
  EXPECT_EQ(p.neurons.wx[1], q.neurons.wx[1]);
  EXPECT_EQ(p.neurons.wx[2], q.neurons.wx[2]);
}

// The counters are int16_t, and one step beyond 32767 would turn them negative. Starting at 32766
// leaves room for exactly one presentation, after which Present has to refuse. The Kohonen case is
// included because it can raise several win counts in one step.
TEST(KohsimPresent, StopsAt32767WithoutWrapping) {
  for (TrainingKind kind : {TrainingKind::Simples, TrainingKind::Kohonen}) {
    State st = MakeState({{0.2, 0.2}, {0.35, 0.3}});
    st.trainingKind = kind;
    st.training.minDistance = Real6(0.05);
    st.training.presentations = 32766;
    st.training.t = 32766;
    st.neurons.winCount[1] = 32766;
    st.neurons.winCount[2] = 32766;
    rn::Random rng;
    ASSERT_EQ(Present(st, rng, {1, 1, 1, 1}), PresentResult::Presented);
    EXPECT_EQ(st.training.presentations, 32767);
    EXPECT_EQ(st.training.t, 32767);
    for (int i = 1; i <= 2; ++i) EXPECT_LE(st.neurons.winCount[i], 32767);
    // The refusal must come before any sampling or training, so weights, history and the last
    // input are compared with this copy.
    const State frozen = st;
    for (int again = 0; again < 3; ++again) {
      EXPECT_EQ(Present(st, rng, {1, 1, 2, static_cast<unsigned>(again)}), PresentResult::AtLimit);
    }
    EXPECT_EQ(st.training.presentations, 32767);
    EXPECT_EQ(st.training.t, 32767);
    EXPECT_EQ(st.neurons.wx[1], frozen.neurons.wx[1]);
    EXPECT_EQ(st.neurons.wx[2], frozen.neurons.wx[2]);
    EXPECT_EQ(st.history.winner, frozen.history.winner);
    EXPECT_EQ(st.training.inputX, frozen.training.inputX);
  }
  // The iteration counter alone at its limit stops the run too.
  State st = MakeState({{0.2, 0.2}});
  // Presentations are still at 0 here, so the two counters have to be checked separately.
  st.training.t = 32767;
  rn::Random rng;
  EXPECT_EQ(Present(st, rng, {}), PresentResult::AtLimit);
  EXPECT_EQ(st.training.presentations, 0);
}

// One state goes through Present and its twin through the separate steps at the same clock times.
// They are compared exactly after each presentation, so a changed order or an extra draw shows up
// at the step where it happens.
TEST(KohsimPresent, OnePresentationIsTheStepsInTheirOrder) {
  State a = MakeState({{0.1, 0.1}, {0.35, 0.3}, {0.2, 0.4}});
  a.trainingKind = TrainingKind::Convexa;
  a.training.conscienceFactor = 1;
  State b = a;
  rn::Random ra, rb;
  for (unsigned p = 1; p <= 7; ++p) {
    const ClockTime now{7, 7, p, p * 3};
    ASSERT_EQ(Present(a, ra, now), PresentResult::Presented);
    PickCluster(b, rb, now);
    PickInputPoint(b, rb);
    ComputeActivations(b);
    TrainIteration(b);
    // The steps above have already counted this presentation. With three neurons the update falls
    // on presentations 3 and 6 out of 7, so steps with and without it are both covered.
    if (b.training.presentations % b.neurons.count == 0) UpdateConscience(b);
    ASSERT_EQ(a.neurons.wx, b.neurons.wx) << p;
    ASSERT_EQ(a.neurons.wy, b.neurons.wy) << p;
    ASSERT_EQ(a.neurons.bias, b.neurons.bias) << p;
    ASSERT_EQ(a.history.winner, b.history.winner) << p;
    ASSERT_EQ(a.training.t, b.training.t) << p;
  }
  EXPECT_EQ(a.training.presentations, 7);
}

TEST(KohsimPresent, NotReadyWithoutNeuronsOrClusters) {
  rn::Random rng;
  State noNeurons = MakeState({});
  EXPECT_EQ(Present(noNeurons, rng, {}), PresentResult::NotReady);
  State noClusters = MakeState({{0.1, 0.1}});
  noClusters.clusters.count = 0;
  EXPECT_EQ(Present(noClusters, rng, {}), PresentResult::NotReady);
  EXPECT_EQ(noClusters.training.presentations, 0);
  // The check comes before PickCluster, so no cluster has been chosen.
  EXPECT_EQ(noClusters.training.chosenCluster, 0);
}

// Each rule moves a weight part of the way towards a point in the disc, or places it on the input.
// The disc is convex, so a weight that starts inside cannot leave it. One neuron at (0.7, 0.7),
// length 0.99, and a cluster reaching out to 0.9985 put this to the test near the rim.
TEST(KohsimPresent, RunsOfEveryRuleKeepWeightsInsideTheDisc) {
  for (TrainingKind kind : {TrainingKind::Simples, TrainingKind::Convexa, TrainingKind::Kohonen,
                            TrainingKind::ART}) {
    State st = MakeState({{0.01, 0.01}, {0.5, 0.1}, {0.1, 0.6}, {0.7, 0.7}});
    st.clusters.count = 2;
    st.clusters.kind[2] = ClusterKind::Circle;
    st.clusters.circleX[2] = Real6(0.6);
    st.clusters.circleY[2] = Real6(0.6);
    st.clusters.circleRadius[2] = Real6(0.15);
    st.clusters.probability[1] = st.clusters.probability[2] = Real6(50);
    st.trainingKind = kind;
    st.training.minDistance = Real6(0.05);
    st.training.minRadius = Real6(0.08);
    st.training.conscienceFactor = 1;
    rn::Random rng;
    StartRun(st);
    for (int p = 0; p < 2000; ++p) {
      // The clock advances by 5 hundredths per presentation, so p = 25 gives 1 second and 25
      // hundredths. Seconds wrap at 60, and the times repeat after 1200 presentations.
      const unsigned tick = static_cast<unsigned>(p) * 5u;
      ASSERT_EQ(Present(st, rng, {0, 0, tick / 100 % 60, tick % 100}), PresentResult::Presented);
    }
    EXPECT_EQ(st.training.presentations, 2000);
    EXPECT_EQ(st.training.t, 2000);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_LE(std::hypot(D(st.neurons.wx[i]), D(st.neurons.wy[i])), 1.0) << i;
    }
  }
}

}  // namespace
}  // namespace kohsim
