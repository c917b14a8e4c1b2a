// The damage kinds: cuts of one or both layers, disturbed synapses, killed
// hidden neurons and disturbed neurons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "digbp/core/damage.h"
#include "fixtures.h"

namespace digbp {
namespace {

NetworkBlock Trained(int hidden, int outputs, uint32_t seed = 4) {
  NetworkBlock b;
  b.layerCount = 2;
  b.hiddenNeuronCount = static_cast<uint8_t>(hidden);
  b.outputNeuronCount = static_cast<uint8_t>(outputs);
  rn::Random rng;
  InitWeights(b, rng, seed);
  // No used value is 0, so that cuts can be counted.
  for (auto& row : b.hiddenWeights)
    for (Real6& v : row)
      if (v == Real6(0.0)) v = 0.001;
  for (auto& row : b.outputWeights)
    for (Real6& v : row)
      if (v == Real6(0.0)) v = 0.001;
  for (Real6& v : b.hiddenLayerBias)
    if (v == Real6(0.0)) v = 0.001;
  for (Real6& v : b.outputLayerBias)
    if (v == Real6(0.0)) v = 0.001;
  return b;
}

int ZerosLayer1(const NetworkBlock& b) {
  int n = 0;
  for (int j = 1; j <= 54; ++j)
    for (int h = 1; h <= 30; ++h) n += b.hiddenWeights[j][h] == Real6(0.0);
  return n;
}
int ZerosLayer2(const NetworkBlock& b) {
  int n = 0;
  for (int h = 1; h <= 30; ++h)
    for (int o = 1; o <= 10; ++o) n += b.outputWeights[h][o] == Real6(0.0);
  return n;
}

// Counts are used as typed as long as they do not pass 32767, the largest
// 16-bit count; the bound on the percentage depends on the layer's size. A
// negative percentage, however large, cuts nothing.
TEST(DamageTest, CutCounts) {
  constexpr int kNo = -1;  // the count does not fit: asked again
  struct Case { int hidden, outputs; double p; int layer1, layer2; };
  const Case cases[] = {
      {10, 10, 100, 550, 110}, {10, 10, 10, 55, 11}, {10, 10, 0, 0, 0}, {10, 10, -20, 0, 0},
      {10, 10, 0.1, 0, 0}, {10, 10, 200, 1100, 220}, {10, 10, 1000, 5500, 1100},
      {10, 10, 5000, 27500, 5500},
      // Layer 1 of 10 hidden neurons (550 synapses) takes up to 5957.8 %.
      {10, 10, 5957.8, 32767, 6553}, {10, 10, 5957.82, kNo, 6553}, {10, 10, -5957.8, 0, 0},
      {10, 10, -5957.82, 0, 0}, {10, 10, -5958, 0, 0},
      // Layer 2 (110 synapses) up to 29789.09 %.
      {10, 10, 29789, kNo, 32767}, {10, 10, 29790, kNo, kNo}, {10, 10, -29790, 0, 0},
      // One hidden neuron and four outputs: 55 and 8 synapses.
      {1, 4, 59576, 32766, 4766}, {1, 4, 59579, kNo, 4766}, {1, 4, 409587, kNo, 32766},
      {10, 10, 1e30, kNo, kNo}, {10, 10, -1e30, 0, 0}, {30, 10, 1.7e38, kNo, kNo},
      {30, 10, -1.7e38, 0, 0},
  };
  for (const Case& c : cases) {
    const NetworkBlock b = Trained(c.hidden, c.outputs);
    const std::optional<int> n1 = CutCountLayer1(b, c.p), n2 = CutCountLayer2(b, c.p);
    EXPECT_EQ(n1.value_or(kNo), c.layer1) << c.hidden << " hidden, " << c.p << " %";
    EXPECT_EQ(n2.value_or(kNo), c.layer2) << c.hidden << " hidden, " << c.p << " %";
  }
}

// A disturbance is taken when the largest used value times the largest
// factor (1 + |p| / 100) stays within a 64th of the real's range; the
// damage then cannot overflow, and neither can the network's sums.
TEST(DamageTest, DisturbancesStayWithinTheRealsRange) {
  NetworkBlock b = Trained(10, 10);
  b.hiddenWeights[20][3] = -1e30;  // the largest used value
  b.hiddenWeights[20][15] = 1e37;  // an unused neuron's weight counts for nothing
  const double bound = (kMaxNetworkValue / 1e30 - 1) * 100;  // about 2.66e8 %
  struct Case { double p; bool taken; };
  const Case cases[] = {{0, true},           {5000, true},         {-5000, true},
                        {bound * 0.999, true}, {-bound * 0.999, true}, {bound * 1.001, false},
                        {-bound * 1.001, false}, {1.7e38, false}};
  for (const Case& c : cases) EXPECT_EQ(DisturbPercentAccepted(b, c.p), c.taken) << c.p;

  // Each place of the largest value counts: biases and output weights too.
  NetworkBlock bias = Trained(10, 4);
  bias.outputLayerBias[4] = 1e30;
  EXPECT_FALSE(DisturbPercentAccepted(bias, bound * 1.001));
  bias.outputLayerBias[4] = 0.5;
  bias.outputWeights[10][4] = 1e30;
  EXPECT_FALSE(DisturbPercentAccepted(bias, bound * 1.001));
  bias.outputWeights[10][4] = 0.5;
  bias.outputWeights[10][5] = 1e30;  // output 5 is not used
  EXPECT_TRUE(DisturbPercentAccepted(bias, bound * 1.001));
  bias.hiddenLayerBias[2] = -1e30;
  EXPECT_FALSE(DisturbPercentAccepted(bias, bound * 1.001));

  // A network of zeros keeps its zeros whatever the percentage; a value at
  // the edge of the range refuses everything but 0.
  NetworkBlock zeros;
  zeros.hiddenNeuronCount = 5;
  zeros.outputNeuronCount = 10;
  EXPECT_TRUE(DisturbPercentAccepted(zeros, 1.7e38));
  zeros.hiddenWeights[1][1] = Real6::kMax;
  EXPECT_TRUE(DisturbPercentAccepted(zeros, 0));
  EXPECT_FALSE(DisturbPercentAccepted(zeros, 1e-6));

  // At the largest taken percentage both kinds of disturbance run through,
  // again and again, and the network can still be used: neuron 3 weighs
  // every cell of digit 3 alike, so that its sum for that digit is 54 times
  // its largest weight.
  for (int j = 1; j <= 54; ++j) b.hiddenWeights[j][3] = 1e30 * testing::DistinctDigits()[3].Cell(j);
  for (int round = 0; round < 4; ++round) {
    for (const bool neurons : {false, true}) {
      NetworkBlock d = b;
      double largest = 0;
      for (int h = 1; h <= 10; ++h)
        for (int j = 1; j <= 54; ++j) largest = std::max(largest, std::fabs(d.hiddenWeights[j][h].Value()));
      const double p = (kMaxNetworkValue / largest - 1) * 100 * 0.999999;
      ASSERT_TRUE(DisturbPercentAccepted(d, p));
      rn::Random rng;
      testing::TickingClock ticks;
      const ClockSeedSource clock = [&ticks] { return ticks(); };
      ASSERT_NO_THROW(neurons ? DisturbNeurons(d, p, rng, clock) : DisturbSynapses(d, p, rng, clock));
      for (int h = 1; h <= 10; ++h)
        for (int j = 1; j <= 54; ++j) ASSERT_LE(std::fabs(d.hiddenWeights[j][h].Value()), kMaxNetworkValue);
      Network net;
      net.block = d;
      for (int digit = 0; digit <= 9; ++digit)
        ASSERT_NO_THROW(ForwardPass(net, testing::DistinctDigits()[digit]));
      b = d;
    }
  }
}

TEST(DamageTest, LastCutPairComparison) {
  const CutPair last{5, 7};
  EXPECT_FALSE(IsCutInLayer1(last, 5, 7, 0));
  EXPECT_TRUE(IsCutInLayer1(last, 5, 7, 3));
  EXPECT_FALSE(IsCutInLayer1(last, 7, 5, 3));
  EXPECT_TRUE(IsCutInLayer2(last, 5, 7, 1));
  EXPECT_FALSE(IsCutInLayer2(last, 5, 8, 1));
}

TEST(DamageTest, CutsTouchOnlyTheirLayerAndTheUsedNeurons) {
  NetworkBlock b = Trained(10, 4);
  const NetworkBlock before = b;
  rn::Random rng;
  testing::TickingClock ticks;
  const ClockSeedSource clock = [&ticks] { return ticks(); };
  CutLayer1(b, *CutCountLayer1(b, 100), rng, clock);
  const int zeros = ZerosLayer1(b) - ZerosLayer1(before);
  // 550 cuts among 540 weights: some are cut twice.
  EXPECT_GT(zeros, 300);
  EXPECT_LE(zeros, 540);
  for (int j = 1; j <= 54; ++j)
    for (int h = 11; h <= 30; ++h) EXPECT_EQ(b.hiddenWeights[j][h], before.hiddenWeights[j][h]);
  EXPECT_EQ(b.outputWeights, before.outputWeights);
  EXPECT_EQ(b.hiddenLayerBias, before.hiddenLayerBias);

  CutLayer2(b, 5, rng, clock);
  const int cut2 = ZerosLayer2(b) - ZerosLayer2(before);
  EXPECT_GE(cut2, 1);
  EXPECT_LE(cut2, 5);
  for (int h = 1; h <= 30; ++h)
    for (int o = 1; o <= 10; ++o)
      if (h > 10 || o > 4) {
        EXPECT_EQ(b.outputWeights[h][o], before.outputWeights[h][o]);
      }
}

TEST(DamageTest, ADrawEqualToTheLastCutIsDrawnAgain) {
  NetworkBlock b = Trained(3, 10);
  rn::Random rng;
  // The clock stands still for three readings at a time: every second and
  // third draw repeats the cut just made and must be drawn again.
  int readings = 0;
  const ClockSeedSource clock = [&readings] { return static_cast<uint32_t>(1000 + (readings++ / 3)); };
  const CutPair last = CutLayer1(b, 4, rng, clock);
  EXPECT_EQ(readings, 10);  // cuts at readings 1, 4, 7, 10
  rn::Random ref(1003);
  EXPECT_EQ(last.a, ref.Below(54) + 1);
  EXPECT_EQ(last.b, ref.Below(3) + 1);
}

TEST(DamageTest, PartialDamageKeepsSignsWithinTheMaximumError) {
  for (double p : {0.0, 100.0, 30.0}) {
    NetworkBlock b = Trained(6, 10);
    const NetworkBlock before = b;
    rn::Random rng;
    testing::TickingClock ticks;
    DisturbSynapses(b, p, rng, [&ticks] { return ticks(); });
    int changed = 0;
    auto check = [&](Real6 now, Real6 old) {
      if (p == 0) {
        EXPECT_EQ(now, old);
        return;
      }
      const double ratio = now.Value() / old.Value();
      EXPECT_GE(ratio, 1 - p / 100 - 1e-12);
      EXPECT_LE(ratio, 1 + p / 100 + 1e-12);
      changed += now != old;
    };
    for (int h = 1; h <= 6; ++h) {
      check(b.hiddenLayerBias[h], before.hiddenLayerBias[h]);
      for (int j = 1; j <= 54; ++j) check(b.hiddenWeights[j][h], before.hiddenWeights[j][h]);
      for (int o = 1; o <= 10; ++o) check(b.outputWeights[h][o], before.outputWeights[h][o]);
    }
    for (int o = 1; o <= 10; ++o) check(b.outputLayerBias[o], before.outputLayerBias[o]);
    if (p > 0) {
      EXPECT_GT(changed, 300);
    }
    for (int j = 1; j <= 54; ++j) EXPECT_EQ(b.hiddenWeights[j][7], before.hiddenWeights[j][7]);
  }
}

TEST(DamageTest, DamageFactor) {
  rn::Random rng, ref(42);
  const double e = ref.Real() * 50 / 100;
  const uint32_t s = ref.Below(2);
  EXPECT_NEAR(DamageFactor(50, rng, 42).Value(), s == 0 ? 1 - e : 1 + e, 1e-11);
  EXPECT_EQ(DamageFactor(0, rng, 43).Value(), 1.0);
}

TEST(DamageTest, KilledNeuronsAreExactlyZero) {
  NetworkBlock b = Trained(5, 4);
  b.outputWeights[2][7] = 0.75;  // an unused output keeps its weight
  const NetworkBlock before = b;
  KillHiddenNeuron(b, 2);
  EXPECT_EQ(b.hiddenLayerBias[2].Value(), 0.0);
  for (int j = 1; j <= 54; ++j) EXPECT_EQ(b.hiddenWeights[j][2].Value(), 0.0);
  for (int o = 1; o <= 4; ++o) EXPECT_EQ(b.outputWeights[2][o].Value(), 0.0);
  EXPECT_EQ(b.outputWeights[2][7].Value(), 0.75);
  EXPECT_EQ(b.hiddenWeights[1][1], before.hiddenWeights[1][1]);
  EXPECT_EQ(b.outputWeights[3][1], before.outputWeights[3][1]);
  KillHiddenNeuron(b, 0);   // out of range: nothing
  KillHiddenNeuron(b, 6);
  EXPECT_EQ(b.hiddenLayerBias[1], before.hiddenLayerBias[1]);

  for (uint32_t seed : {1u, 2u, 3u, 50u}) {
    NetworkBlock two = Trained(5, 10);
    rn::Random rng;
    uint32_t t = seed;
    const auto [first, second] = KillTwoRandomNeurons(two, rng, [&t] { return t++; });
    EXPECT_NE(first, second);
    for (int h : {first, second}) {
      ASSERT_GE(h, 1);
      ASSERT_LE(h, 5);
      EXPECT_EQ(two.hiddenLayerBias[h].Value(), 0.0);
      EXPECT_EQ(two.hiddenWeights[30][h].Value(), 0.0);
      EXPECT_EQ(two.outputWeights[h][10].Value(), 0.0);
    }
  }
  // A single hidden neuron: that one is killed, and the draw ends.
  NetworkBlock one = Trained(1, 10);
  rn::Random rng;
  const auto [first, second] = KillTwoRandomNeurons(one, rng, [] { return 7u; });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(one.hiddenLayerBias[1].Value(), 0.0);
}

TEST(DamageTest, UniformDamageOneFactorPerNeuron) {
  NetworkBlock b = Trained(4, 10);
  const NetworkBlock before = b;
  rn::Random rng;
  testing::TickingClock ticks;
  DisturbNeurons(b, 80, rng, [&ticks] { return ticks(); });
  for (int h = 1; h <= 4; ++h) {
    const double f = b.hiddenLayerBias[h].Value() / before.hiddenLayerBias[h].Value();
    EXPECT_GE(f, 0.2 - 1e-12);
    EXPECT_LE(f, 1.8 + 1e-12);
    for (int j = 1; j <= 54; ++j)
      EXPECT_NEAR(b.hiddenWeights[j][h].Value(), before.hiddenWeights[j][h].Value() * f, 1e-11);
  }
  for (int o = 1; o <= 10; ++o) {
    const double f = b.outputLayerBias[o].Value() / before.outputLayerBias[o].Value();
    for (int h = 1; h <= 4; ++h)
      EXPECT_NEAR(b.outputWeights[h][o].Value(), before.outputWeights[h][o].Value() * f, 1e-11);
    EXPECT_EQ(b.outputWeights[5][o], before.outputWeights[5][o]);
  }
}

}  // namespace
}  // namespace digbp
