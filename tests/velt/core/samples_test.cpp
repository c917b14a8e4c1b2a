#include "velt/core/samples.h"

#include <gtest/gtest.h>

#include <vector>

namespace velt {
namespace {

State WithProbabilities(std::vector<double> p) {
  State st;
  st.clusters.count = static_cast<uint8_t>(p.size());
  for (size_t k = 0; k < p.size(); ++k) {
    st.clusters.probability[SlotOfCluster(static_cast<int>(k) + 1)] = p[k];
  }
  return st;
}

TEST(VeltChooseCluster, IntervalsByProbability) {
  struct Case {
    std::vector<double> probabilities;
    double r;
    int chosen;
    std::vector<int> plusOne;  // slots with target +1
  } cases[] = {
      {{30, 30}, 0.0, 3, {3}},
      {{30, 30}, 0.2999999, 3, {3}},
      {{30, 30}, 0.3, 4, {4}},          // a draw on a bound starts the next interval
      {{30, 30}, 0.99, 4, {4}},         // the shortfall goes to the last cluster
      {{0, 50, 50}, 0.0, 4, {4}},       // r = 0: the first cluster above 0
      {{50, 0, 50}, 0.5, 5, {5}},       // an empty interval is never chosen
      {{10}, 0.99, 3, {3}},             // n = 1: always the single cluster
      {{80, 80, 10}, 0.9, 4, {4}},      // an excess shortens the last one away
      {{80, 80, 10}, 0.99999, 4, {4}},
      {{25, 25, 25, 25}, 0.75, 6, {6}},
      {{25, 25, 25, 25}, 0.7499, 5, {5}},
      {{20, 20, 20, 20, 20}, 0.9, 7, {7}},
      {{50, -30, 10}, 0.3, 5, {3, 5}},  // overlapping: every slot holding r, the last chosen
  };
  for (const Case& c : cases) {
    State st = WithProbabilities(c.probabilities);
    ChooseClusterWith(st, c.r);
    EXPECT_EQ(st.net.chosenSlot, c.chosen) << c.r;
    for (int i = 3; i <= LastSlot(st.clusters.count); ++i) {
      bool plus = false;
      for (int s : c.plusOne) plus = plus || s == i;
      EXPECT_EQ(st.net.target[i], Real6(plus ? 1 : -1)) << "slot " << i << " r " << c.r;
    }
  }
}

TEST(VeltChooseCluster, ProbabilitiesChangedTakeEffectAtOnce) {
  State st = WithProbabilities({90, 10});
  ChooseClusterWith(st, 0.5);
  EXPECT_EQ(st.net.chosenSlot, 3);
  st.clusters.probability[3] = 10;
  ChooseClusterWith(st, 0.5);
  EXPECT_EQ(st.net.chosenSlot, 4);
}

TEST(VeltDrawSample, RectangleBoundsAndCircle) {
  State st;
  st.clusters.count = 2;
  st.clusters.shape[3] = Shape::Rectangle;
  st.clusters.rectX[3] = 0.2;
  st.clusters.rectY[3] = -0.4;
  st.clusters.rectWidth[3] = 0.4;
  st.clusters.rectHeight[3] = 0.2;
  st.clusters.shape[4] = Shape::Circle;
  st.clusters.circleX[4] = 0.1;
  st.clusters.circleY[4] = 0.2;
  st.clusters.circleRadius[4] = 0.5;
  // The circle's fields of slot 3 must not matter.
  st.clusters.circleX[3] = 9;
  struct Case {
    int slot;
    double r1, r2, x, y;
  } cases[] = {
      {3, 0, 0, 0.0, -0.5},                 // lower left corner included
      {3, 0.5, 0.5, 0.2, -0.4},             // the centre
      {3, 0.999999, 0.999999, 0.3999996, -0.3000002},  // up to the right and upper edges
      {4, 0, 0.3, 0.1, 0.2},                // rho = 0: the centre
      {4, 0.5, 0, 0.35, 0.2},               // theta = 0
      {4, 1.0, 0.25, 0.1, 0.7},             // theta = pi / 2
      {4, 0.5, 0.5, -0.15, 0.2},            // theta = pi
  };
  for (const Case& c : cases) {
    st.net.chosenSlot = static_cast<int16_t>(c.slot);
    DrawSampleWith(st, c.r1, c.r2);
    EXPECT_NEAR(st.net.sampleX.Value(), c.x, 1e-9) << c.slot << " " << c.r1 << " " << c.r2;
    EXPECT_NEAR(st.net.sampleY.Value(), c.y, 1e-9) << c.slot << " " << c.r1 << " " << c.r2;
  }
}

TEST(VeltDrawSample, SizeZeroGivesTheCentreEveryTime) {
  State st;
  st.clusters.count = 2;
  st.clusters.shape[3] = Shape::Circle;
  st.clusters.circleX[3] = -0.3;
  st.clusters.circleY[3] = 0.6;
  st.clusters.shape[4] = Shape::Rectangle;
  st.clusters.rectX[4] = 0.7;
  st.clusters.rectY[4] = -0.1;
  for (int slot : {3, 4}) {
    st.net.chosenSlot = static_cast<int16_t>(slot);
    for (int k = 0; k < 20; ++k) {
      DrawSample(st);
      EXPECT_EQ(st.net.sampleX, Real6(slot == 3 ? -0.3 : 0.7));
      EXPECT_EQ(st.net.sampleY, Real6(slot == 3 ? 0.6 : -0.1));
    }
  }
}

TEST(VeltDrawSample, NotClippedToTheSquare) {
  State st;
  st.clusters.count = 1;
  st.clusters.rectX[3] = 0.95;
  st.clusters.rectWidth[3] = 0.5;
  st.net.chosenSlot = 3;
  DrawSampleWith(st, 0.99, 0.5);
  EXPECT_GT(st.net.sampleX.Value(), 1.0);
}

TEST(VeltSamples, OneDrawToChooseTwoToPlace) {
  State st = WithProbabilities({50, 50});
  rn::Random ref(st.rng.Seed());
  const double r = ref.Real();
  ChooseCluster(st);
  EXPECT_EQ(st.rng.Seed(), ref.Seed());
  EXPECT_EQ(st.net.chosenSlot, r < 0.5 ? 3 : 4);
  ref.Real();
  ref.Real();
  DrawSample(st);
  EXPECT_EQ(st.rng.Seed(), ref.Seed());
}

}  // namespace
}  // namespace velt
