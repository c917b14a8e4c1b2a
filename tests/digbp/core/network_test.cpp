// The network record byte for byte, the target codes, the initial weights,
// the activation, the forward pass and the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "digbp/core/network.h"
#include "digitkit/core/by_extension.h"
#include "fixtures.h"

namespace digbp {
namespace {

using Bytes = Real6::Bytes;

// Takes six raw bytes as unsigned values, because a plain char may be signed and 81h would then
// not compare equal to 0x81. The caller must keep offset + 6 within the string; nothing is checked
// here.
Bytes At(const std::string& s, size_t offset) {
  Bytes b;
  for (size_t i = 0; i < 6; ++i) b[i] = static_cast<uint8_t>(s[offset + i]);
  return b;
}

// Sets only the three counts. The tests rely on all weights, biases and statistics of a fresh
// block being zero. A layer count of 2 is the one the decoder takes.
NetworkBlock SmallBlock(uint8_t hidden, uint8_t outputs) {
  NetworkBlock b;
  b.layerCount = 2;
  b.hiddenNeuronCount = hidden;
  b.outputNeuronCount = outputs;
  return b;
}

// The arrays are stored at full size whatever the counts say: hidden weights in rows of 30, output
// weights in rows of 10. So weight (j, h) lies at 3 + ((j - 1) * 30 + (h - 1)) * 6, and output
// weight (30, 10) is written although only 4 outputs are in use.
TEST(NetworkBlockTest, LayoutByteForByte) {
  NetworkBlock b = SmallBlock(30, 4);
  b.hiddenWeights[1][1] = 1.0;
  b.hiddenWeights[2][3] = -1.0;       // offset 3 + (1 * 30 + 2) * 6 = 195
  b.hiddenWeights[54][30] = 0.5;      // the last hidden weight, offset 9717
  b.outputWeights[1][1] = 85.0;       // offset 9723
  b.outputWeights[30][10] = 0.5;      // offset 9723 + 299 * 6 = 11517
  b.hiddenLayerBias[30] = 1.0;        // 11523 + 29 * 6 = 11697
  b.outputLayerBias[1] = -1.0;        // 11703
  b.outputLayerBias[10] = 0.5;        // 11757
  b.meanAbsHidden = 1.0;
  b.minAbsHidden = 0.5;
  b.sumAbsHiddenRun = 85.0;
  b.minAbsHiddenRun = -1.0;
  const std::string s = EncodeNetworkBlock(b);
  ASSERT_EQ(s.size(), 11787u);
  // The three counts differ (2, 4, 30), so a swap of two of them would show. The outputs come
  // before the hidden neurons, unlike the parameters of SmallBlock.
  EXPECT_EQ(static_cast<uint8_t>(s[0]), 2);
  EXPECT_EQ(static_cast<uint8_t>(s[1]), 4);
  EXPECT_EQ(static_cast<uint8_t>(s[2]), 30);
  // The first byte is the exponent, with 81h for 2^0, and the top bit of the last byte is the
  // sign. The leading 1 of the fraction is not stored: 85 = 64 * 1.328125 gives exponent 81h + 6 =
  // 87h and fraction 0.328125 * 128 = 42 = 2Ah.
  const Bytes one{0x81, 0, 0, 0, 0, 0}, minusOne{0x81, 0, 0, 0, 0, 0x80}, half{0x80, 0, 0, 0, 0, 0},
      e85{0x87, 0, 0, 0, 0, 0x2A}, zero{0, 0, 0, 0, 0, 0};
  struct Case { size_t offset; Bytes bytes; };
  const Case cases[] = {
      {3, one}, {9, zero}, {195, minusOne}, {9717, half}, {9723, e85}, {9729, zero},
      {11517, half}, {11697, one}, {11703, minusOne}, {11757, half},
      {11763, one}, {11769, half}, {11775, e85}, {11781, minusOne},
  };
  for (const Case& c : cases) EXPECT_EQ(At(s, c.offset), c.bytes) << "offset " << c.offset;
  // Everything else is zero.
  size_t nonzero = 0;
  for (char ch : s) nonzero += ch != 0;
  // 1.0 and 0.5 have one non-zero byte each, -1.0 and 85.0 two each. A value written to a second
  // place would raise the count even where no offset is checked.
  EXPECT_EQ(nonzero, 20u);  // 3 counts and 17 non-zero bytes of the reals
}

TEST(NetworkBlockTest, RoundTripKeepsEveryValue) {
  NetworkBlock b = SmallBlock(7, 10);
  rn::Random rng(99);
  InitWeights(b, rng, 4242);
  b.meanAbsHidden = 0.123456789;
  b.minAbsHiddenRun = 1.0;
  // Starts as an error, so that the check for None proves that a successful decode writes the
  // result too.
  NetworkFileError e = NetworkFileError::BadCounts;
  const std::optional<NetworkBlock> back = DecodeNetworkBlock(EncodeNetworkBlock(b), &e);
  ASSERT_TRUE(back);
  EXPECT_EQ(e, NetworkFileError::None);
  // Comparing the encoded bytes covers each stored field, also those not compared one by one
  // below.
  EXPECT_EQ(EncodeNetworkBlock(*back), EncodeNetworkBlock(b));
  EXPECT_EQ(back->hiddenWeights[5][7], b.hiddenWeights[5][7]);
  EXPECT_EQ(back->meanAbsHidden, b.meanAbsHidden);
}

TEST(NetworkBlockTest, RefusesWrongSizeAndCounts) {
  const std::string good = EncodeNetworkBlock(SmallBlock(10, 10));
  NetworkFileError e = NetworkFileError::None;
  // One byte short and, next, one byte too long: the size must match exactly.
  EXPECT_FALSE(DecodeNetworkBlock(good.substr(0, 11786), &e));
  EXPECT_EQ(e, NetworkFileError::WrongSize);
  EXPECT_FALSE(DecodeNetworkBlock(good + '\0', &e));
  EXPECT_EQ(e, NetworkFileError::WrongSize);
  EXPECT_FALSE(DecodeNetworkBlock(std::string(19440, '\0'), &e));  // digcpn's size
  EXPECT_EQ(e, NetworkFileError::WrongSize);

  struct Case { uint8_t layers, outputs, hidden; bool ok; };
  const Case cases[] = {
      {2, 10, 10, true}, {2, 4, 1, true}, {2, 4, 30, true},
      {1, 10, 10, false}, {3, 10, 10, false}, {2, 5, 10, false}, {2, 0, 10, false},
      {2, 10, 0, false}, {2, 10, 31, false}, {2, 10, 255, false},
  };
  // Only the first three bytes of a good record change, so the size is right and the counts alone
  // decide. Outputs may be 4 or 10, nothing between; hidden neurons run from 1 to 30.
  for (const Case& c : cases) {
    std::string s = good;
    s[0] = static_cast<char>(c.layers);
    s[1] = static_cast<char>(c.outputs);
    s[2] = static_cast<char>(c.hidden);
    const auto r = DecodeNetworkBlock(s, &e);
    EXPECT_EQ(r.has_value(), c.ok) << int(c.layers) << " " << int(c.outputs) << " " << int(c.hidden);
    if (!c.ok) {
      EXPECT_EQ(e, NetworkFileError::BadCounts);
    }
  }
}

TEST(TargetCodesTest, BinaryCodeLeastSignificantFirst) {
  const auto& t = TargetCodes();
  for (int d = 0; d <= 9; ++d) {
    // Output o carries bit o - 1 of the digit: 6 is 0110 in binary, so outputs 2 and 3 are +1 and
    // outputs 1 and 4 are -1.
    for (int o = 1; o <= 4; ++o) EXPECT_EQ(t[d][o].Value(), ((d >> (o - 1)) & 1) ? 1.0 : -1.0) << d;
    for (int o = 5; o <= 10; ++o) EXPECT_EQ(t[d][o].Value(), -1.0);
  }
  EXPECT_EQ(t[9][1].Value(), 1.0);
  EXPECT_EQ(t[9][4].Value(), 1.0);
  EXPECT_EQ(t[6][1].Value(), -1.0);
}

TEST(InitWeightsTest, UsedValuesRandomUnusedZero) {
  NetworkBlock b = SmallBlock(10, 4);
  // Old values everywhere, so that the zeros are seen to be written.
  for (auto& row : b.hiddenWeights) row.fill(7.0);
  for (auto& row : b.outputWeights) row.fill(7.0);
  b.hiddenLayerBias.fill(7.0);
  b.outputLayerBias.fill(7.0);
  rn::Random rng;
  InitWeights(b, rng, 777);
  auto checkUsed = [](Real6 v) {
    EXPECT_LE(std::fabs(v.Value()), 0.5);
    // Each used value is a whole number of 2000ths, from -1000 to 1000. Most of these have no
    // exact binary form, hence the tolerance.
    const double steps = v.Value() * 2000.0;
    EXPECT_NEAR(steps, std::round(steps), 1e-6);
  };
  std::set<double> seen;
  for (int j = 1; j <= 54; ++j)
    for (int h = 1; h <= 30; ++h) {
      if (h <= 10) {
        checkUsed(b.hiddenWeights[j][h]);
        seen.insert(b.hiddenWeights[j][h].Value());
      } else {
        EXPECT_EQ(b.hiddenWeights[j][h].Value(), 0.0);
      }
    }
  // About 470 different values are to be expected from so many draws, so 200 leaves a wide margin,
  // yet a generator stuck in a short cycle would fail.
  EXPECT_GT(seen.size(), 200u);  // 540 draws among 2001 values
  for (int h = 1; h <= 30; ++h) {
    if (h <= 10) {
      checkUsed(b.hiddenLayerBias[h]);
    } else {
      EXPECT_EQ(b.hiddenLayerBias[h].Value(), 0.0);
    }
    for (int o = 1; o <= 10; ++o) {
      // An output weight is in use only if both its hidden neuron and its output are.
      if (h <= 10 && o <= 4) {
        checkUsed(b.outputWeights[h][o]);
      } else {
        EXPECT_EQ(b.outputWeights[h][o].Value(), 0.0) << h << " " << o;
      }
    }
  }
  for (int o = 5; o <= 10; ++o) EXPECT_EQ(b.outputLayerBias[o].Value(), 0.0);

  // The draw order: output weight (1,1) takes the first two draws after the
  // reseed, output bias 1 the pair after the 300 output weights.
  rn::Random ref(777);
  const uint32_t r = ref.Below(1001), s = ref.Below(2);
  // The first draw gives the size, the second the sign, with 0 for plus. The division is done in
  // Real6, so that the rounding matches and the values can be compared exactly.
  EXPECT_EQ(b.outputWeights[1][1].Value(), (s == 0 ? 1.0 : -1.0) * (Real6(double(r)) / Real6(2000.0)).Value());
  // Skips the other 299 pairs. Only 40 of the 300 output weights are in use here, but the unused
  // ones take their draws as well; leaving those out would shift every later value for a given
  // seed.
  for (int i = 1; i < 300; ++i) { ref.Below(1001); ref.Below(2); }
  const uint32_t rb = ref.Below(1001), sb = ref.Below(2);
  EXPECT_EQ(b.outputLayerBias[1].Value(), (sb == 0 ? 1.0 : -1.0) * (Real6(double(rb)) / Real6(2000.0)).Value());
}

TEST(BipolarSigmoidTest, LimitsZeroAndSymmetry) {
  EXPECT_EQ(BipolarSigmoid(0.0).Value(), 0.0);
  // Beyond 30 in size the result is exactly the limit. Without that cutoff an argument such as
  // 1e30 would need an exponential far outside the real's range.
  EXPECT_EQ(BipolarSigmoid(-30.5).Value(), -1.0);
  EXPECT_EQ(BipolarSigmoid(31.0).Value(), 1.0);
  EXPECT_EQ(BipolarSigmoid(1e30).Value(), 1.0);
  // At +-30 exactly the formula is used (its result rounds to 1 at the
  // real's precision).
  EXPECT_NEAR(BipolarSigmoid(30.0).Value(), 1.0, 1e-12);
  EXPECT_NEAR(BipolarSigmoid(-30.0).Value(), -1.0, 1e-12);
  for (double x : {0.001, 0.3, 1.0, 2.5, 7.0, 29.0}) {
    // 2 / (1 + e^-x) - 1 equals tanh(x / 2), which gives a reference that does not depend on the
    // code under test.
    EXPECT_NEAR(BipolarSigmoid(x).Value(), std::tanh(x / 2.0), 1e-11) << x;
    EXPECT_NEAR(BipolarSigmoid(-x).Value(), -BipolarSigmoid(x).Value(), 1e-12) << x;
  }
}

TEST(ForwardPassTest, HandComputedPass) {
  Network net;
  net.block = SmallBlock(2, 10);
  net.trainingStage = 1;
  Pattern x;
  for (int k = 1; k <= 54; ++k) x.Cell(k) = -1;
  x.Cell(1) = 1;
  x.Cell(54) = 7;  // any value but -1 is lit
  net.block.hiddenWeights[1][1] = 0.5;
  net.block.hiddenWeights[2][1] = 0.25;   // dark input: -0.25
  net.block.hiddenWeights[54][1] = 0.125;
  net.block.hiddenLayerBias[1] = 0.25;    // net 1 = 0.25 + 0.5 - 0.25 + 0.125 = 0.625
  net.block.hiddenWeights[3][2] = 1.0;    // net 2 = -1
  net.block.outputWeights[1][3] = 2.0;
  net.block.outputWeights[2][3] = -1.0;
  net.block.outputLayerBias[3] = 0.5;
  // The pass only lowers the minimum, so it has to start at 1, the largest size a hidden output
  // can have; from 0 it would never move.
  net.block.minAbsHiddenRun = 1.0;
  ForwardPass(net, x);
  // In numbers: y1 is about 0.3027 and y2 about -0.4621, so output 3 has the net 0.5 + 0.6054 +
  // 0.4621 = 1.5675 and the value 0.655. The sum of sizes becomes 0.7648 and the minimum 0.3027.
  const double y1 = std::tanh(0.625 / 2), y2 = std::tanh(-0.5);
  EXPECT_NEAR(net.hiddenOutputs[1].Value(), y1, 1e-11);
  EXPECT_NEAR(net.hiddenOutputs[2].Value(), y2, 1e-11);
  EXPECT_NEAR(net.netOutputs[3].Value(), std::tanh((0.5 + 2 * y1 - y2) / 2), 1e-11);
  EXPECT_EQ(net.netOutputs[1].Value(), 0.0);  // all weights 0
  EXPECT_NEAR(net.block.sumAbsHiddenRun.Value(), y1 + std::fabs(y2), 1e-11);
  EXPECT_NEAR(net.block.minAbsHiddenRun.Value(), y1, 1e-11);

  // Stage 2: hidden outputs are signs, a net of exactly 0 gives +1.
  net.trainingStage = 2;
  // Input 3 is dark, so weight 1.0 adds -1 and the bias cancels it exactly.
  net.block.hiddenLayerBias[2] = 1.0;  // net 2 = 0
  ForwardPass(net, x);
  EXPECT_EQ(net.hiddenOutputs[1].Value(), 1.0);
  EXPECT_EQ(net.hiddenOutputs[2].Value(), 1.0);
  // Only the hidden neurons turn into sign units; the outputs keep the sigmoid. The net is 1.5,
  // which gives about 0.635.
  EXPECT_NEAR(net.netOutputs[3].Value(), std::tanh((0.5 + 2 - 1) / 2.0), 1e-11);
}

TEST(ForwardPassTest, NeuronTableModeLeavesStatistics) {
  Network net;
  net.block = SmallBlock(3, 4);
  net.trainingStage = 1;
  rn::Random rng;
  InitWeights(net.block, rng, 5);
  net.block.sumAbsHiddenRun = 0.25;
  net.block.minAbsHiddenRun = 1.0;
  net.neuronTableMode = true;
  ForwardPass(net, testing::DistinctDigits()[4]);
  EXPECT_EQ(net.block.sumAbsHiddenRun.Value(), 0.25);
  EXPECT_EQ(net.block.minAbsHiddenRun.Value(), 1.0);
  for (int h = 1; h <= 3; ++h) EXPECT_EQ(net.neuronTableRow[h], net.hiddenOutputs[h]);
}

// With all weights zero each hidden net is 0 and each sign output +1, so output 7 starts at 0. The
// one new weight, on the last hidden neuron, lifts it to tanh(0.375), about 0.358; a loop that
// stopped at 29 would leave it unchanged.
TEST(ForwardPassTest, EveryOneOfThirtyHiddenFeedsTheOutputs) {
  Network net;
  net.block = SmallBlock(30, 10);
  net.trainingStage = 2;
  const Pattern x = testing::DistinctDigits()[0];
  ForwardPass(net, x);
  const Real6 before = net.netOutputs[7];
  net.block.outputWeights[30][7] = 0.75;
  ForwardPass(net, x);
  EXPECT_NE(net.netOutputs[7], before);
}

TEST(AnswerTest, TenAndFourOutputs) {
  Network net;
  net.block = SmallBlock(1, 10);
  // Output o stands for digit o - 1, so a positive output 4 means the answer 3. None or several
  // positive outputs give no answer.
  auto set = [&](std::initializer_list<int> positive) {
    for (int o = 1; o <= 10; ++o) net.netOutputs[o] = -0.5;
    for (int o : positive) net.netOutputs[o] = 0.5;
  };
  set({4});
  EXPECT_EQ(AnswerOf(net), 3);
  set({});
  EXPECT_EQ(AnswerOf(net), std::nullopt);
  set({2, 9});
  EXPECT_EQ(AnswerOf(net), std::nullopt);
  net.netOutputs[5] = 0.0;  // 0 is not positive
  set({10});
  EXPECT_EQ(AnswerOf(net), 9);

  net.block.outputNeuronCount = 4;
  for (int code = 0; code <= 15; ++code) {
    for (int o = 1; o <= 10; ++o) net.netOutputs[o] = (o <= 4 && ((code >> (o - 1)) & 1)) ? 0.9 : -0.9;
    net.netOutputs[7] = 0.9;  // outputs beyond 4 are not read
    // Four outputs can form 16 codes, but 10 to 15 are no digits and give no answer.
    if (code <= 9) {
      EXPECT_EQ(AnswerOf(net), code);
    } else {
      EXPECT_EQ(AnswerOf(net), std::nullopt) << code;
    }
  }
}

TEST(NoiseTest, FlipsCellsBelowTheRoundedPercentage) {
  const Pattern src = testing::DistinctDigits()[2];
  struct Case { double percent; int threshold; };
  // Halves round up: 12.5 becomes 13 and 0.5 becomes 1, where rounding to the nearest even number
  // would give 12 and 0. A draw from 0 to 99 flips the cell if it is below the threshold, so 13
  // means exactly 13 %.
  const Case cases[] = {{0, 0}, {12.5, 13}, {12.4, 12}, {20, 20}, {0.5, 1}, {0.49, 0}};
  for (const Case& c : cases) {
    // The second generator starts from the same seed and replays the draws in cell order, which
    // predicts each flip.
    rn::Random rng(31337), ref(31337);
    const Pattern out = NoisyCopy(src, c.percent, rng);
    for (int j = 1; j <= 54; ++j) {
      const bool flip = static_cast<int>(ref.Below(100)) < c.threshold;
      EXPECT_EQ(out.Cell(j), flip ? -src.Cell(j) : src.Cell(j)) << c.percent << " cell " << j;
    }
    // Equal seeds at the end show that a draw is taken for each cell even at 0 %, so the
    // percentage does not change what later code draws.
    EXPECT_EQ(rng.Seed(), ref.Seed()) << "one draw per cell";
  }
}

// A pattern file may hold bytes other than 01h and FFh; read by the
// toolkit, each is a lit or a dark cell, so noise flips every one of them.
TEST(NoiseTest, EveryCellOfAReadFileFlips) {
  std::string file = testing::DistinctDigits().ToBytes();
  for (size_t i = 0; i < 54; ++i) file[i] = static_cast<char>(i * 5);  // 00h, 05h, ..., FFh at 51
  PatternSet set;
  digitkit::ByExtensionTargets targets;
  targets.patterns = &set;
  // The loader has to reduce each byte to one of two values. Noise negates a cell, and only -1
  // counts as dark: a raw 5 would become -5 and a raw 0 stay 0, both still lit.
  ASSERT_EQ(digitkit::LoadFromBytes("odd.pad", file, targets), digitkit::FileResult::kOk);
  rn::Random rng(3);
  const Pattern flipped = NoisyCopy(set[0], Real6(100.0), rng);
  for (int j = 1; j <= kInputs; ++j) {
    EXPECT_NE(InputOf(flipped, j), InputOf(set[0], j)) << "cell " << j;
    // Index 51 is cell 52, since cells count from 1. The next bytes, 260 and 265, wrap to 04h and
    // 09h, so no other cell is dark.
    EXPECT_EQ(InputOf(set[0], j).Value(), j == 52 ? -1.0 : 1.0) << "cell " << j;
  }
}

TEST(NoiseTest, FlipRateFollowsThePercentage) {
  const Pattern src = testing::DistinctDigits()[5];
  rn::Random rng(1);
  int flipped = 0;
  const int copies = 2000;
  for (int i = 0; i < copies; ++i) {
    const Pattern out = NoisyCopy(src, 12.5, rng);
    for (int j = 1; j <= 54; ++j) flipped += out.Cell(j) != src.Cell(j);
  }
  // The expected rate is 0.13 and not 0.125, because the percentage is rounded first. Over 108000
  // cells the standard deviation is about 0.001, a tenth of the tolerance.
  EXPECT_NEAR(flipped / (54.0 * copies), 0.13, 0.01);
}

}  // namespace
}  // namespace digbp

namespace digbp {
namespace {
// Guards the fixture on which the other tests rest. Two random patterns differ in about 27 of 54
// cells, and the seeds are fixed, so the result is the same on every run.
TEST(FixtureTest, DigitsDifferInManyCells) {
  const PatternSet set = testing::DistinctDigits();
  for (int a = 0; a <= 9; ++a)
    for (int b = a + 1; b <= 9; ++b) {
      int differ = 0;
      for (int k = 1; k <= 54; ++k) differ += set[a].Cell(k) != set[b].Cell(k);
      EXPECT_GE(differ, 10) << a << " " << b;
    }
}
}  // namespace
}  // namespace digbp
