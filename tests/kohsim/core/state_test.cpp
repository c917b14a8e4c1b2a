/*
 * Checks the simulator's state and the functions that change it, with no screen or keys involved.
 * For Convexa and ART a run goes through a fixed order: select the kind, save and preset the
 * weights, start the run, restore the weights. StartRun copies the initial weights into the
 * current ones, so the preset has to come before it and the restore after it. The arrays are read
 * from index 1, and entries past neurons.count are filled on purpose to show which functions stop
 * at the count.
 */
#include "kohsim/core/state.h"

#include <gtest/gtest.h>

#include <optional>

namespace kohsim {
namespace {

TEST(KohsimState, StartValues) {
  State st;
  EXPECT_EQ(st.trainingKind, TrainingKind::Simples);
  EXPECT_EQ(st.training.winner, 1);
  EXPECT_EQ(st.training.chosenCluster, 0);
  EXPECT_EQ(st.training.conscienceFactor, 0);
  EXPECT_EQ(st.clusters.count, 0);
  EXPECT_EQ(st.neurons.count, 0);
  EXPECT_FALSE(st.clustersDefined || st.probabilitiesDefined || st.weightsDefined ||
               st.dataFileUsed);
  for (int i = 1; i <= kMaxNeurons; ++i) {
    EXPECT_EQ(st.neurons.initialWx[i], Real6(0.01)) << i;
    EXPECT_EQ(st.neurons.initialWy[i], Real6(0.01)) << i;
    EXPECT_EQ(st.neurons.wx[i], Real6(0)) << i;
    EXPECT_EQ(st.neurons.bias[i], Real6(0)) << i;
    EXPECT_EQ(st.neurons.winCount[i], 0) << i;
    EXPECT_EQ(st.neurons.usage[i], Real6(0)) << i;
  }
  for (int k = 1; k <= kMaxClusters; ++k) {
    EXPECT_EQ(st.clusters.rectWidth[k], Real6(0));
    EXPECT_EQ(st.clusters.circleRadius[k], Real6(0));
    EXPECT_EQ(st.clusters.probability[k], Real6(0));
  }
}

TEST(KohsimState, SeedFromClockIsTheDosFormula) {
  rn::Random rng;
  // Two 16-bit words make the seed: 30 * 256 + 55 = 7735 (0x1E37) on top and 13 * 256 + 45 = 3373
  // (0x0D2D) below, together 0x1E370D2D.
  SeedFromClock(rng, {13, 45, 30, 55});
  EXPECT_EQ(rng.Seed(), ((30u * 256u + 55u) << 16) + 13u * 256u + 45u);
}

TEST(KohsimState, NeuronCountFromTyped) {
  struct Case { double typed; std::optional<int> n; };
  // The fraction is dropped before the range check, so 30.9 passes as 30 while 0.5 becomes 0 and
  // is refused. 65537 is 1 modulo 65536: a conversion that wrapped to 16 bits would accept it. The
  // last values do not fit a 32-bit integer at all.
  const Case cases[] = {
      {1, 1}, {30, 30}, {30.9, 30}, {10, 10}, {1.5, 1},
      {0.5, std::nullopt}, {0, std::nullopt}, {-3, std::nullopt}, {31, std::nullopt},
      {65537, std::nullopt}, {1e10, std::nullopt}, {1e38, std::nullopt}, {-1e38, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto n = NeuronCountFromTyped(Real6(c.typed));
    // A fatal assertion, because the comparison below dereferences both optionals and relies on
    // them agreeing.
    ASSERT_EQ(n.has_value(), c.n.has_value()) << c.typed;
    if (n) { EXPECT_EQ(*n, *c.n) << c.typed; }
  }
}

TEST(KohsimState, ConvexaAndArtSetWeightsDefinedOnlyWithClustersAndProbabilities) {
  struct Case { TrainingKind kind; bool clusters, probs, expect; };
  const Case cases[] = {
      {TrainingKind::Convexa, true, true, true},   {TrainingKind::ART, true, true, true},
      {TrainingKind::Convexa, true, false, false}, {TrainingKind::ART, false, true, false},
      {TrainingKind::Simples, true, true, false},  {TrainingKind::Kohonen, true, true, false},
  };
  for (const Case& c : cases) {
    // A fresh state has weightsDefined false, so a true result can only come from the selection.
    State st;
    st.clustersDefined = c.clusters;
    st.probabilitiesDefined = c.probs;
    SelectTrainingKind(st, c.kind);
    EXPECT_EQ(st.trainingKind, c.kind);
    EXPECT_EQ(st.weightsDefined, c.expect) << static_cast<int>(c.kind);
  }
}

TEST(KohsimState, WeightsSavedAndPresetAroundConvexaAndArtAndRestoredAfter) {
  for (auto [kind, preset] : {std::pair{TrainingKind::Convexa, 0.57735},
                              std::pair{TrainingKind::ART, 0.0}}) {
    State st;
    st.neurons.count = 3;
    // One entry more than the count of 3, as a sentinel. Initial and current weights get different
    // values, so restoring one set from the other would be noticed.
    for (int i = 1; i <= 4; ++i) {
      st.neurons.initialWx[i] = Real6(0.1 * i);
      st.neurons.initialWy[i] = Real6(0.2 * i);
      st.neurons.wx[i] = Real6(0.05 * i);
      st.neurons.wy[i] = Real6(0.07 * i);
    }
    SelectTrainingKind(st, kind);
    SaveAndPresetWeights(st);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(st.neurons.initialWx[i], Real6(preset));
      EXPECT_EQ(st.neurons.initialWy[i], Real6(preset));
      EXPECT_EQ(st.neurons.wx[i], Real6(preset));
      EXPECT_EQ(st.neurons.wy[i], Real6(preset));
    }
    EXPECT_EQ(st.neurons.initialWx[4], Real6(0.4));  // beyond n: untouched
    StartRun(st);
    // Without this change the restore could pass by leaving the run's weights alone. wx[2] must go
    // from 0.9 back to 0.1, its value before the preset.
    st.neurons.wx[2] = Real6(0.9);  // the run moved it
    RestoreWeightsAfterRun(st);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(st.neurons.initialWx[i], Real6(0.1 * i));
      EXPECT_EQ(st.neurons.initialWy[i], Real6(0.2 * i));
      EXPECT_EQ(st.neurons.wx[i], Real6(0.05 * i));
      EXPECT_EQ(st.neurons.wy[i], Real6(0.07 * i));
    }
  }
}

TEST(KohsimState, SimplesAndKohonenNeitherPresetNorRestore) {
  State st;
  st.neurons.count = 2;
  st.neurons.initialWx[1] = Real6(0.3);
  st.trainingKind = TrainingKind::Kohonen;
  SaveAndPresetWeights(st);
  EXPECT_EQ(st.neurons.initialWx[1], Real6(0.3));
  // For Kohonen the trained weight is the result of the run, so the restore must not replace it
  // with anything saved.
  st.neurons.wx[1] = Real6(0.6);
  RestoreWeightsAfterRun(st);
  EXPECT_EQ(st.neurons.wx[1], Real6(0.6));
}

TEST(KohsimState, ResetAfterSimulationCommandClearsOnlyBiasWinsAndConscience) {
  State st;
  st.neurons.count = 2;
  // Filled past the count of 2, since the reset has to reach entries left by an earlier, larger
  // count.
  for (int i = 1; i <= kMaxNeurons; ++i) {
    st.neurons.bias[i] = Real6(0.5);
    st.neurons.winCount[i] = 7;
    st.neurons.usage[i] = Real6(0.3);
    st.neurons.recent[i] = 1;
    st.neurons.wx[i] = Real6(0.2);
  }
  st.training.conscienceFactor = 1;
  st.training.t = 40;
  st.training.presentations = 40;
  st.history.winner[3] = 2;
  ResetAfterSimulationCommand(st);
  for (int i = 1; i <= kMaxNeurons; ++i) {  // all 30, not only 1 to n
    EXPECT_EQ(st.neurons.bias[i], Real6(0));
    EXPECT_EQ(st.neurons.winCount[i], 0);
    EXPECT_EQ(st.neurons.usage[i], Real6(0.3));
    EXPECT_EQ(st.neurons.recent[i], 1);
    EXPECT_EQ(st.neurons.wx[i], Real6(0.2));
  }
  EXPECT_EQ(st.training.conscienceFactor, 0);
  EXPECT_EQ(st.training.t, 40);
  EXPECT_EQ(st.training.presentations, 40);
  EXPECT_EQ(st.history.winner[3], 2);
}

TEST(KohsimState, StartRunCopiesInitialWeightsAndZeroesCounters) {
  State st;
  st.neurons.count = 2;
  st.neurons.initialWx[1] = Real6(0.25);
  st.neurons.initialWy[2] = Real6(0.75);
  st.neurons.wx[3] = Real6(0.5);
  st.neurons.usage[1] = Real6(0.4);
  st.training.t = 5;
  st.training.presentations = 5;
  // The last winner and cluster carry over into the next run; StartRun zeroes t and presentations
  // but not these two.
  st.training.winner = 2;
  st.training.chosenCluster = 3;
  StartRun(st);
  EXPECT_EQ(st.neurons.wx[1], Real6(0.25));
  EXPECT_EQ(st.neurons.wy[2], Real6(0.75));
  EXPECT_EQ(st.neurons.wx[3], Real6(0.5));  // beyond n
  EXPECT_EQ(st.neurons.usage[1], Real6(0.4));
  EXPECT_EQ(st.training.t, 0);
  EXPECT_EQ(st.training.presentations, 0);
  EXPECT_EQ(st.training.winner, 2);
  EXPECT_EQ(st.training.chosenCluster, 3);
}

TEST(KohsimState, HistoryLength) {
  State st;
  // The length is the presentation count capped at 10. 10 and 11 sit on both sides of the cap, and
  // 32767 is the largest int16_t.
  for (auto [pc, len] : {std::pair{0, 0}, {3, 3}, {10, 10}, {11, 10}, {32767, 10}}) {
    st.training.presentations = static_cast<int16_t>(pc);
    EXPECT_EQ(HistoryLength(st), len) << pc;
  }
}

}  // namespace
}  // namespace kohsim
