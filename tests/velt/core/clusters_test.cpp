#include "velt/core/clusters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "velt/core/regions.h"

namespace velt {
namespace {

double Distance(Point a, Point b) {
  return std::hypot(a.x.Value() - b.x.Value(), a.y.Value() - b.y.Value());
}

TEST(VeltRandomClusters, SetsKeepTheirRulesOverManySeeds) {
  int counts[6] = {};
  int circles = 0, reused = 0;
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    State st;
    st.flags.saved = true;
    st.flags.probabilitiesEntered = true;
    st.clusters.probability[3] = 42;
    RandomClusters(st, seed * 2654435761u);
    const ClusterSet& c = st.clusters;
    ASSERT_GE(c.count, 2);
    ASSERT_LE(c.count, 4);
    ++counts[c.count];
    EXPECT_TRUE(st.flags.countChosen);
    EXPECT_TRUE(st.flags.clustersDefined);
    EXPECT_FALSE(st.flags.saved);
    EXPECT_TRUE(st.flags.probabilitiesEntered);  // not touched
    EXPECT_EQ(c.probability[3], Real6(42));
    int highest = 0;
    for (int k = 1; k <= c.count; ++k) {
      const int slot = SlotOfCluster(k);
      // Classes without gaps: the next new one, or one already given.
      ASSERT_GE(c.classOf[k], 1);
      ASSERT_LE(c.classOf[k], highest + 1) << "seed " << seed;
      if (k == 1) {
        EXPECT_EQ(c.classOf[k], 1);
      }
      if (c.classOf[k] <= highest) ++reused;
      highest = std::max<int>(highest, c.classOf[k]);
      if (c.shape[slot] == Shape::Circle) {
        ++circles;
        EXPECT_GE(c.circleRadius[slot].Value(), 0.03);
        EXPECT_LT(c.circleRadius[slot].Value(), 0.10);
      } else {
        EXPECT_GE(c.rectWidth[slot].Value(), 0.03);
        EXPECT_LT(c.rectWidth[slot].Value(), 0.10);
        EXPECT_GE(c.rectHeight[slot].Value(), 0.03);
        EXPECT_LT(c.rectHeight[slot].Value(), 0.10);
      }
      const Point p = ClusterCentre(c, slot);
      EXPECT_GT(p.x.Value(), -0.9);
      EXPECT_LE(p.x.Value(), 0.9);
      EXPECT_GE(Distance(p, {0, 0}), 0.3 - 1e-12);
      for (int j = 1; j < k; ++j) {
        EXPECT_GE(Distance(p, ClusterCentre(c, SlotOfCluster(j))), 0.3 - 1e-12) << seed;
      }
    }
    // The class counter ends at the highest class given (it is raised only
    // before a later cluster).
    EXPECT_LE(c.classCounter, highest + 1);
  }
  // Each count, both shapes and reused classes all occur.
  EXPECT_GT(counts[2], 400);
  EXPECT_GT(counts[3], 400);
  EXPECT_GT(counts[4], 400);
  EXPECT_GT(circles, 1000);
  EXPECT_GT(reused, 100);
}

TEST(VeltRandomClusters, ChosenCountIsKeptAndSeedDecidesAll) {
  for (uint8_t n : {1, 5}) {
    State a, b;
    SetClusterCount(a, n);
    SetClusterCount(b, n);
    b.rng.SetSeed(999);  // overwritten by the reseed
    RandomClusters(a, 31337);
    RandomClusters(b, 31337);
    EXPECT_EQ(a.clusters.count, n);
    for (int i = 3; i <= LastSlot(n); ++i) {
      EXPECT_EQ(a.clusters.shape[i], b.clusters.shape[i]);
      EXPECT_EQ(ClusterCentre(a.clusters, i).x, ClusterCentre(b.clusters, i).x);
      EXPECT_EQ(a.clusters.classOf[i - 2], b.clusters.classOf[i - 2]);
    }
    EXPECT_EQ(a.rng.Seed(), b.rng.Seed());
  }
}

TEST(VeltRandomClusters, CountOutsideItsRangeIsDrawnAfresh) {
  State st;
  st.flags.countChosen = true;  // but no count
  RandomClusters(st, 77);
  EXPECT_GE(st.clusters.count, 2);
  EXPECT_LE(st.clusters.count, 4);
}

TEST(VeltRandomClusters, DrawOrderOfTheFirstCluster) {
  // Random(3) for the count, Random(5) for the class, Random(100) for the
  // shape, then the size(s), then centre attempts of two reals.
  const uint32_t seed = 4242;
  State st;
  RandomClusters(st, seed);
  rn::Random ref(seed);
  EXPECT_EQ(st.clusters.count, ref.Below(3) + 2);
  ref.Below(5);
  const bool circle = ref.Below(100) % 2 == 1;
  EXPECT_EQ(st.clusters.shape[3], circle ? Shape::Circle : Shape::Rectangle);
  if (circle) {
    EXPECT_EQ(st.clusters.circleRadius[3], Real6(0.07) * Real6(ref.Real()) + Real6(0.03));
  } else {
    EXPECT_EQ(st.clusters.rectHeight[3], Real6(0.07) * Real6(ref.Real()) + Real6(0.03));
    EXPECT_EQ(st.clusters.rectWidth[3], Real6(0.07) * Real6(ref.Real()) + Real6(0.03));
  }
  // The first centre accepted is the first attempt at least 0.3 from the
  // origin.
  for (;;) {
    const Real6 x = Real6(0.9) - Real6(1.8) * Real6(ref.Real());
    const Real6 y = Real6(0.9) - Real6(1.8) * Real6(ref.Real());
    if (std::hypot(x.Value(), y.Value()) >= 0.3) {
      EXPECT_EQ(ClusterCentre(st.clusters, 3).x, x);
      EXPECT_EQ(ClusterCentre(st.clusters, 3).y, y);
      break;
    }
  }
}

TEST(VeltClusterDialog, CountKeys) {
  for (int key = 0; key < 256; ++key) {
    const auto n = CountFromKey(static_cast<uint8_t>(key));
    if (key >= '1' && key <= '5') {
      ASSERT_TRUE(n.has_value());
      EXPECT_EQ(*n, key - '0');
    } else {
      EXPECT_FALSE(n.has_value()) << key;
    }
  }
}

TEST(VeltClusterDialog, NewCountClearsTheSetUp) {
  State st;
  st.flags = {true, false, true, true, true, true, true};
  SetClusterCount(st, 4);
  EXPECT_EQ(st.clusters.count, 4);
  EXPECT_TRUE(st.flags.countChosen);
  EXPECT_FALSE(st.flags.simulationHasRun || st.flags.clustersDefined ||
               st.flags.probabilitiesEntered || st.flags.synapsesEntered ||
               st.flags.biasesEntered || st.flags.saved);
  State other;
  MarkCountChosen(other);
  EXPECT_TRUE(other.flags.countChosen);
}

TEST(VeltClusterDialog, ClassesHandedOut) {
  State st;
  SetClusterCount(st, 3);
  BeginClusterEntry(st);
  EXPECT_TRUE(st.flags.clustersDefined);
  // Cluster 1 can only have class 1.
  EXPECT_EQ(OfferClass(st, 1), 1);
  EXPECT_EQ(ClassFromDigit(st, '1'), std::optional<uint8_t>(1));
  EXPECT_FALSE(ClassFromDigit(st, '2').has_value());
  EXPECT_EQ(NextClass(st, 1), 1);
  EndCluster(st, 1);
  // Cluster 2 is offered class 2; the user goes back to 1.
  EXPECT_EQ(OfferClass(st, 2), 2);
  EXPECT_EQ(NextClass(st, 2), 1);
  EXPECT_EQ(NextClass(st, 1), 2);
  struct Digit {
    uint8_t key;
    bool ok;
  } digits[] = {{'0', false}, {'1', true}, {'2', true}, {'3', false}, {'9', false}, {'a', false}};
  for (const Digit& d : digits) EXPECT_EQ(ClassFromDigit(st, d.key).has_value(), d.ok) << d.key;
  st.clusters.classOf[2] = 1;
  EndCluster(st, 2);
  // Still class 2 for cluster 3.
  EXPECT_EQ(OfferClass(st, 3), 2);
  EndCluster(st, 3);  // the last cluster does not raise the counter
  EXPECT_EQ(st.clusters.classCounter, 2);
  // T again restarts at 1.
  BeginClusterEntry(st);
  EXPECT_EQ(OfferClass(st, 1), 1);
}

TEST(VeltClusterDialog, ProbabilityEntry) {
  struct Case {
    std::vector<double> firstOnes;  // slots 3 .. n + 1
    bool ok;
    double last;
  } cases[] = {
      {{}, true, 100},            // n = 1: the single cluster gets 100
      {{30, 20}, true, 50},
      {{60, 40}, true, 0},        // exactly 100: the last gets 0
      {{60, 40.5}, false, 0},
      {{-20}, true, 120},         // no range check
      {{1e38, 1e38}, false, 0},   // beyond the range of a Real6: refused
      {{-1e38, -1e38}, false, 0},
  };
  for (const Case& c : cases) {
    State st;
    SetClusterCount(st, static_cast<uint8_t>(c.firstOnes.size() + 1));
    st.flags.probabilitiesEntered = true;
    BeginProbabilityEntry(st);
    EXPECT_FALSE(st.flags.probabilitiesEntered);
    for (size_t i = 0; i < c.firstOnes.size(); ++i) st.clusters.probability[3 + i] = c.firstOnes[i];
    const int lastSlot = LastSlot(st.clusters.count);
    st.clusters.probability[lastSlot] = 77;
    const auto r = FinishProbabilities(st);
    EXPECT_EQ(r.has_value(), c.ok);
    EXPECT_EQ(st.flags.probabilitiesEntered, c.ok);
    if (c.ok) {
      EXPECT_EQ(*r, Real6(c.last));
      EXPECT_EQ(st.clusters.probability[lastSlot], Real6(c.last));
    } else {
      EXPECT_EQ(st.clusters.probability[lastSlot], Real6(77));
      // The typed ones stay.
      EXPECT_EQ(st.clusters.probability[3], Real6(c.firstOnes[0]));
    }
  }
  // A remainder beyond the range is held at the range's end, with its sign.
  State st;
  SetClusterCount(st, 3);
  st.clusters.probability[3] = 1e38;
  st.clusters.probability[4] = 1e38;
  EXPECT_EQ(ProbabilityRemainder(st), Real6(-Real6::kMax));
}

TEST(VeltParametersDialog, LayerField) {
  struct Case {
    double v;
    bool typed;
    bool accepted;
    bool fromOne, fromTwo;  // choice after, from one layer and from two
  } cases[] = {
      {2, true, true, true, true},
      {1, true, true, false, false},
      {0.5, true, true, false, false},
      {2.5, true, true, false, false},
      {0, true, true, false, true},      // unchanged
      {-0.5, true, true, false, true},   // unchanged
      {-1, true, false, false, true},
      {3, true, false, false, true},
      {7, true, false, false, true},
      {0, false, true, false, true},     // Enter alone ("0" untyped): unchanged
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayerFieldAccepts(c.v), c.accepted) << c.v;
    if (!c.accepted) continue;
    EXPECT_EQ(LayerChoiceAfter(c.v, c.typed, false), c.fromOne) << c.v;
    EXPECT_EQ(LayerChoiceAfter(c.v, c.typed, true), c.fromTwo) << c.v;
  }
}

}  // namespace
}  // namespace velt
