#include "velt/core/network.h"

#include <gtest/gtest.h>

#include <cmath>

#include "velt/core/state.h"

namespace velt {
namespace {

constexpr double kTol = 1e-9;  // Real6 keeps about 12 digits

void SetWeights(State& st, int slot, double wx, double wy, double w0) {
  st.net.wx[slot] = wx;
  st.net.wy[slot] = wy;
  st.net.w0[slot] = w0;
}
void SetChanges(State& st, int slot, double dx, double dy, double d0) {
  st.net.dWx[slot] = dx;
  st.net.dWy[slot] = dy;
  st.net.dW0[slot] = d0;
}

TEST(VeltGainTanh, Table) {
  struct Case {
    double x, g, want;
  } cases[] = {
      {0, 1, 0},
      {0.5, 1, std::tanh(0.5)},
      {-0.5, 1, -std::tanh(0.5)},
      {0.5, 2, std::tanh(1.0)},
      {1, 0, 0},                 // gain 0: output 0
      {0.5, -1, -std::tanh(0.5)},  // negative gain mirrors
      {20, 1, 1},                // |t| = 40 exactly: the limit
      {-20, 1, -1},
      {10, 2, 1},
      {20, -1, -1},              // positive net input, negative gain
      {1e20, 1e20, 1},           // 2gx beyond the Real6 range: the limit
      {-1e20, 1e20, -1},
      {1e20, -1e20, -1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(GainTanh(c.x, c.g).Value(), c.want, kTol) << c.x << " " << c.g;
  }
  // The limits are exact, not merely close.
  EXPECT_EQ(GainTanh(20, 1), Real6(1));
  EXPECT_EQ(GainTanh(-20, 1), Real6(-1));
  // Just below 40 the formula gives a value that rounds to 1 as well.
  EXPECT_NEAR(GainTanh(19.999, 1).Value(), 1.0, 1e-12);
}

TEST(VeltNeuronOutput, NetInputIsWeightedSumPlusBias) {
  EXPECT_NEAR(NeuronOutput(0.3, -0.2, 0.2, -0.1, 0.05, 1.5).Value(), std::tanh(1.5 * 0.13), kTol);
  EXPECT_EQ(NeuronOutput(1, 1, 0, 0, 0, 1), Real6(0));
}

// Two layers, two clusters, momentum 0.9 with previous changes: every
// output, E and every new weight against values worked out separately
// from the formulas.
TEST(VeltNetwork, TwoLayerIterationByHand) {
  State st;
  st.clusters.count = 2;
  st.live.twoLayers = true;
  st.live.gainA = 1.5;
  st.live.gainB = 0.8;
  st.live.momentum = 0.9;
  st.live.learningRate = 0.1;
  st.net.sampleX = 0.3;
  st.net.sampleY = -0.2;
  SetWeights(st, 1, 0.2, -0.1, 0.05);
  SetWeights(st, 2, -0.3, 0.4, -0.1);
  SetWeights(st, 3, 0.5, -0.6, 0.1);
  SetWeights(st, 4, -0.2, 0.3, 0.0);
  SetChanges(st, 1, 0.01, -0.02, 0.03);
  SetChanges(st, 2, 0, 0, 0);
  SetChanges(st, 3, 0.005, 0, -0.01);
  SetChanges(st, 4, 0, 0.02, 0);
  st.net.target[3] = -1;
  st.net.target[4] = 1;
  st.net.smoothedError = 0.5;
  // Slot 5 is not live: it must stay as it is.
  SetWeights(st, 5, 7, 8, 9);

  ForwardSample(st);
  EXPECT_NEAR(st.net.output[1].Value(), 0.19256539859357572, kTol);
  EXPECT_NEAR(st.net.output[2].Value(), -0.3842190086035764, kTol);
  EXPECT_EQ(st.net.input1, st.net.output[1]);
  EXPECT_EQ(st.net.input2, st.net.output[2]);
  EXPECT_NEAR(st.net.output[3].Value(), 0.32877242424208414, kTol);
  EXPECT_NEAR(st.net.output[4].Value(), -0.12240612279604185, kTol);
  EXPECT_NEAR(st.net.errorSum.Value(), 2.451178547038126, kTol);
  EXPECT_NEAR(st.net.smoothedError.Value(), 1.675589273519063, kTol);

  PropagateErrors(st);
  struct Want {
    int slot;
    double cx, cy, c0, wx, wy, w0;
  } want[] = {
      {1, -0.019206605740817978, 0.0008044038272119851, -0.06702201913605993, 0.1980793394259182,
       -0.0999195596172788, 0.04329779808639401},
      {2, 0.03199772778283357, -0.021331818521889048, 0.10665909260944524, -0.2968002272217166,
       0.3978668181478111, -0.08933409073905549},
      {3, -0.013757413153038668, 0.036428378268163274, -0.1038114941021796, 0.4986242586846961,
       -0.5963571621731837, 0.08961885058978204},
      {4, 0.01703185216386954, -0.015983059266510134, 0.08844710570156267, -0.19829681478361305,
       0.298401694073349, 0.008844710570156266},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.slot);
    EXPECT_NEAR(st.net.dWx[w.slot].Value(), w.cx, kTol);
    EXPECT_NEAR(st.net.dWy[w.slot].Value(), w.cy, kTol);
    EXPECT_NEAR(st.net.dW0[w.slot].Value(), w.c0, kTol);
    EXPECT_NEAR(st.net.wx[w.slot].Value(), w.wx, kTol);
    EXPECT_NEAR(st.net.wy[w.slot].Value(), w.wy, kTol);
    EXPECT_NEAR(st.net.w0[w.slot].Value(), w.w0, kTol);
  }
  EXPECT_EQ(st.net.wx[5], Real6(7));
  EXPECT_EQ(st.net.w0[5], Real6(9));
}

// One layer, three clusters, no momentum: plain backpropagation on the
// sample point; the hidden slots are neither computed nor changed.
TEST(VeltNetwork, OneLayerIterationByHand) {
  State st;
  st.clusters.count = 3;
  st.live.twoLayers = false;
  st.live.gainA = 5;
  st.live.gainB = 2;
  st.live.momentum = 0;
  st.live.learningRate = 0.5;
  st.net.sampleX = -0.4;
  st.net.sampleY = 0.7;
  SetWeights(st, 1, 0.11, 0.12, 0.13);
  SetWeights(st, 2, 0.21, 0.22, 0.23);
  SetChanges(st, 1, 0.5, 0.5, 0.5);
  st.net.output[1] = 0.77;
  SetWeights(st, 3, 0.3, 0.2, -0.1);
  SetWeights(st, 4, -0.5, 0.1, 0.2);
  SetWeights(st, 5, 0.0, -0.4, 0.3);
  st.net.target[3] = -1;
  st.net.target[4] = -1;
  st.net.target[5] = 1;
  st.net.smoothedError = 1.0;

  ForwardSample(st);
  EXPECT_EQ(st.net.input1, Real6(-0.4));
  EXPECT_EQ(st.net.input2, Real6(0.7));
  EXPECT_NEAR(st.net.output[3].Value(), -0.15864850429749897, kTol);
  EXPECT_NEAR(st.net.output[4].Value(), 0.7352222529158692, kTol);
  EXPECT_NEAR(st.net.output[5].Value(), 0.03997868031116359, kTol);
  EXPECT_NEAR(st.net.smoothedError.Value(), 2.078865022769069, kTol);

  PropagateErrors(st);
  struct Want {
    int slot;
    double wx, wy, w0;
  } want[] = {
      {3, 0.6280700908750632, -0.3741226590313604, -0.9201752271876578},
      {4, -0.18110207677647705, -0.45807136564116513, -0.5972448080588073},
      {5, -0.38339476901177666, 0.27094084577060906, 1.2584869225294415},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.slot);
    EXPECT_NEAR(st.net.wx[w.slot].Value(), w.wx, kTol);
    EXPECT_NEAR(st.net.wy[w.slot].Value(), w.wy, kTol);
    EXPECT_NEAR(st.net.w0[w.slot].Value(), w.w0, kTol);
  }
  // Hidden slots untouched: weights, changes, output.
  EXPECT_EQ(st.net.wx[1], Real6(0.11));
  EXPECT_EQ(st.net.w0[2], Real6(0.23));
  EXPECT_EQ(st.net.dWx[1], Real6(0.5));
  EXPECT_EQ(st.net.output[1], Real6(0.77));
}

// Zero weights make every output 0, so the deltas are the targets times
// the gain and the changes come out in round numbers.
State ZeroNet(double mu, double eta) {
  State st;
  st.clusters.count = 2;
  st.live.twoLayers = false;
  st.live.gainB = 1;
  st.live.momentum = mu;
  st.live.learningRate = eta;
  for (int i = 1; i <= kSlots; ++i) SetWeights(st, i, 0, 0, 0);
  st.net.sampleX = 0.5;
  st.net.sampleY = -0.5;
  st.net.target[3] = 1;
  st.net.target[4] = -1;
  return st;
}

TEST(VeltNetwork, MomentumAveragesNewTermAndPreviousChange) {
  struct Case {
    double mu, prev, wantChange;  // change of Wx of slot 3: (1-mu)*0.5*1 + mu*prev
  } cases[] = {
      {0.0, 0.7, 0.5},   // plain backpropagation
      {0.5, 0.0, 0.25},
      {0.5, 0.3, 0.4},
      {0.9, 1.0, 0.95},
      {1.0, 0.3, 0.3},   // the previous change repeated unchanged
  };
  for (const Case& c : cases) {
    State st = ZeroNet(c.mu, 0.1);
    st.net.dWx[3] = c.prev;
    ForwardSample(st);
    PropagateErrors(st);
    EXPECT_NEAR(st.net.dWx[3].Value(), c.wantChange, kTol) << c.mu;
    // The learning rate scales the averaged change when it is applied.
    EXPECT_NEAR(st.net.wx[3].Value(), 0.1 * c.wantChange, kTol) << c.mu;
  }
}

TEST(VeltNetwork, GainZeroGivesZeroOutputsAndDeltas) {
  State st = ZeroNet(0, 1);
  SetWeights(st, 3, 0.4, 0.4, 0.4);
  st.live.gainB = 0;
  ForwardSample(st);
  EXPECT_EQ(st.net.output[3], Real6(0));
  PropagateErrors(st);
  EXPECT_EQ(st.net.dWx[3], Real6(0));
  EXPECT_EQ(st.net.wx[3], Real6(0.4));
}

TEST(VeltNetwork, SmoothedErrorRunsAsDecayingSum) {
  // n = 1: E = 0.9 E + |t - y|; with a constant error of 1 it tends to 10.
  State st;
  st.clusters.count = 1;
  st.live.twoLayers = false;
  st.live.gainB = 1;
  SetWeights(st, 3, 0, 0, 0);
  st.net.target[3] = 1;
  double e = 0;
  for (int k = 0; k < 200; ++k) {
    ForwardSample(st);
    e = 0.9 * e + 1;
    ASSERT_NEAR(st.net.smoothedError.Value(), e, 1e-9);
  }
  EXPECT_NEAR(st.net.smoothedError.Value(), 10.0, 1e-6);
  // n = 2: the new term is the error sum over n, without a factor 0.1.
  State two = ZeroNet(0, 0.1);
  two.net.smoothedError = 3;
  ForwardSample(two);
  EXPECT_NEAR(two.net.errorSum.Value(), 2.0, kTol);
  EXPECT_NEAR(two.net.smoothedError.Value(), 2.0 / 2 + 0.9 * 3, kTol);
}

TEST(VeltNetwork, HiddenDeltasUseOutputWeightsBeforeUpdate) {
  // A large step changes output slot 3's Wx a lot; hidden slot 1's delta
  // must come from the Wx of before that change.
  State st;
  st.clusters.count = 1;
  st.live.twoLayers = true;
  st.live.gainA = 1;
  st.live.gainB = 1;
  st.live.momentum = 0;
  st.live.learningRate = 10;
  for (int i = 1; i <= 3; ++i) SetWeights(st, i, 0, 0, 0);
  SetWeights(st, 1, 0, 0, 0.5);  // h1 = tanh(0.5)
  SetWeights(st, 3, 0.5, 0, 0);
  st.net.sampleX = 1;
  st.net.sampleY = 0;
  st.net.target[3] = 1;
  ForwardSample(st);
  PropagateErrors(st);
  const double h1 = std::tanh(0.5);
  const double y = std::tanh(0.5 * h1);
  const double d3 = (1 - y) * (1 - y * y);
  const double newWx3 = 0.5 + 10 * h1 * d3;
  ASSERT_GT(std::fabs(newWx3 - 0.5), 1.0);  // the update is not small
  EXPECT_NEAR(st.net.wx[3].Value(), newWx3, kTol);
  const double d1 = (1 - h1 * h1) * (d3 * 0.5);  // old Wx3
  EXPECT_NEAR(st.net.dWx[1].Value(), d1, kTol);
  EXPECT_NEAR(st.net.wx[1].Value(), 10 * d1, kTol);
}

TEST(VeltNetwork, HiddenSlotsResumeWithTheirOldChanges) {
  State st;
  st.clusters.count = 1;
  st.live.gainA = 1;
  st.live.gainB = 1;
  st.live.momentum = 0.5;
  st.live.learningRate = 1;
  for (int i = 1; i <= 3; ++i) SetWeights(st, i, 0, 0, 0);
  SetChanges(st, 1, 0.2, 0.4, 0.6);
  st.net.sampleX = 0.5;
  st.net.sampleY = 0.5;
  st.net.target[3] = 1;
  st.live.twoLayers = false;
  for (int k = 0; k < 5; ++k) {
    ForwardSample(st);
    PropagateErrors(st);
  }
  EXPECT_EQ(st.net.dWx[1], Real6(0.2));
  EXPECT_EQ(st.net.wx[1], Real6(0));
  st.live.twoLayers = true;
  SetWeights(st, 3, 0, 0, 0);  // output weights 0: the hidden deltas are 0
  ForwardSample(st);
  PropagateErrors(st);
  EXPECT_NEAR(st.net.dWx[1].Value(), 0.1, kTol);  // 0.5 * old 0.2
  EXPECT_NEAR(st.net.wx[1].Value(), 0.1, kTol);
  EXPECT_NEAR(st.net.dW0[1].Value(), 0.3, kTol);
}

TEST(VeltNetwork, DampingShrinksRateGeometrically) {
  State st;
  st.live.learningRate = 0.1;
  st.live.damping = 0.5;
  for (int k = 0; k < 10; ++k) DampLearningRate(st);
  EXPECT_NEAR(st.live.learningRate.Value(), 0.1 / 1024, 1e-15);
  st.live.learningRate = 0.1;
  st.live.damping = 1;
  for (int k = 0; k < 1000; ++k) DampLearningRate(st);
  EXPECT_EQ(st.live.learningRate, Real6(0.1));
}

}  // namespace
}  // namespace velt
