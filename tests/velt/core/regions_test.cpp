/*
 * Checks the geometry and colouring behind the region display: cluster outlines, the mapping of an
 * input point through the two hidden neurons, and the shade of a cell. The hand-built network from
 * Quadrants makes each output depend on the sign of one coordinate, so expected classes can be
 * read off the quadrant. Slots 1 and 2 are the hidden neurons and clusters start at slot 3, while
 * classOf counts clusters from 1. The last test pushes weights past the range of a Real6.
 */
#include "velt/core/regions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "velt/core/network.h"

namespace velt {
namespace {

// With colour on, a cluster slot gets slot + 6, so 3 gives 9 and 7 gives 13; the hidden slots 1
// and 2 get 15.
TEST(VeltRegions, SlotColours) {
  EXPECT_EQ(SlotColour(3, true), 9);
  EXPECT_EQ(SlotColour(7, true), 13);
  EXPECT_EQ(SlotColour(1, true), 15);
  EXPECT_EQ(SlotColour(2, true), 15);
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(SlotColour(i, false), 15);
}

TEST(VeltRegions, OutlinePoints) {
  ClusterSet c;
  c.shape[3] = Shape::Rectangle;
  c.rectX[3] = 0.1;
  c.rectY[3] = -0.2;
  c.rectWidth[3] = 0.4;
  c.rectHeight[3] = 0.2;
  c.circleX[3] = 5;  // the other shape's fields do not count
  c.shape[4] = Shape::Circle;
  c.circleX[4] = 0;
  c.circleY[4] = 0;
  c.circleRadius[4] = 1;
  // The points start at the middle of the left side and pass through the smaller y first. Here the
  // left edge is 0.1 - 0.4 / 2 = -0.1 and the smaller y is -0.2 - 0.2 / 2 = -0.3.
  const double rect[8][2] = {{-0.1, -0.2}, {-0.1, -0.3}, {0.1, -0.3}, {0.3, -0.3},
                             {0.3, -0.2},  {0.3, -0.1},  {0.1, -0.1}, {-0.1, -0.1}};
  // The tolerance of 1e-11 demands this rounded constant; the exact square root of 1/2 differs by
  // about 7e-6 and would fail.
  const double r = 0.7071;
  const double circ[8][2] = {{-1, 0}, {-r, -r}, {0, -1}, {r, -r}, {1, 0}, {r, r}, {0, 1}, {-r, r}};
  const auto pr = OutlinePoints(c, 3);
  const auto pc = OutlinePoints(c, 4);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(pr[i].x.Value(), rect[i][0], 1e-11) << i;
    EXPECT_NEAR(pr[i].y.Value(), rect[i][1], 1e-11) << i;
    EXPECT_NEAR(pc[i].x.Value(), circ[i][0], 1e-11) << i;
    EXPECT_NEAR(pc[i].y.Value(), circ[i][1], 1e-11) << i;
  }
  EXPECT_EQ(ClusterCentre(c, 3).x, Real6(0.1));
  EXPECT_EQ(ClusterCentre(c, 4).x, Real6(0));
  // Sizes at the end of the range: held, no overflow.
  c.rectX[5] = 1.5e38;
  // The right edge would be 1.5e38 + 0.8e38 = 2.3e38, so point 4 is held at kMax.
  c.rectWidth[5] = 1.6e38;
  const auto big = OutlinePoints(c, 5);
  EXPECT_EQ(big[4].x, Real6(Real6::kMax));
}

// Hidden neuron 1 sees x, hidden neuron 2 sees y; output 3 fires where
// h1 > 0, output 4 where h2 > 0.
State Quadrants(uint8_t class1, uint8_t class2) {
  State st;
  st.clusters.count = 2;
  st.clusters.classOf[1] = class1;
  st.clusters.classOf[2] = class2;
  st.live.gainA = 1;
  st.live.gainB = 1;
  Network& n = st.net;
  n.wx[1] = 1; n.wy[1] = 0; n.w0[1] = 0;
  n.wx[2] = 0; n.wy[2] = 1; n.w0[2] = 0;
  n.wx[3] = 1; n.wy[3] = 0; n.w0[3] = 0;
  n.wx[4] = 0; n.wy[4] = 1; n.w0[4] = 0;
  return st;
}

TEST(VeltRegions, MapThroughHidden) {
  const State st = Quadrants(1, 2);
  const Point h = MapThroughHidden(st, {0.5, -0.25});
  EXPECT_NEAR(h.x.Value(), std::tanh(0.5), 1e-11);
  EXPECT_NEAR(h.y.Value(), std::tanh(-0.25), 1e-11);
}

TEST(VeltRegions, ShadeOfCells) {
  struct Case {
    uint8_t c1, c2;
    double x, y;
    int d;
    // Class k sets bit k - 1. The colour depends on how many outputs fire, not on how many classes
    // they name.
    int classSet, colour, firing;
  } cases[] = {
      {1, 3, 0.5, 0.5, 3, 0b101, 15, 2},    // two classes OR-ed, colour 15
      {1, 3, 0.5, -0.5, 3, 0b001, 9, 1},    // slot 3 alone: its colour
      {1, 3, -0.5, 0.5, 3, 0b100, 10, 1},   // slot 4 alone
      {1, 3, -0.5, 0.5, 0, 0b100, 15, 1},   // CGA: always 15
      {1, 3, -0.5, -0.5, 3, 0, 0, 0},       // nothing fires: black
      {2, 2, 0.5, 0.5, 3, 0b010, 15, 2},    // the same class twice
      {1, 3, 0.0, -0.5, 3, 0, 0, 0},        // output exactly 0 does not fire
  };
  for (const Case& c : cases) {
    const State st = Quadrants(c.c1, c.c2);
    const RegionShade r = RegionShadeAt(st, c.x, c.y, c.d);
    EXPECT_EQ(r.classSet, c.classSet) << c.x << "," << c.y;
    EXPECT_EQ(r.colour, c.colour) << c.x << "," << c.y;
    EXPECT_EQ(r.firing, c.firing) << c.x << "," << c.y;
  }
}

TEST(VeltRegions, HugeWeightsDoNotThrow) {
  State st = Quadrants(1, 2);
  st.net.wx[1] = 1e38;
  // At x = 1 the sum is 2e38, and the output must saturate at 1.
  st.net.w0[1] = 1e38;  // the sum leaves the range of a Real6
  const Point h = MapThroughHidden(st, {1, 0});
  EXPECT_EQ(h.x, Real6(1));
  st.net.w0[1] = -1.7e38;
  st.net.wx[1] = -1e38;
  EXPECT_EQ(MapThroughHidden(st, {1, 0}).x, Real6(-1));
  EXPECT_EQ(SafeNeuronOutput(1, 1, 0.5, 0.25, 0, 1), NeuronOutput(1, 1, 0.5, 0.25, 0, 1));
  st.net.wx[3] = 1e38;
  st.net.w0[3] = 1e38;
  // At x = 0.5 hidden neuron 1 sums to -2.2e38, so the shading also meets an out-of-range sum.
  EXPECT_NO_THROW(RegionShadeAt(st, 0.5, 0.5, 3));
  EXPECT_NO_THROW(HiddenOctagon(st, 3));
}

}  // namespace
}  // namespace velt
