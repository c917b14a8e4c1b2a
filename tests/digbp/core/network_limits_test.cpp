// The largest values that a network file may carry: the reader refuses
// anything beyond them, and a network at them runs through every part of
// the program that computes with it (forward pass, neuron table, a training
// step, the operation mode, every kind of damage) without leaving the
// real's range, and is written and read again.
#include <gtest/gtest.h>

#include <string>

#include "digbp/core/damage.h"
#include "digbp/core/network.h"
#include "digbp/core/operation.h"
#include "digbp/core/training.h"
#include "fixtures.h"

namespace digbp {
namespace {

const Real6 kBound(kMaxNetworkValue);

// The next 6-byte real above v (v > 0), one unit in the last of its 40 bits.
Real6 NextAbove(Real6 v) {
  Real6::Bytes b = v.ToBytes();
  for (int i = 1; i <= 5; ++i) {
    if (i == 5) {
      const uint8_t low = static_cast<uint8_t>((b[5] & 0x7F) + 1);
      if (low == 0x80) {  // the fraction overflows: the next exponent
        b[5] = static_cast<uint8_t>(b[5] & 0x80);
        ++b[0];
      } else {
        b[5] = static_cast<uint8_t>((b[5] & 0x80) | low);
      }
      break;
    }
    if (++b[i] != 0) break;
  }
  return Real6::FromBytes(b);
}

NetworkBlock Filled(uint8_t hidden, uint8_t outputs, Real6 v, bool alternate) {
  NetworkBlock b;
  b.layerCount = 2;
  b.hiddenNeuronCount = hidden;
  b.outputNeuronCount = outputs;
  int n = 0;
  auto next = [&] { return alternate && (n++ % 3 == 1) ? -v : v; };
  for (int j = 1; j <= kInputs; ++j)
    for (int h = 1; h <= kMaxHidden; ++h) b.hiddenWeights[j][h] = next();
  for (int h = 1; h <= kMaxHidden; ++h)
    for (int o = 1; o <= kMaxOutputs; ++o) b.outputWeights[h][o] = next();
  for (int h = 1; h <= kMaxHidden; ++h) b.hiddenLayerBias[h] = next();
  for (int o = 1; o <= kMaxOutputs; ++o) b.outputLayerBias[o] = next();
  b.minAbsHiddenRun = 1.0;
  return b;
}

bool WithinBound(const NetworkBlock& b) {
  for (int j = 1; j <= kInputs; ++j)
    for (int h = 1; h <= kMaxHidden; ++h)
      if (rn::Abs(b.hiddenWeights[j][h]) > kBound) return false;
  for (int h = 1; h <= kMaxHidden; ++h)
    for (int o = 1; o <= kMaxOutputs; ++o)
      if (rn::Abs(b.outputWeights[h][o]) > kBound) return false;
  for (int h = 1; h <= kMaxHidden; ++h)
    if (rn::Abs(b.hiddenLayerBias[h]) > kBound) return false;
  for (int o = 1; o <= kMaxOutputs; ++o)
    if (rn::Abs(b.outputLayerBias[o]) > kBound) return false;
  return true;
}

TEST(NetworkLimitsTest, NextAboveIsOneUnitOfTheFortiethBit) {
  EXPECT_EQ(NextAbove(Real6(1.0)).Value(), 1.0 + 1.0 / 549755813888.0);
  EXPECT_EQ(NextAbove(Real6(2.0 - 1.0 / 549755813888.0)).Value(), 2.0);
  EXPECT_GT(NextAbove(kBound), kBound);
  EXPECT_EQ(NextAbove(kBound).Value(), Real6::Round(kBound.Value() * (1 + 0x1p-40)));
}

TEST(NetworkLimitsTest, ReaderTakesWeightsAndBiasesUpToTheBoundOnly) {
  enum Field { Hidden, Output, HiddenBias, OutputBias, UnusedHidden, UnusedOutputBias, Statistic };
  struct Case {
    Field field;
    Real6 value;
    bool ok;
    const char* what;
  };
  const Real6 above = NextAbove(kBound);
  const Real6 largest(Real6::kMax);
  const Case cases[] = {
      {Hidden, kBound, true, "hidden weight at the bound"},
      {Hidden, -kBound, true, "hidden weight at minus the bound"},
      {Output, kBound, true, "output weight at the bound"},
      {HiddenBias, -kBound, true, "hidden bias at minus the bound"},
      {OutputBias, kBound, true, "output bias at the bound"},
      {Hidden, above, false, "hidden weight just beyond"},
      {Output, -above, false, "output weight just beyond, negative"},
      {HiddenBias, above, false, "hidden bias just beyond"},
      {OutputBias, -above, false, "output bias just beyond"},
      {Hidden, largest, false, "the largest real"},
      {Output, -largest, false, "minus the largest real"},
      {UnusedHidden, above, false, "beyond, in a hidden neuron not in use"},
      {UnusedOutputBias, largest, false, "the largest real, in an output not in use"},
      {Statistic, largest, true, "the statistics are not bounded"},
  };
  for (const Case& c : cases) {
    NetworkBlock b = Filled(10, 4, Real6(0.25), true);
    switch (c.field) {
      case Hidden: b.hiddenWeights[54][10] = c.value; break;
      case Output: b.outputWeights[10][4] = c.value; break;
      case HiddenBias: b.hiddenLayerBias[1] = c.value; break;
      case OutputBias: b.outputLayerBias[4] = c.value; break;
      case UnusedHidden: b.hiddenWeights[1][11] = c.value; break;
      case UnusedOutputBias: b.outputLayerBias[10] = c.value; break;
      case Statistic:
        b.sumAbsHiddenRun = c.value;
        b.meanAbsHidden = -c.value;
        break;
    }
    NetworkFileError e = NetworkFileError::None;
    const std::optional<NetworkBlock> back = DecodeNetworkBlock(EncodeNetworkBlock(b), &e);
    EXPECT_EQ(back.has_value(), c.ok) << c.what;
    EXPECT_EQ(e, c.ok ? NetworkFileError::None : NetworkFileError::BadValues) << c.what;
    if (back) {
      EXPECT_EQ(EncodeNetworkBlock(*back), EncodeNetworkBlock(b)) << c.what;
    }
  }
}

// A network whose every weight and bias is the largest value the reader
// takes, in three sign patterns and both output layouts: every computation
// of the program runs on it.
TEST(NetworkLimitsTest, LargestNetworkRunsEveryComputation) {
  const PatternSet digits = testing::DistinctDigits();
  struct Case {
    uint8_t hidden, outputs;
    bool alternate;
    Real6 sign;
  };
  const Case cases[] = {
      {30, 10, false, Real6(1.0)}, {30, 10, false, Real6(-1.0)}, {30, 4, true, Real6(1.0)},
      {1, 10, true, Real6(-1.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.hidden) << " hidden, " << int(c.outputs) << " outputs");
    const std::optional<NetworkBlock> loaded =
        DecodeNetworkBlock(EncodeNetworkBlock(Filled(c.hidden, c.outputs, kBound * c.sign, c.alternate)));
    ASSERT_TRUE(loaded);

    // Operation mode (hidden neurons as sign units) with noise, and the
    // statistics of a sweep.
    Network net;
    net.block = *loaded;
    net.trainingStage = 2;
    rn::Random rng;
    StatisticsRun run;
    for (int d = 0; d <= 9; ++d) {
      RecordPresentation(run, PresentDigit(net, digits, d, Real6(20.0), rng, 1000u + d));
    }
    PerformanceTable table{};
    StoreRates(run, table);
    EXPECT_EQ(FormatStatisticsBlock(table).size(), static_cast<size_t>(kStatisticsBlockSize));

    // The neuron table, in both stages.
    for (int16_t stage : {1, 2}) {
      net.trainingStage = stage;
      const NeuronTable nt = BuildNeuronTable(net, digits);
      for (int d = 0; d <= 9; ++d) {
        for (int h = 1; h <= c.hidden; ++h) EXPECT_LE(rn::Abs(nt[d][h]), Real6(1.0));
      }
    }

    // A training step from these weights: a presentation of stage 1
    // (sigmoid hidden neurons) with and without the entropy option, and
    // one of stage 2.
    for (int mode = 0; mode < 3; ++mode) {
      Network step;
      step.block = *loaded;
      Trainer t;
      t.noise = 10.0;
      StartStage(t, step, 2, rng, 77);  // a stage that keeps the weights
      if (mode < 2) {
        t.stage = 1;
        step.trainingStage = 1;
      }
      if (mode == 1) TrainingKey(t, step, 'E');
      for (int i = 0; i < 5; ++i) {
        Network again = step;  // each step from the loaded weights
        Trainer ta = t;
        Present(ta, again, digits, rng);
      }
    }

    // Every kind of damage, again and again, on the loaded network: values
    // stay within the bound, and the network is read back.
    net.block = *loaded;
    testing::TickingClock clock;
    const ClockSeedSource source = [&clock] { return clock(); };
    for (int round = 0; round < 4; ++round) {
      DisturbSynapses(net.block, Real6(1000.0), rng, source);
      DisturbNeurons(net.block, Real6(-1000.0), rng, source);
      DisturbNeurons(net.block, Real6(1000.0), rng, source);
      EXPECT_TRUE(WithinBound(net.block)) << "round " << round;
    }
    CutLayer1(net.block, 55 * c.hidden, rng, source);  // a cut count of 100 %
    CutLayer2(net.block, c.outputs, rng, source);
    KillTwoRandomNeurons(net.block, rng, source);
    net.trainingStage = 1;
    ForwardPass(net, digits[3]);
    net.trainingStage = 2;
    ForwardPass(net, digits[4]);
    const std::optional<NetworkBlock> again = DecodeNetworkBlock(EncodeNetworkBlock(net.block));
    ASSERT_TRUE(again);
    EXPECT_EQ(EncodeNetworkBlock(*again), EncodeNetworkBlock(net.block));
  }
}

// A training of the program starts from random weights, whatever network
// was loaded before: two whole stages after a network at the bound stay far
// below it.
TEST(NetworkLimitsTest, TrainingStartsFromRandomWeightsWhateverWasLoaded) {
  const PatternSet digits = testing::DistinctDigits();
  Network net;
  net.block = Filled(30, 10, kBound, true);
  rn::Random rng;
  Trainer t;
  t.noise = 20.0;
  t.makeTable = true;
  StartStage(t, net, 1, rng, 5);
  while (!t.stageOver) Present(t, net, digits, rng);
  StartStage(t, net, 2, rng, 6);
  while (!t.stageOver) Present(t, net, digits, rng);
  EXPECT_EQ(t.n, kStagePresentations + 1);
  EXPECT_EQ(FormatPerformanceTable(t.table).size(), static_cast<size_t>(kTableFileSize));
  for (int j = 1; j <= kInputs; ++j)
    for (int h = 1; h <= kMaxHidden; ++h) ASSERT_LT(rn::Abs(net.block.hiddenWeights[j][h]), Real6(3.2e7));
  for (int h = 1; h <= kMaxHidden; ++h)
    for (int o = 1; o <= kMaxOutputs; ++o) ASSERT_LE(rn::Abs(net.block.outputWeights[h][o]), Real6(5000.5));
  EXPECT_TRUE(DecodeNetworkBlock(EncodeNetworkBlock(net.block)));
}

// What a training from the random initial weights makes, damaged at the
// largest percentage again and again, is always read back.
TEST(NetworkLimitsTest, TrainedAndDamagedNetworksAreReadBack) {
  const PatternSet digits = testing::DistinctDigits();
  Network net;
  net.block.layerCount = 2;
  net.block.hiddenNeuronCount = 12;
  net.block.outputNeuronCount = 4;
  rn::Random rng;
  Trainer t;
  StartStage(t, net, 1, rng, 99);
  while (!t.stageOver) Present(t, net, digits, rng);
  ASSERT_TRUE(DecodeNetworkBlock(EncodeNetworkBlock(net.block)));
  testing::TickingClock clock;
  const ClockSeedSource source = [&clock] { return clock(); };
  for (int round = 0; round < 40; ++round) {
    DisturbSynapses(net.block, Real6(1000.0), rng, source);
    DisturbNeurons(net.block, Real6(1000.0), rng, source);
    const std::optional<NetworkBlock> back = DecodeNetworkBlock(EncodeNetworkBlock(net.block));
    ASSERT_TRUE(back) << "round " << round;
    net.block = *back;
  }
  // Forty rounds of factors up to 11 have pushed values to the bound.
  bool atBound = false;
  for (int h = 1; h <= 12; ++h) atBound = atBound || rn::Abs(net.block.hiddenLayerBias[h]) == kBound;
  for (int j = 1; j <= kInputs; ++j)
    for (int h = 1; h <= 12; ++h) atBound = atBound || rn::Abs(net.block.hiddenWeights[j][h]) == kBound;
  EXPECT_TRUE(atBound);
  ForwardPass(net, digits[0]);
}

}  // namespace
}  // namespace digbp
