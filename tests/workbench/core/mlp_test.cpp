/*
 * Takes TMLP through its working order: setters store the parameters, Init draws the weights,
 * SetInput and Evaluate run a forward pass, and SetInput, SetTarget and TrainStep make one
 * learning step. A new network starts its random sequence at the same place, so the weights after
 * Init are known numbers and can be checked as constants. Other expected values are recomputed
 * here from a copy of the neurons taken before the step. The later tests cover the weight table
 * and the overflow flag, which Evaluate and TrainStep raise and Init clears.
 */
#include "workbench/core/mlp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "common/random.h"

namespace sorvani {
namespace {

// The fields stand in the order in which Init draws them for a neuron.
struct Weights {
  double in, out, bias;
};

TEST(TMLP, CreateSetsTheDefaults) {
  TMLP net;
  EXPECT_EQ(net.GetEpochs(), 100000);
  EXPECT_EQ(net.GetHiddenCount(), 3);
  // The scaled accessors hold whole numbers: 100 / 1000 is the rate 0.1 and 20 / 100 the range
  // 0.2.
  EXPECT_EQ(net.GetLearningRate1000(), 100);
  EXPECT_EQ(net.GetInitRange100(), 20);
  EXPECT_EQ(net.GetLearningRate(), 0.1);
  EXPECT_EQ(net.GetInitRange(), 0.2);
  EXPECT_EQ(net.GetInputMin(), -1.0);
  EXPECT_EQ(net.GetInputMax(), 1.0);
  EXPECT_EQ(net.GetOutputMax(), 1.0);
  // Three hidden neurons are configured, but none exists before Init.
  EXPECT_TRUE(net.GetNeurons().empty());
  EXPECT_EQ(net.GetOutputBias(), 0.0);
}

TEST(TMLP, FirstNetworkAfterStartIsTheReferenceNetwork) {
  // The generator starts at 0 and its first ten draws below 1000 are these.
  rn::Random r;
  const std::vector<uint32_t> draws = {0, 31, 861, 202, 272, 671, 318, 161, 372, 425};
  for (uint32_t d : draws) EXPECT_EQ(r.Below(1000), d);

  TMLP net;
  net.Init();
  // A weight is draw / 1000 * 2 * range - range. With range 0.2 the draws 0, 31 and 861 give -0.2,
  // 0.0124 - 0.2 = -0.1876 and 0.3444 - 0.2 = 0.1444 for the first neuron. The tenth draw, 425,
  // gives the output bias 0.17 - 0.2 = -0.03.
  const Weights expected[] = {
      {-0.2, -0.1876, 0.1444}, {-0.1192, -0.0912, 0.0684}, {-0.0728, -0.1356, -0.0512}};
  ASSERT_EQ(net.GetNeurons().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const THiddenNeuron& h = net.GetNeurons()[i];
    EXPECT_NEAR(h.InputWeight, expected[i].in, 1e-15);
    EXPECT_NEAR(h.OutputWeight, expected[i].out, 1e-15);
    EXPECT_NEAR(h.Bias, expected[i].bias, 1e-15);
    EXPECT_EQ(h.Value, 0.0);
    EXPECT_EQ(h.Delta, 0.0);
  }
  EXPECT_NEAR(net.GetOutputBias(), -0.03, 1e-15);
  EXPECT_EQ(net.GetRandom().Seed(), r.Seed());  // exactly ten draws
}

TEST(TMLP, EveryInitContinuesTheRandomSequence) {
  TMLP net;
  net.Init();
  net.Init();
  // The second network comes from draws 11 to 20 of the sequence.
  rn::Random r;
  // Skips what the first Init used: three draws for each of three neurons and one for the output
  // bias.
  for (int i = 0; i < 10; ++i) r.Below(1000);
  // Each call takes the next draw, so the order of the checks below is part of what is tested:
  // input weight, output weight, bias, and the output bias last.
  auto value = [&r] { return static_cast<double>(r.Below(1000)) / 1000 * 2 * 0.2 - 0.2; };
  for (const THiddenNeuron& h : net.GetNeurons()) {
    EXPECT_EQ(h.InputWeight, value());
    EXPECT_EQ(h.OutputWeight, value());
    EXPECT_EQ(h.Bias, value());
  }
  EXPECT_EQ(net.GetOutputBias(), value());
}

TEST(TMLP, WeightsLieOnTheGridOfTheInitialRange) {
  TMLP net;
  net.SetHiddenCount(100);
  net.SetInitRange100(100);
  net.Init();
  // Both start at the far end, so the first weights replace them.
  double lowest = 1, highest = -1;
  auto check = [&](double w) {
    lowest = std::min(lowest, w);
    highest = std::max(highest, w);
    // With range 1 a weight is draw / 500 - 1, so this gives back the draw itself, a whole number
    // from 0 to 999. The largest weight is 999 / 500 - 1 = 0.998, hence the upper bound below.
    const double steps = (w + 1) * 500;  // multiples of InitRange / 500
    EXPECT_NEAR(steps, std::round(steps), 1e-9);
    EXPECT_GE(w, -1.0);
    EXPECT_LE(w, 0.998 + 1e-12);
  };
  for (const THiddenNeuron& h : net.GetNeurons()) {
    check(h.InputWeight);
    check(h.OutputWeight);
    check(h.Bias);
  }
  check(net.GetOutputBias());
  // Guards against weights that sit on the grid but crowd around 0. The sequence is fixed, so the
  // outcome doesn't change from run to run.
  EXPECT_LT(lowest, -0.5);
  EXPECT_GT(highest, 0.5);
}

TEST(TMLP, InitKeepsPresentNeuronsAndAddsZeroedOnes) {
  TMLP net;
  net.Init();
  net.SetInput(0.5);
  // Fills the neurons' Value fields. Without this pass they would still be 0, and kept neurons
  // would look just like zeroed ones.
  net.Evaluate();
  std::vector<double> values;
  for (const THiddenNeuron& h : net.GetNeurons()) values.push_back(h.Value);
  net.SetHiddenCount(5);
  net.Init();
  ASSERT_EQ(net.GetNeurons().size(), 5u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(net.GetNeurons()[i].Value, values[i]);
  EXPECT_EQ(net.GetNeurons()[3].Value, 0.0);
  EXPECT_EQ(net.GetNeurons()[4].Delta, 0.0);
}

TEST(TMLP, MappingsAreTheIdentityWithTheFixedBounds) {
  TMLP net;
  net.Init();
  // The results must match to the last bit, also outside the bounds -1 and 1. 1e-20 would vanish
  // if a mapping added 1 and took it off again.
  for (double x : {0.5, -1.0, 1.0, 0.0, 0.1, 1e-20, -0.0272782, 3.0, 1e300, -1e308}) {
    net.SetInput(x);
    EXPECT_EQ(net.GetRawInput(), x);
    net.SetTarget(x);
    EXPECT_EQ(net.GetRawTarget(), x);
  }
  net.SetInput(0.5);
  net.Evaluate();
  EXPECT_EQ(net.GetOutput(), net.GetRawOutput());
}

TEST(TMLP, ForwardPassAndTrainStepOnTheFirstNetwork) {
  TMLP net;
  net.Init();
  // A copy, because TrainStep changes the neurons in place and the expected updates start from the
  // old weights.
  const std::vector<THiddenNeuron> before = net.GetNeurons();
  const double bias0 = net.GetOutputBias();
  const double x = 0.5, y = 0.25, lr = 0.1;

  // For x = 0.5 this comes to about -0.02728: the bias -0.03 plus about 0.00272 from the three
  // neurons.
  double out = bias0;
  std::vector<double> v;
  for (const THiddenNeuron& h : before) {
    v.push_back(std::tanh(x * h.InputWeight + h.Bias));
    out += v.back() * h.OutputWeight;
  }
  net.SetInput(x);
  net.Evaluate();
  EXPECT_NEAR(net.GetOutput(), out, 1e-15);
  double sumHidden = 0;
  for (int j = 0; j < 3; ++j) {
    // The hidden output is the neuron's weighted share of the sum, not its bare tangent, so the
    // shares plus the output bias make up the output.
    EXPECT_NEAR(net.GetHiddenOutput(j), v[j] * before[j].OutputWeight, 1e-15);
    sumHidden += net.GetHiddenOutput(j);
  }
  EXPECT_NEAR(sumHidden + bias0, net.GetOutput(), 1e-15);
  // An index past either end gives 0 instead of reading outside the neurons.
  EXPECT_EQ(net.GetHiddenOutput(3), 0.0);
  EXPECT_EQ(net.GetHiddenOutput(-1), 0.0);

  net.SetTarget(y);
  net.TrainStep();
  // Target minus output, about 0.27728 here, so corrections are added. The output bias moves by
  // 0.1 * 0.27728, from -0.03 to about -0.00227.
  const double err = y - out;
  EXPECT_NEAR(net.GetError(), err, 1e-15);
  EXPECT_NEAR(net.GetOutputBias(), bias0 + lr * err, 1e-15);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The delta uses the output weight from before the update.
    const double delta = err * before[i].OutputWeight * (1 - v[i] * v[i]);
    const THiddenNeuron& h = net.GetNeurons()[i];
    EXPECT_NEAR(h.Delta, delta, 1e-15);
    EXPECT_NEAR(h.Bias, before[i].Bias + lr * delta, 1e-15);
    EXPECT_NEAR(h.OutputWeight, before[i].OutputWeight + lr * err * v[i], 1e-15);
    EXPECT_NEAR(h.InputWeight, before[i].InputWeight + lr * delta * x, 1e-15);
  }
}

TEST(TMLP, ZeroInitialRangeMovesOnlyTheOutputBias) {
  TMLP net;
  // With range 0 the weights and biases start at 0, so every tangent is 0 and the output weights
  // get err * 0. The deltas contain the output weight, so they are 0 too, and input weights and
  // biases stay put. The output bias takes the error directly and is the one value that can move.
  net.SetInitRange100(0);
  net.Init();
  for (int step = 0; step < 50; ++step) {
    net.SetInput(step % 2 ? 0.7 : -0.3);
    net.SetTarget(step % 2 ? 0.4 : 0.9);
    net.TrainStep();
  }
  for (const THiddenNeuron& h : net.GetNeurons()) {
    EXPECT_EQ(h.InputWeight, 0.0);
    EXPECT_EQ(h.OutputWeight, 0.0);
    EXPECT_EQ(h.Bias, 0.0);
    EXPECT_EQ(h.Value, 0.0);
    EXPECT_EQ(h.Delta, 0.0);
  }
  EXPECT_NE(net.GetOutputBias(), 0.0);
  // The fitted curve is a horizontal line.
  net.SetInput(-1);
  net.Evaluate();
  const double left = net.GetOutput();
  net.SetInput(1);
  net.Evaluate();
  EXPECT_EQ(net.GetOutput(), left);
  EXPECT_EQ(left, net.GetOutputBias());
}

TEST(TMLP, ZeroLearningRateLeavesTheNetworkUnchanged) {
  TMLP net;
  net.SetLearningRate1000(0);
  net.Init();
  const std::vector<THiddenNeuron> before = net.GetNeurons();
  const double bias = net.GetOutputBias();
  for (int step = 0; step < 20; ++step) {
    net.SetInput(0.1 * step - 1);
    net.SetTarget(0.5);
    net.TrainStep();
  }
  for (size_t i = 0; i < before.size(); ++i) {
    // Exact equality is right here: a correction multiplied by rate 0 adds 0 to the weight.
    EXPECT_EQ(net.GetNeurons()[i].InputWeight, before[i].InputWeight);
    EXPECT_EQ(net.GetNeurons()[i].OutputWeight, before[i].OutputWeight);
    EXPECT_EQ(net.GetNeurons()[i].Bias, before[i].Bias);
  }
  EXPECT_EQ(net.GetOutputBias(), bias);
}

TEST(TMLP, ScaledAccessorsGiveBackTheWholeNumberLastSet) {
  // A getter that cut instead of rounding would fail on such values: 0.29 * 100 is slightly below
  // 29 in doubles and would come back as 28.
  for (int32_t v : {0, 1, 3, 7, 29, 100, 250, 333, 999, 1000, -1, -7, 123456789, INT32_MAX,
                    INT32_MIN}) {
    SCOPED_TRACE(v);
    TMLP net;
    net.SetLearningRate1000(v);
    EXPECT_EQ(net.GetLearningRate1000(), v);
    net.SetInitRange100(v);
    EXPECT_EQ(net.GetInitRange100(), v);
  }
  TMLP net;
  net.SetLearningRate1000(250);
  EXPECT_EQ(net.GetLearningRate(), 0.25);
  net.SetInitRange100(7);
  EXPECT_EQ(net.GetInitRange(), 0.07);
  net.SetEpochs(15);
  EXPECT_EQ(net.GetEpochs(), 15);
  net.SetHiddenCount(42);
  EXPECT_EQ(net.GetHiddenCount(), 42);
  EXPECT_EQ(net.GetNeurons().size(), 0u);  // only stored until Init
}

TEST(TMLP, WeightTableOfTheFirstNetwork) {
  TMLP net;
  net.Init();
  VectorCellTable grid;
  net.FillSynapsisGrid(grid, '.');
  const std::vector<std::vector<std::string>> expected = {
      {"Neurônio", "Entrada", "Saída", "Bias", "Bias de Saída"},
      {"1", "-0.2", "-0.1876", "0.1444", "-0.03"},
      {"2", "-0.1192", "-0.0912", "0.0684", ""},
      {"3", "-0.0728", "-0.1356", "-0.0512", ""},
  };
  ASSERT_EQ(grid.RowCount(), 4);
  // Cell takes the column first, while the expected table is indexed by row first.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.Cell(c, r), expected[r][c]) << c << "," << r;

  VectorCellTable comma;
  net.FillSynapsisGrid(comma, ',');
  EXPECT_EQ(comma.Cell(2, 1), "-0,1876");
  EXPECT_EQ(comma.Cell(4, 1), "-0,03");
}

TEST(TMLP, WeightTableRowCountFollowsTheHiddenCount) {
  for (int32_t hidden : {1, 2, 100}) {
    SCOPED_TRACE(hidden);
    TMLP net;
    net.SetHiddenCount(hidden);
    net.Init();
    VectorCellTable grid;
    // Starts with more rows than needed, so filling the table has to shrink it, even for 100
    // neurons and their heading row.
    grid.SetRowCount(150);
    net.FillSynapsisGrid(grid, '.');
    ASSERT_EQ(grid.RowCount(), hidden + 1);
    EXPECT_EQ(grid.Cell(4, 0), "Bias de Saída");
    EXPECT_NE(grid.Cell(4, 1), "");  // beside the first neuron
    for (int r = 2; r <= hidden; ++r) EXPECT_EQ(grid.Cell(4, r), "") << r;
    EXPECT_EQ(grid.Cell(0, hidden), std::to_string(hidden));
  }
}

TEST(TMLP, OverflowOfTheActivationIsFlagged) {
  // The first network's input weights are all negative; neuron 1 has
  // InputWeight -0.2 and Bias 0.1444, so x = 2000 gives a net input of about
  // -399.9, below the -354.9 where e^(-2x) leaves the double range, while
  // x = 1700 keeps every net input above it.
  TMLP net;
  net.Init();
  net.SetInput(1700);
  net.Evaluate();
  EXPECT_FALSE(net.Overflowed());
  EXPECT_TRUE(std::isfinite(net.GetOutput()));
  net.SetInput(2000);
  net.Evaluate();
  EXPECT_TRUE(net.Overflowed());
  net.Init();  // fresh weights clear the flag
  EXPECT_FALSE(net.Overflowed());
}

TEST(TMLP, NetInputBeyondTheDoubleRangeIsFlaggedThoughTheTangentIsOne) {
  // With InitRange 100 the first network's input weights are -100, -59.6
  // and -36.4, so x = -1e307 drives every net input past +1.8e308. The
  // tangent of that infinity is a plain 1 and the output stays finite, yet
  // the net input itself left the range of a double.
  TMLP net;
  // 10000 / 100 is a range of 100, so the draws 0, 202 and 318 become -100, -59.6 and -36.4. Times
  // -1e307 even the last gives 3.64e308, past the largest double.
  net.SetInitRange100(10000);
  net.Init();
  // The rest of the test rests on this weight, so it stops here if the starting network differs.
  ASSERT_EQ(net.GetNeurons()[0].InputWeight, -100.0);
  net.SetInput(-1e307);
  net.Evaluate();
  EXPECT_TRUE(std::isfinite(net.GetOutput()));
  EXPECT_TRUE(net.Overflowed());

  // A training step on it is flagged too, although its deltas are all 0 and
  // no weight would leave the range.
  TMLP fresh;
  fresh.SetInitRange100(10000);
  fresh.Init();
  fresh.SetInput(-1e307);
  fresh.SetTarget(0);
  fresh.TrainStep();
  EXPECT_TRUE(fresh.Overflowed());

  // Just inside the range nothing is flagged: x = -1e306 gives net inputs up
  // to about 1e308.
  TMLP inside;
  inside.SetInitRange100(10000);
  inside.Init();
  inside.SetInput(-1e306);
  inside.SetTarget(0);
  inside.TrainStep();
  EXPECT_FALSE(inside.Overflowed());
}

TEST(TMLP, DivergingTrainingIsFlagged) {
  TMLP net;
  net.SetLearningRate1000(1000);
  net.Init();
  int steps = 0;
  // The step limit ends the loop if the flag is never raised.
  while (!net.Overflowed() && steps < 10000) {
    net.SetInput(steps % 2 ? 1 : -1);
    // The first output is tiny beside the target, so the error is about -1e150. At rate 1 it goes
    // in undamped, and one step takes the output bias to about -1e150.
    net.SetTarget(steps % 2 ? 1e150 : -1e150);
    net.TrainStep();
    ++steps;
  }
  EXPECT_TRUE(net.Overflowed());
  EXPECT_LT(steps, 10000);
}

}  // namespace
}  // namespace sorvani
