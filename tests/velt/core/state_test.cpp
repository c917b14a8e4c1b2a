/*
 * Checks the State that everything else works on: its default values, the mapping between clusters
 * and slots, the table of fill patterns, what Restart clears or keeps, and the two questions the
 * menu derives from the flags. The tests need no screen or files; they set fields directly and
 * read them back.
 */
#include "velt/core/state.h"

#include <gtest/gtest.h>

#include <set>

namespace velt {
namespace {

TEST(VeltState, StartValues) {
  State st;
  EXPECT_EQ(st.clusters.count, 0);
  EXPECT_FALSE(st.flags.simulationHasRun || st.flags.countChosen || st.flags.clustersDefined ||
               st.flags.probabilitiesEntered || st.flags.synapsesEntered ||
               st.flags.biasesEntered || st.flags.saved);
  EXPECT_EQ(st.initial.learningRate, Real6(0.1));
  EXPECT_EQ(st.initial.momentum, Real6(0.9));
  EXPECT_EQ(st.initial.damping, Real6(1));
  EXPECT_EQ(st.initial.gainA, Real6(1));
  EXPECT_EQ(st.initial.gainB, Real6(1));
  EXPECT_FALSE(st.initial.twoLayers);
  EXPECT_EQ(st.randomWeightScale, Real6(0.1));
  EXPECT_EQ(st.net.smoothedError, Real6(0));
  // Slot arrays are used from index 1, so the loop runs through kSlots inclusive.
  for (int i = 1; i <= kSlots; ++i) {
    EXPECT_EQ(st.net.initialWx[i], Real6(0.1));
    EXPECT_EQ(st.net.initialWy[i], Real6(0.1));
    EXPECT_EQ(st.net.initialW0[i], Real6(0.1));
    EXPECT_EQ(st.net.dWx[i], Real6(0));
    EXPECT_EQ(st.clusters.probability[i], Real6(0));
    EXPECT_EQ(st.clusters.shape[i], Shape::Rectangle);
  }
  EXPECT_EQ(st.rng.Seed(), 0u);  // the generator starts at 0
}

// The first two slots are the hidden ones, so cluster k lives in slot k + 2 and the last slot for
// n clusters is n + 2: 3 clusters end at slot 5.
TEST(VeltState, SlotLayout) {
  EXPECT_EQ(SlotOfCluster(1), 3);
  EXPECT_EQ(SlotOfCluster(5), 7);
  EXPECT_EQ(ClusterOfSlot(7), 5);
  EXPECT_EQ(LastSlot(3), 5);
}

TEST(VeltClassPatterns, TableOfSets) {
  FillPatternTable t;
  // Stale bytes in a combined set show that building assigns each entry rather than OR-ing into
  // what was there.
  t[7].fill(0x55);  // overwritten
  BuildClassPatterns(t);
  struct Case {
    int set;
    FillPattern bytes;
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {1, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
      {2, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},
      {4, {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}},
      {16, {0x20, 0x70, 0x20, 0x00, 0x02, 0x07, 0x02, 0x00}},
      {3, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
      {20, {0x31, 0x72, 0x64, 0x88, 0x13, 0x27, 0x46, 0x88}},
      {23, {0xFF, 0xFA, 0xEC, 0x88, 0xFF, 0xAF, 0xCE, 0x88}},
  };
  // The index is a bit mask of classes, and a combined set is the OR of its members' patterns. Set
  // 20 is 16 + 4, so its first row is 0x20 | 0x11 = 0x31.
  for (const Case& c : cases) EXPECT_EQ(t[c.set], c.bytes) << c.set;
  // Class 4 differs from the others, and every set is shaded differently.
  std::set<FillPattern> distinct(t.begin(), t.end());
  // Five bits give 32 sets, and no two may look alike, or overlapping classes could not be told
  // apart.
  EXPECT_EQ(distinct.size(), 32u);
  // Rebuilds every set from the single-bit entries 1, 2, 4, 8 and 16; set 0 has no bits and must
  // stay blank.
  for (int s = 0; s < 32; ++s) {
    for (int row = 0; row < 8; ++row) {
      uint8_t want = 0;
      for (int b = 1; b <= 16; b <<= 1) {
        if (s & b) want |= t[b][row];
      }
      EXPECT_EQ(t[s][row], want) << s << " row " << row;
    }
  }
}

// The fields are first given values other than their defaults, so that a reset and a kept value
// can be told apart afterwards.
TEST(VeltState, RestartResetsAllButPatternsShapesClassesAndWorkingValues) {
  State st;
  st.clusters.count = 3;
  st.clusters.classOf[2] = 2;
  st.clusters.classCounter = 3;
  st.clusters.shape[4] = Shape::Circle;
  st.clusters.circleRadius[4] = 0.2;
  st.clusters.rectWidth[5] = 0.3;
  st.clusters.probability[3] = 40;
  st.flags = {true, true, true, true, true, true, true};
  st.initial.learningRate = 0.7;
  st.initial.gainB = 3;
  st.live.learningRate = 0.01;
  st.live.twoLayers = true;
  st.net.initialWx[2] = -4;
  st.net.dW0[6] = 0.5;
  st.net.wx[3] = 0.77;
  st.net.smoothedError = 6;
  st.randomWeightScale = 2;
  st.fillPatterns[5][0] = 0x5A;  // a restart does not rebuild the patterns
  st.plotWidth = 410;
  st.rng.SetSeed(1234);

  Restart(st, true);
  EXPECT_EQ(st.clusters.count, 0);
  EXPECT_FALSE(st.flags.simulationHasRun || st.flags.countChosen || st.flags.clustersDefined ||
               st.flags.probabilitiesEntered || st.flags.synapsesEntered ||
               st.flags.biasesEntered || st.flags.saved);
  // Follows from the cleared flags: with no clusters defined, a random set is needed and there is
  // nothing to save.
  EXPECT_TRUE(NeedsRandomClusters(st));
  EXPECT_FALSE(NeedsSaveQuestion(st));
  // The second argument of Restart becomes the initial layer choice; the remaining initial
  // parameters return to their defaults.
  EXPECT_TRUE(st.initial.twoLayers);
  EXPECT_EQ(st.initial.learningRate, Real6(0.1));
  EXPECT_EQ(st.initial.gainB, Real6(1));
  EXPECT_EQ(st.randomWeightScale, Real6(0.1));
  EXPECT_EQ(st.net.initialWx[2], Real6(0.1));
  // Restart clears the previous weight changes, unlike StartFresh, which carries them into the
  // next run.
  EXPECT_EQ(st.net.dW0[6], Real6(0));
  EXPECT_EQ(st.net.smoothedError, Real6(0));
  // The dimensions are cleared although the shape stays, so slot 4 remains a circle, now with
  // radius 0.
  EXPECT_EQ(st.clusters.circleRadius[4], Real6(0));
  EXPECT_EQ(st.clusters.rectWidth[5], Real6(0));
  EXPECT_EQ(st.clusters.probability[3], Real6(0));
  // Kept:
  EXPECT_EQ(st.clusters.shape[4], Shape::Circle);
  EXPECT_EQ(st.clusters.classOf[2], 2);
  // The live parameters and working weights keep their old values; StartFresh is what replaces
  // them before a new run.
  EXPECT_EQ(st.live.learningRate, Real6(0.01));
  EXPECT_EQ(st.net.wx[3], Real6(0.77));
  EXPECT_EQ(st.fillPatterns[5][0], 0x5A);
  EXPECT_EQ(st.plotWidth, 410);
  // The seed is not reset, so random choices after a restart continue the sequence instead of
  // repeating it.
  EXPECT_EQ(st.rng.Seed(), 1234u);

  Restart(st, false);
  EXPECT_FALSE(st.initial.twoLayers);
}

// A random set is needed whenever no clusters are defined, whatever the saved flag says. The save
// question comes only for clusters that are defined and not yet saved.
TEST(VeltState, MenuQuestions) {
  struct Case {
    bool defined, saved, random, ask;
  } cases[] = {
      {false, false, true, false},
      {false, true, true, false},
      {true, false, false, true},
      {true, true, false, false},
  };
  for (const Case& c : cases) {
    State st;
    st.flags.clustersDefined = c.defined;
    st.flags.saved = c.saved;
    EXPECT_EQ(NeedsRandomClusters(st), c.random);
    EXPECT_EQ(NeedsSaveQuestion(st), c.ask);
  }
}

}  // namespace
}  // namespace velt
