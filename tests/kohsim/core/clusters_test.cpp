/*
 * Pins down the geometry that decides whether circles, rectangles and weights lie within the unit
 * circle, and the functions that store shapes or draw them at random under that rule. Cases are
 * written as doubles and converted to Real6 before the call, so the edge is judged at Real6
 * precision. The setters and the random generators write to a shared State, and the tests check
 * its flags as well as its numbers. One test replays a generator from the same seed, which makes
 * the order of the draws part of the contract.
 */
#include "kohsim/core/clusters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kohsim {
namespace {

// A circle fits when the distance of its centre from the origin plus the absolute radius is at
// most 1, so touching the unit circle counts as inside. For centre (0.5, 0.5) the distance is
// 0.7071: radius 0.29 gives 0.9971 and fits, 0.3 gives 1.0071 and does not. The square of 1e30 is
// beyond the range of Real6, yet the answer has to be a plain false.
TEST(KohsimClusterTest, CirclesInsideTheUnitCircle) {
  struct Case { double x, y, r; bool inside; };
  const Case cases[] = {
      {0.5, 0.5, 0.29, true},   {0.5, 0.5, 0.3, false},   {-0.5, 0.0, 0.4, true},
      {0.0, 0.0, 1.0, true},    {0.0, 0.0, 1.0000001, false}, {0.5, 0.0, 0.5, true},
      {-0.5, 0.0, 0.5, true},   {0.0, -0.75, 0.25, true}, {0.0, -0.75, 0.2500001, false},
      {0.5, 0.0, -0.5, true},   // the absolute value of the radius counts
      {0.5, 0.0, -0.6, false},  {1.0, 0.0, 0.0, true},    {0.0, 0.0, 0.0, true},
      {1e30, 0.0, 0.0, false},  {0.0, 0.0, 1e38, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CircleInsideUnitCircle(Real6(c.x), Real6(c.y), Real6(c.r)), c.inside)
        << c.x << " " << c.y << " " << c.r;
  }
}

// The position is the centre and w and h are full sides, so the farthest corner (|x| + |w|/2, |y|
// + |h|/2) decides. The corner (1, 5E-6) exceeds a squared length of 1 by just 2.5E-11, which
// leaves no room for a tolerance in the comparison.
TEST(KohsimClusterTest, RectanglesInsideTheUnitCircle) {
  struct Case { double x, y, w, h; bool inside; };
  const Case cases[] = {
      {0.4, 0.4, 0.4, 0.4, true},       // corner (0.6, 0.6): 0.8485
      {0.4, 0.4, 0.8, 0.8, false},      // corner (0.8, 0.8): 1.131
      {-0.7, -0.7, 0.2, 0.2, false},    // corner (-0.8, -0.8)
      {0.5, 0.0, 1.0, 0.0, true},       // corner (1, 0): exactly 1
      {0.5, 0.0, 1.0000001, 0.0, false},
      {0.0, 0.0, 2.0, 0.0, true},       // (1, 0) again
      {0.0, 0.0, 0.0, 2.0, true},
      {0.0, 0.0, 2.0, 0.00001, false},  // corner (1, 5E-6)
      {0.0, 0.0, -2.0, 0.0, true},      // absolute values
      {-0.25, 0.0, 1.5, 0.0, true},     // farthest corner |x| + w/2 = 1
      {0.0, 0.0, 1e38, 1e38, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectangleInsideUnitCircle(Real6(c.x), Real6(c.y), Real6(c.w), Real6(c.h)), c.inside)
        << c.x << " " << c.y << " " << c.w << " " << c.h;
  }
}

// Length exactly 1 is still inside. For (0.71, 0.71) the squares add up to 1.0082, so it is
// refused.
TEST(KohsimClusterTest, WeightsOfLengthAtMostOne) {
  struct Case { double x, y; bool inside; };
  const Case cases[] = {
      {0.5, 0.5, true}, {0.8, 0.8, false}, {-0.5, -0.5, true}, {1.0, 0.0, true},
      {0.0, -1.0, true}, {1.0000001, 0.0, false}, {0.0, 0.0, true}, {0.71, 0.71, false},
      {1e20, 0.0, false}, {-1e38, -1e38, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeightInsideUnitCircle(Real6(c.x), Real6(c.y)), c.inside) << c.x << " " << c.y;
  }
}

TEST(KohsimClusterTest, TypedClusterCommitsOnlyWhenInside) {
  State st;
  st.clusters.count = 2;
  EXPECT_TRUE(SetCircle(st, 1, Real6(0.5), Real6(0.5), Real6(0.29)));
  EXPECT_EQ(st.clusters.kind[1], ClusterKind::Circle);
  EXPECT_EQ(st.clusters.circleRadius[1], Real6(0.29));
  EXPECT_EQ(st.editedKind, ClusterKind::Circle);
  // A refused rectangle leaves cluster 1 the circle it was.
  EXPECT_FALSE(SetRectangle(st, 1, Real6(0.4), Real6(0.4), Real6(0.8), Real6(0.8)));
  // The edited kind follows the attempt, even when the shape itself is refused.
  EXPECT_EQ(st.editedKind, ClusterKind::Rectangle);
  EXPECT_EQ(st.clusters.kind[1], ClusterKind::Circle);
  EXPECT_EQ(st.clusters.rectWidth[1], Real6(0));
  EXPECT_TRUE(SetRectangle(st, 1, Real6(0.4), Real6(0.4), Real6(0.4), Real6(0.4)));
  EXPECT_EQ(st.clusters.kind[1], ClusterKind::Rectangle);
  EXPECT_EQ(st.clusters.circleRadius[1], Real6(0.29));  // the other kind's fields stay
  // This circle would fit, so it is the index that causes the refusal: clusters are numbered from
  // 1.
  EXPECT_FALSE(SetCircle(st, 0, Real6(0), Real6(0), Real6(0.1)));
  EXPECT_FALSE(SetCircle(st, 8, Real6(0), Real6(0), Real6(0.1)));
}

TEST(KohsimRandomClusters, DrawsFittingClustersWithEqualShares) {
  for (int count = 1; count <= 7; ++count) {
    State st;
    st.clusters.count = static_cast<int16_t>(count);
    // Set beforehand so that finding it false afterwards shows the call cleared it: new clusters
    // make the old weights undefined.
    st.weightsDefined = true;
    rn::Random rng(777u + static_cast<unsigned>(count));
    ASSERT_EQ(RandomClusters(st, rng, Real6(0.6)), RandomClustersResult::Drawn);
    EXPECT_TRUE(st.clustersDefined);
    EXPECT_TRUE(st.probabilitiesDefined);
    EXPECT_FALSE(st.weightsDefined);
    EXPECT_EQ(st.editedKind, st.clusters.kind[count]);
    for (int k = 1; k <= count; ++k) {
      EXPECT_TRUE(ClusterInsideUnitCircle(st.clusters, k)) << count << " " << k;
      EXPECT_NEAR(st.clusters.probability[k].Value(), 100.0 / count, 1e-9);
    }
  }
}

TEST(KohsimRandomClusters, DrawOrderOfShapePositionAndSize) {
  State st;
  st.clusters.count = 2;
  rn::Random rng(4242);
  const Real6 d(0.5);
  ASSERT_EQ(RandomClusters(st, rng, d), RandomClustersResult::Drawn);
  // Replay the draws: shape, then position and size until the cluster fits.
  rn::Random replay(4242);
  for (int k = 1; k <= 2; ++k) {
    // The shape is drawn once per cluster, outside the retry loop, so a rejected position or size
    // never changes a circle into a rectangle.
    const bool circle = replay.Below(2) == 1;
    ASSERT_EQ(st.clusters.kind[k], circle ? ClusterKind::Circle : ClusterKind::Rectangle);
    for (;;) {
      if (circle) {
        // The circle takes y before x. Declarators in one declaration are initialised from left to
        // right, so reordering these names would change which draw each one gets.
        const Real6 y(replay.Real()), x(replay.Real()), r(replay.Real());
        // The results are compared for exact equality, so the grouping matters: halving d first
        // may round differently from halving the product.
        const Real6 radius = r * (d / Real6(2));
        if (!CircleInsideUnitCircle(x, y, radius)) continue;
        EXPECT_EQ(st.clusters.circleX[k], x);
        EXPECT_EQ(st.clusters.circleY[k], y);
        EXPECT_EQ(st.clusters.circleRadius[k], radius);
      } else {
        // Here x comes before y, and the height is drawn before the width.
        const Real6 x(replay.Real()), y(replay.Real()), h(replay.Real()), w(replay.Real());
        if (!RectangleInsideUnitCircle(x, y, w * d, h * d)) continue;
        EXPECT_EQ(st.clusters.rectX[k], x);
        EXPECT_EQ(st.clusters.rectY[k], y);
        EXPECT_EQ(st.clusters.rectWidth[k], w * d);
        EXPECT_EQ(st.clusters.rectHeight[k], h * d);
      }
      break;
    }
  }
  // Equal seeds at the end show that RandomClusters took no draws beyond the ones replayed.
  EXPECT_EQ(rng.Seed(), replay.Seed());
}

// With d = 1e6 a circle fits only if its size draw is at most about 2E-6, so the attempts run out.
// Giving up must leave the earlier clusters, percentages and flags as they were, even if some
// clusters had already been drawn.
TEST(KohsimRandomClusters, TooLargeADimensionGivesUpAndChangesNothing) {
  State st;
  st.clusters.count = 3;
  st.clusters.kind[1] = ClusterKind::Circle;
  st.clusters.circleRadius[1] = Real6(0.1);
  st.clusters.probability[1] = Real6(20);
  st.weightsDefined = true;
  const State before = st;
  struct Case { double d; int attempts; };
  for (const Case& c : {Case{1e6, 1000}, Case{1e30, kMaxRandomClusterAttempts}, Case{1e38, 10}}) {
    rn::Random rng(99);
    EXPECT_EQ(RandomClusters(st, rng, Real6(c.d), c.attempts), RandomClustersResult::TooLarge);
    EXPECT_FALSE(st.clustersDefined);
    EXPECT_FALSE(st.probabilitiesDefined);
    EXPECT_TRUE(st.weightsDefined);
    EXPECT_EQ(st.clusters.kind, before.clusters.kind);
    EXPECT_EQ(st.clusters.circleRadius, before.clusters.circleRadius);
    EXPECT_EQ(st.clusters.probability, before.clusters.probability);
  }
  // Up to 2 a fitting draw always comes quickly.
  rn::Random rng(99);
  EXPECT_EQ(RandomClusters(st, rng, Real6(2), 10000), RandomClustersResult::Drawn);
}

// A zero dimension shrinks the shapes to points. A negative one gives negative radii and sides,
// which pass because the fit tests take absolute values.
TEST(KohsimRandomClusters, ZeroAndNegativeDimensionsFit) {
  for (double d : {0.0, -0.5}) {
    State st;
    st.clusters.count = 4;
    rn::Random rng(5);
    ASSERT_EQ(RandomClusters(st, rng, Real6(d)), RandomClustersResult::Drawn) << d;
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(ClusterInsideUnitCircle(st.clusters, k));
  }
}

TEST(KohsimRandomWeights, InsideTheQuarterDiscAndSeededFromTheClock) {
  State st;
  st.neurons.count = 30;
  rn::Random rng;
  RandomInitialWeights(st, rng, {8, 15, 42, 61});
  for (int i = 1; i <= 30; ++i) {
    EXPECT_GE(st.neurons.initialWx[i], Real6(0));
    EXPECT_GE(st.neurons.initialWy[i], Real6(0));
    EXPECT_TRUE(WeightInsideUnitCircle(st.neurons.initialWx[i], st.neurons.initialWy[i]));
    // The current weights start as exact copies of the initial ones.
    EXPECT_EQ(st.neurons.wx[i], st.neurons.initialWx[i]);
    EXPECT_EQ(st.neurons.wy[i], st.neurons.initialWy[i]);
  }
  State again;
  again.neurons.count = 30;
  // This generator starts from a different seed, yet the same clock time must give the same
  // weights, so the function has to reseed before its first draw.
  rn::Random other(123);
  RandomInitialWeights(again, other, {8, 15, 42, 61});
  EXPECT_EQ(again.neurons.initialWx, st.neurons.initialWx);
  EXPECT_EQ(again.neurons.initialWy, st.neurons.initialWy);
}

}  // namespace
}  // namespace kohsim
