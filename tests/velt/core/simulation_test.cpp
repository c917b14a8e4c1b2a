/*
 * Drives the training core through whole State objects and compares the outcome with values worked
 * out separately. Most tests take the two-cluster set-up from TwoClusters, call StartFresh to turn
 * the initial parameters into live ones and fill the working weights, then call Iterate
 * repeatedly. Random behaviour is checked exactly: a second generator with the same seed, or a
 * copy of the state, replays the expected draws. The overflow tests require a failed iteration to
 * leave the state as it was before the call.
 */
#include "velt/core/simulation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "velt/core/network.h"
#include "velt/core/samples.h"

namespace velt {
namespace {

// Clusters sit from slot 3 upwards because slots 1 and 2 belong to the hidden layer, so two
// clusters occupy slots 3 and 4. That is why loops in these tests run from 1 to 4. The shares,
// weights and seed keep their defaults.
State TwoClusters() {
  State st;
  st.clusters.count = 2;
  st.clusters.shape[3] = Shape::Circle;
  st.clusters.circleX[3] = 0.5;
  st.clusters.circleY[3] = 0.5;
  st.clusters.circleRadius[3] = 0.1;
  st.clusters.shape[4] = Shape::Rectangle;
  st.clusters.rectX[4] = -0.5;
  st.clusters.rectY[4] = -0.5;
  st.clusters.rectWidth[4] = 0.2;
  st.clusters.rectHeight[4] = 0.2;
  st.flags.clustersDefined = true;
  st.initial.twoLayers = true;
  return st;
}

TEST(VeltSimulation, ResumeQuestionAndAnswers) {
  State st;
  EXPECT_FALSE(NeedsResumeQuestion(st));
  EndRun(st);
  EXPECT_TRUE(NeedsResumeQuestion(st));
  // Only n and N mean a fresh start; Enter (13), Esc (27) and unrelated keys all count as
  // resuming.
  struct Case {
    uint8_t key;
    bool fresh;
  } cases[] = {{'n', true}, {'N', true}, {'s', false}, {'S', false}, {13, false}, {27, false}, {'x', false}};
  // The cast prints the key code as a number; a uint8_t would be streamed as a character,
  // unreadable for 13 and 27.
  for (const Case& c : cases) EXPECT_EQ(IsFreshStartAnswer(c.key), c.fresh) << int(c.key);
}

TEST(VeltSimulation, FreshStartWithRandomWeightsAndEqualShares) {
  State st = TwoClusters();
  st.initial.learningRate = 0.3;
  st.initial.momentum = 0.2;
  st.initial.gainA = 2;
  st.net.iteration = 77;
  st.net.smoothedError = 4;
  st.net.dWx[3] = 0.125;  // the previous changes survive a fresh start
  // The reference must take the seed before StartFresh, which advances the state's own generator.
  rn::Random ref(st.rng.Seed());
  StartFresh(st);
  EXPECT_EQ(st.live.learningRate, Real6(0.3));
  EXPECT_EQ(st.live.momentum, Real6(0.2));
  EXPECT_EQ(st.live.gainA, Real6(2));
  EXPECT_TRUE(st.live.twoLayers);
  EXPECT_EQ(st.net.iteration, 0);
  EXPECT_EQ(st.net.smoothedError, Real6(0));
  EXPECT_EQ(st.net.dWx[3], Real6(0.125));
  // No percentages were entered, so 100 is split evenly: 100 / 2 clusters = 50 each.
  EXPECT_EQ(st.clusters.probability[3], Real6(50));
  EXPECT_EQ(st.clusters.probability[4], Real6(50));
  // W0 of slots 1 to 4 first, then Wx, Wy slot by slot, each 0.1 * real.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(st.net.w0[i], Real6(0.1) * Real6(ref.Real())) << i;
  // The draw order is part of the contract: drawing all Wx before all Wy would use the same
  // numbers but give different weights.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(st.net.wx[i], Real6(0.1) * Real6(ref.Real())) << i;
    EXPECT_EQ(st.net.wy[i], Real6(0.1) * Real6(ref.Real())) << i;
  }
  for (int i = 1; i <= 4; ++i) {
    EXPECT_GE(st.net.wx[i].Value(), 0.0);
    EXPECT_LT(st.net.wx[i].Value(), 0.1);
  }
  // Equal seeds show that exactly 12 numbers were drawn: 4 for W0 and 2 for each of the 4 slots.
  EXPECT_EQ(st.rng.Seed(), ref.Seed());
}

// With all three entered flags set, StartFresh copies the typed shares and weights instead of
// generating them.
TEST(VeltSimulation, FreshStartWithEnteredValues) {
  State st = TwoClusters();
  st.flags.probabilitiesEntered = true;
  st.flags.synapsesEntered = true;
  st.flags.biasesEntered = true;
  st.clusters.probability[3] = 70;
  st.clusters.probability[4] = 30;
  for (int i = 1; i <= 4; ++i) {
    // Each array gets its own factor and sign, so a mix-up between Wx, Wy and W0 would show.
    st.net.initialWx[i] = 0.01 * i;
    st.net.initialWy[i] = -0.02 * i;
    st.net.initialW0[i] = 0.03 * i;
  }
  const uint32_t seed = st.rng.Seed();
  StartFresh(st);
  EXPECT_EQ(st.rng.Seed(), seed);  // no draw at all
  EXPECT_EQ(st.clusters.probability[3], Real6(70));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(st.net.wx[i], Real6(0.01 * i));
    EXPECT_EQ(st.net.wy[i], Real6(-0.02 * i));
    EXPECT_EQ(st.net.w0[i], Real6(0.03 * i));
  }
}

TEST(VeltSimulation, IterationDoesTheStepsInOrder) {
  State st = TwoClusters();
  st.initial.damping = 0.5;
  StartFresh(st);
  // Copied after StartFresh, so both states share weights, parameters and generator position.
  State ref = st;
  ASSERT_EQ(Iterate(st), IterationResult::Ok);
  // The count is raised by hand here, since the steps called below stand for the rest of Iterate.
  ref.net.iteration = 1;
  ChooseCluster(ref);
  DrawSample(ref);
  ForwardSample(ref);
  PropagateErrors(ref);
  DampLearningRate(ref);
  EXPECT_EQ(st.net.iteration, 1);
  EXPECT_EQ(st.rng.Seed(), ref.rng.Seed());
  EXPECT_EQ(st.net.chosenSlot, ref.net.chosenSlot);
  EXPECT_EQ(st.net.sampleX, ref.net.sampleX);
  EXPECT_EQ(st.net.smoothedError, ref.net.smoothedError);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(st.net.wx[i], ref.net.wx[i]);
  // The default rate 0.1 times the damping 0.5 gives 0.05 after one iteration.
  EXPECT_EQ(st.live.learningRate, Real6(0.05));
}

TEST(VeltSimulation, ThreeDrawsPerIteration) {
  State st = TwoClusters();
  StartFresh(st);
  rn::Random ref(st.rng.Seed());
  for (int k = 0; k < 100; ++k) {
    ASSERT_EQ(Iterate(st), IterationResult::Ok);
    ref.Real();
    ref.Real();
    ref.Real();
    // Checked after each iteration, so a draw too many or too few is caught where it first
    // happens.
    ASSERT_EQ(st.rng.Seed(), ref.Seed());
  }
}

TEST(VeltSimulation, OneLayerRunLeavesHiddenSlotsAlone) {
  State st = TwoClusters();
  st.initial.twoLayers = false;
  // Set before StartFresh, which keeps the previous changes, so slot 1 still holds 0.25 when the
  // second layer is switched on.
  st.net.dWx[1] = 0.25;
  StartFresh(st);  // the hidden slots are initialised all the same
  // The snapshot comes after StartFresh because that call gives the hidden slots new weights too;
  // only the iterations must leave them alone.
  const Network start = st.net;
  for (int k = 0; k < 300; ++k) ASSERT_EQ(Iterate(st), IterationResult::Ok);
  for (int j = 1; j <= 2; ++j) {
    EXPECT_EQ(st.net.wx[j], start.wx[j]);
    EXPECT_EQ(st.net.wy[j], start.wy[j]);
    EXPECT_EQ(st.net.w0[j], start.w0[j]);
    EXPECT_EQ(st.net.dWx[j], start.dWx[j]);
  }
  EXPECT_NE(st.net.wx[3], start.wx[3]);
  // Switched to two layers, slot 1 starts from its old change.
  ToggleLayers(st);
  ASSERT_EQ(Iterate(st), IterationResult::Ok);
  EXPECT_NE(st.net.wx[1], start.wx[1]);
}

TEST(VeltSimulation, SameSeedSameRun) {
  // Both generators start from the same default seed, so the two runs see the same samples.
  State a = TwoClusters(), b = TwoClusters();
  StartFresh(a);
  StartFresh(b);
  for (int k = 0; k < 500; ++k) {
    ASSERT_EQ(Iterate(a), IterationResult::Ok);
    ASSERT_EQ(Iterate(b), IterationResult::Ok);
  }
  EXPECT_EQ(a.net.smoothedError, b.net.smoothedError);
  EXPECT_EQ(a.net.wx[1], b.net.wx[1]);
  EXPECT_EQ(a.net.iteration, 500);
}

TEST(VeltSimulation, TwoLayerNetworkLearnsTwoClusters) {
  State st = TwoClusters();
  st.initial.learningRate = 0.5;
  st.initial.momentum = 0.5;
  StartFresh(st);
  for (int k = 0; k < 3000; ++k) ASSERT_EQ(Iterate(st), IterationResult::Ok);
  // E settles near 10 times the mean absolute error; well learnt, small.
  EXPECT_LT(st.net.smoothedError.Value(), 1.0);
}

TEST(VeltSimulation, OverflowUndoesTheIteration) {
  State st = TwoClusters();
  StartFresh(st);
  // Ordinary iterations first give the count, seed, changes and outputs values of their own, so
  // that a rollback to the start values would not pass for a correct one.
  for (int k = 0; k < 10; ++k) ASSERT_EQ(Iterate(st), IterationResult::Ok);
  // Weights near the end of the range: the net input overflows.
  for (int i = 1; i <= 4; ++i) {
    st.net.wx[i] = 1e38;
    st.net.wy[i] = 1e38;
    st.net.w0[i] = 1e38;
  }
  st.live.learningRate = 1e38;
  // Taken after the huge values are set: the undo must return to this point, not to an earlier
  // iteration.
  const State before = st;
  EXPECT_EQ(Iterate(st), IterationResult::Overflow);
  EXPECT_EQ(st.net.iteration, before.net.iteration);
  EXPECT_EQ(st.rng.Seed(), before.rng.Seed());
  EXPECT_EQ(st.live.learningRate, before.live.learningRate);
  EXPECT_EQ(st.net.smoothedError, before.net.smoothedError);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(st.net.wx[i], before.net.wx[i]);
    EXPECT_EQ(st.net.dWx[i], before.net.dWx[i]);
    EXPECT_EQ(st.net.output[i], before.net.output[i]);
  }
  // Pins the length of the overflow message at 33 characters.
  EXPECT_EQ(std::string(kOverflowMessage).size(), 33u);
}

TEST(VeltSimulation, OverflowFromTheDampedLearningRate) {
  // A damping factor above 1 drives the learning rate past the range.
  State st = TwoClusters();
  st.initial.learningRate = 1e36;
  st.initial.damping = 100;
  StartFresh(st);
  // 1e36 * 100 = 1e38 still fits; the next damping would give 1e40, which does not.
  ASSERT_EQ(Iterate(st), IterationResult::Ok);  // 1e38
  const Network before = st.net;
  EXPECT_EQ(Iterate(st), IterationResult::Overflow);
  EXPECT_EQ(st.live.learningRate, Real6(1e38));
  EXPECT_EQ(st.net.iteration, 1);
  // Damping is the last step, after the weights have been changed, so an unchanged weight shows
  // that the earlier steps were undone as well.
  EXPECT_EQ(st.net.wx[3], before.wx[3]);
}

TEST(VeltSimulation, HugeLearningRateSaturatesWithoutOverflow) {
  // Outputs at +-1 make the deltas 0, so the weights stop growing.
  State st = TwoClusters();
  // The default damping of 1 keeps the rate at 1e38 for all 50 iterations.
  st.initial.learningRate = 1e38;
  StartFresh(st);
  for (int k = 0; k < 50; ++k) ASSERT_EQ(Iterate(st), IterationResult::Ok) << k;
}

TEST(VeltSimulation, IterationCountStopsAtItsLargestValue) {
  State st = TwoClusters();
  StartFresh(st);
  // One more increment would overflow a signed 32-bit integer, so the count stays put while
  // iterations go on returning Ok.
  st.net.iteration = INT32_MAX;
  ASSERT_EQ(Iterate(st), IterationResult::Ok);
  EXPECT_EQ(st.net.iteration, INT32_MAX);
}

TEST(VeltSimulation, LayersAndShownScreen) {
  State st;
  st.live.twoLayers = false;
  ToggleLayers(st);
  EXPECT_TRUE(st.live.twoLayers);
  ToggleLayers(st);
  EXPECT_FALSE(st.live.twoLayers);
  // Each screen key is returned as it is when the second argument is true, and becomes '0' when it
  // is false.
  for (char c = '1'; c <= '5'; ++c) {
    EXPECT_EQ(ShownScreen(c, true), c);
    EXPECT_EQ(ShownScreen(c, false), '0');
  }
}

TEST(VeltSimulation, CellHalfSizeSteps) {
  // The start size is 1/16. Growing doubles it up to 1 and shrinking halves it down to 1/256, four
  // steps either way; further calls change nothing. All sizes are powers of two, so the
  // comparisons are exact.
  Real6 s = kStartCellHalfSize;
  const double grow[] = {0.125, 0.25, 0.5, 1, 1, 1};
  for (double want : grow) {
    GrowCell(s);
    EXPECT_EQ(s, Real6(want));
  }
  s = kStartCellHalfSize;
  const double shrink[] = {0.03125, 0.015625, 0.0078125, 0.00390625, 0.00390625};
  for (double want : shrink) {
    ShrinkCell(s);
    EXPECT_EQ(s, Real6(want));
  }
}

}  // namespace
}  // namespace velt
