// One training presentation on hand-computed cases, the stage's counter,
// rate, block statistics and performance table, the keys of a stage, the
// neuron table and the "*.TAB" text.
#include <gtest/gtest.h>

#include <cmath>

#include "digbp/core/training.h"
#include "fixtures.h"

namespace digbp {
namespace {

// Everything one training test needs. Each test, and each pass of a test's loop, builds its own,
// so no weights, counters or seeds carry over.
struct Rig {
  Network net;
  Trainer t;
  PatternSet patterns = testing::DistinctDigits();
  rn::Random rng;
};

// Sets only the sizes and leaves weights and biases alone. The tests call it before a stage
// starts.
void Counts(Network& net, int hidden, int outputs) {
  net.block.layerCount = 2;
  net.block.hiddenNeuronCount = static_cast<uint8_t>(hidden);
  net.block.outputNeuronCount = static_cast<uint8_t>(outputs);
}

// Starts a stage without random weights: stage 2 keeps the weights.
void StartWithoutInit(Rig& s, int stage) {
  StartStage(s.t, s.net, 2, s.rng, 0);
  // The stage number is held by both the trainer and the network, so the two are set together.
  s.t.stage = stage;
  s.net.trainingStage = static_cast<int16_t>(stage);
}

TEST(TrainingStepTest, ZeroNetworkMovesOnlyTheOutputBiases) {
  Rig s;
  Counts(s.net, 1, 10);
  StartWithoutInit(s, 1);
  // Seeded only after the stage has started, so the start cannot shift the draws that follow.
  s.rng.SetSeed(2024);
  // The digit is the first number Present draws, so a second generator with the same seed
  // foretells it.
  const int digit = static_cast<int>(rn::Random(2024).Below(10));
  const Presentation p = Present(s.t, s.net, s.patterns, s.rng);
  EXPECT_EQ(p.digit, digit);
  EXPECT_EQ(p.number, 1);
  EXPECT_EQ(p.rate.Value(), 0.5);
  // Outputs 0, targets +-1: error terms +-0.5, biases +-0.25; the hidden
  // output is 0, so no weight moves.
  for (int o = 1; o <= 10; ++o)
    EXPECT_EQ(s.net.block.outputLayerBias[o].Value(), o == digit + 1 ? 0.25 : -0.25) << o;
  EXPECT_EQ(s.net.block.outputWeights[1][digit + 1].Value(), 0.0);
  EXPECT_EQ(s.net.block.hiddenLayerBias[1].Value(), 0.0);
  EXPECT_EQ(s.net.block.hiddenWeights[1][1].Value(), 0.0);
  // Ten outputs at 0 are each 1 away from a target of +1 or -1, which adds up to 10.
  EXPECT_EQ(p.error.Value(), 10.0);
  EXPECT_FALSE(p.hit);
  EXPECT_EQ(s.t.n, 2);
  // The trainer already holds the rate for presentation 2, about 0.4998, while p.rate is the one
  // presentation 1 used.
  EXPECT_NEAR(s.t.rate.Value(), 0.5 * (1 - 2.0 / 5001), 1e-12);
  EXPECT_EQ(s.net.noisyPatterns[digit], s.patterns[digit]);
}

// The presentation computed in doubles, for a network of one hidden neuron
// and 4 outputs.
struct Reference {
  // Indexed from 1 like the network's own arrays; element 0 stays unused.
  double hb, hw[55], ob[5], ow[5];
};

// Does in doubles what Present does in the network's reals. The order counts: all error terms come
// first, then the output biases and weights, and the hidden layer last.
void ReferenceStep(Reference& r, const Pattern& x, int digit, double rate, bool entropy) {
  double net = r.hb;
  // A cell that is not -1 enters as +1.
  for (int j = 1; j <= 54; ++j) net += (x.Cell(j) == -1 ? -1.0 : 1.0) * r.hw[j];
  // tanh(net / 2) runs from -1 to 1 and has the slope (1 - y * y) / 2, which is where the factors
  // 0.5 below come from.
  const double y = std::tanh(net / 2);
  double Y[5], d[5];
  for (int o = 1; o <= 4; ++o) Y[o] = std::tanh((r.ob[o] + r.ow[o] * y) / 2);
  for (int o = 1; o <= 4; ++o) {
    // Output o stands for bit o - 1 of the digit: for 6, binary 0110, outputs 2 and 3 aim at +1,
    // outputs 1 and 4 at -1.
    const double T = ((digit >> (o - 1)) & 1) ? 1.0 : -1.0;
    // With entropy the slope drops out and only the 0.5 stays. For T = 1 and Y = 0.8 the term is
    // 0.1 with entropy and 0.2 * 0.36 * 0.5 = 0.036 without.
    d[o] = entropy ? (T - Y[o]) * 0.5 : (T - Y[o]) * ((1 - Y[o] * Y[o]) * 0.5);
  }
  for (int o = 1; o <= 4; ++o) r.ob[o] += rate * d[o];
  for (int o = 1; o <= 4; ++o) r.ow[o] += rate * d[o] * y;
  double sum = 0;
  // Must follow the weight update above; summed before it, hd would differ and the hidden layer
  // would no longer match.
  for (int o = 1; o <= 4; ++o) sum += r.ow[o] * d[o];  // the changed weights
  const double hd = sum * 0.5 * (1 - y * y);
  for (int j = 1; j <= 54; ++j) r.hw[j] += rate * hd * (x.Cell(j) == -1 ? -1.0 : 1.0);
  r.hb += rate * hd;
}

TEST(TrainingStepTest, BackpropagationMatchesAHandComputedStep) {
  for (bool entropy : {false, true}) {
    Rig s;
    Counts(s.net, 1, 4);
    StartWithoutInit(s, 1);
    s.t.entropy = entropy;
    Reference r{};
    r.hb = 0.05;
    s.net.block.hiddenLayerBias[1] = r.hb;
    for (int j = 1; j <= 54; ++j) {
      // Gives the weights -0.02 to 0.02 in a repeating pattern, so both signs and zero occur.
      r.hw[j] = 0.01 * ((j % 5) - 2);
      s.net.block.hiddenWeights[j][1] = r.hw[j];
      r.hw[j] = s.net.block.hiddenWeights[j][1].Value();  // as the real holds it
    }
    for (int o = 1; o <= 4; ++o) {
      s.net.block.outputWeights[1][o] = 0.3 * o - 0.7;
      s.net.block.outputLayerBias[o] = -0.02 * o;
      r.ow[o] = s.net.block.outputWeights[1][o].Value();
      r.ob[o] = s.net.block.outputLayerBias[o].Value();
    }
    // Read back for the same reason as the weights: the reference has to start from the rounded
    // value, not from 0.05 itself.
    r.hb = s.net.block.hiddenLayerBias[1].Value();
    s.rng.SetSeed(77);
    double rate = 0.5;
    for (int step = 1; step <= 3; ++step) {
      const Presentation p = Present(s.t, s.net, s.patterns, s.rng);
      ReferenceStep(r, s.patterns[p.digit], p.digit, rate, entropy);
      // The rate for the next step: step 1 uses a plain 0.5, step 2 uses (1 - 2 / 5001) * 0.5.
      rate = (1 - (step + 1) / 5001.0) * 0.5;
    }
    for (int o = 1; o <= 4; ++o) {
      EXPECT_NEAR(s.net.block.outputLayerBias[o].Value(), r.ob[o], 1e-9) << entropy << o;
      EXPECT_NEAR(s.net.block.outputWeights[1][o].Value(), r.ow[o], 1e-9) << entropy << o;
      // Hidden neuron 2 lies beyond the count of 1, so its weights must stay untouched.
      EXPECT_EQ(s.net.block.outputWeights[2][o].Value(), 0.0);
    }
    for (int j = 1; j <= 54; ++j) EXPECT_NEAR(s.net.block.hiddenWeights[j][1].Value(), r.hw[j], 1e-9) << j;
    EXPECT_NEAR(s.net.block.hiddenLayerBias[1].Value(), r.hb, 1e-9);
    EXPECT_EQ(s.net.block.hiddenWeights[1][2].Value(), 0.0);
  }
}

TEST(TrainingStepTest, SecondStageChangesOnlyTheOutputLayer) {
  Rig s;
  Counts(s.net, 5, 10);
  StartStage(s.t, s.net, 1, s.rng, 99);
  // Taken after stage 1 has drawn random weights; the second start keeps them, so a later
  // difference comes from the presentations.
  const NetworkBlock before = s.net.block;
  StartWithoutInit(s, 2);
  s.rng.SetSeed(5);
  for (int i = 0; i < 50; ++i) Present(s.t, s.net, s.patterns, s.rng);
  EXPECT_EQ(s.net.block.hiddenWeights, before.hiddenWeights);
  EXPECT_EQ(s.net.block.hiddenLayerBias, before.hiddenLayerBias);
  EXPECT_NE(s.net.block.outputWeights, before.outputWeights);
}

TEST(TrainingStageTest, FullStageCountsRateStatisticsAndTable) {
  Rig s;
  Counts(s.net, 2, 10);
  s.t.makeTable = true;
  s.t.noise = 10;
  StartStage(s.t, s.net, 1, s.rng, 31);
  s.rng.SetSeed(32);
  int hitsInBlock = 0, presentations = 0;
  // The minimum starts at 1 because no hidden output exceeds that in size.
  double sumAbs = 0, minAbs = 1;
  Presentation last;
  while (!s.t.stageOver) {
    last = Present(s.t, s.net, s.patterns, s.rng);
    ++presentations;
    EXPECT_EQ(last.number, presentations);
    hitsInBlock += last.hit;
    // Present leaves the hidden outputs of its forward pass in the network, so they can be summed
    // here from outside.
    for (int h = 1; h <= 2; ++h) {
      sumAbs += std::fabs(s.net.hiddenOutputs[h].Value());
      minAbs = std::min(minAbs, std::fabs(s.net.hiddenOutputs[h].Value()));
    }
    EXPECT_EQ(last.blockEnd, presentations % 100 == 0);
    if (last.blockEnd) {
      const int k = presentations / 100;
      EXPECT_EQ(last.blockHits, hitsInBlock);
      // A block has 100 presentations, so its number of hits is already a percentage.
      EXPECT_EQ(s.t.table[k].Value(), hitsInBlock);
      // 200 is 100 presentations times 2 hidden neurons.
      EXPECT_NEAR(s.net.block.meanAbsHidden.Value(), sumAbs / 200, 1e-9);
      EXPECT_NEAR(s.net.block.minAbsHidden.Value(), minAbs, 1e-12);
      // The end of a block copies the running figures to the finished ones and resets them: the
      // sum to 0, the minimum to 1.
      EXPECT_EQ(s.net.block.sumAbsHiddenRun.Value(), 0.0);
      EXPECT_EQ(s.net.block.minAbsHiddenRun.Value(), 1.0);
      hitsInBlock = 0;
      sumAbs = 0;
      minAbs = 1;
    }
  }
  EXPECT_EQ(presentations, 5000);
  // Compared exactly, so the expected value is computed in Real6 too, with the same steps; doubles
  // would round differently.
  EXPECT_EQ(last.rate, (Real6(1.0) - Real6(5000.0) / Real6(5001.0)) * Real6(0.5));
  EXPECT_NEAR(last.rate.Value(), 0.5 / 5001, 1e-12);
}

TEST(TrainingStageTest, TenHiddenNeuronsLearnTheTenDigits) {
  Rig s;
  Counts(s.net, 10, 10);
  s.t.makeTable = true;
  StartStage(s.t, s.net, 1, s.rng, 2718);
  s.rng.SetSeed(2719);
  while (!s.t.stageOver) Present(s.t, s.net, s.patterns, s.rng);
  // Row 50 covers the last 100 presentations, so at least 95 of them must be hits.
  EXPECT_GE(s.t.table[50].Value(), 95);
  // Every clean digit is answered right.
  for (int d = 0; d <= 9; ++d) {
    // AnswerOf reads the outputs this pass leaves in the network, so the pass has to come first.
    ForwardPass(s.net, s.patterns[d]);
    EXPECT_EQ(AnswerOf(s.net), d);
  }
}

TEST(TrainingStageTest, EscFillsTheRowsAfterTheLastBlock) {
  // 250 stops inside block 3, so rows 3 to 50 repeat row 2; 40 ends before any block is complete,
  // so all rows become 0; 300 stops exactly on a block's end and keeps row 3.
  for (int stopAfter : {250, 40, 300}) {
    Rig s;
    Counts(s.net, 3, 10);
    s.t.makeTable = true;
    s.t.table.fill(99.0);  // rows from an older training
    StartStage(s.t, s.net, 1, s.rng, 8);
    s.rng.SetSeed(9);
    for (int i = 0; i < stopAfter; ++i) Present(s.t, s.net, s.patterns, s.rng);
    // Copied before Esc, since the key handler is what writes the remaining rows.
    const PerformanceTable done = s.t.table;
    TrainingKey(s.t, s.net, 27);
    EXPECT_TRUE(s.t.stageOver);
    const int blocks = stopAfter / 100;
    for (int k = 1; k <= blocks; ++k) EXPECT_EQ(s.t.table[k], done[k]) << stopAfter;
    const double fill = blocks == 0 ? 0.0 : done[blocks].Value();
    for (int k = blocks + 1; k <= 50; ++k) EXPECT_EQ(s.t.table[k].Value(), fill) << stopAfter << " row " << k;
  }
}

TEST(TrainingStageTest, KeysOfAStage) {
  Rig s;
  Counts(s.net, 1, 4);
  StartStage(s.t, s.net, 1, s.rng, 1);
  TrainingKey(s.t, s.net, 'e');
  TrainingKey(s.t, s.net, 'V');
  TrainingKey(s.t, s.net, 0);    // the first code of an extended key
  TrainingKey(s.t, s.net, 'x');
  EXPECT_TRUE(s.t.entropy);
  EXPECT_TRUE(s.t.verify);
  EXPECT_FALSE(s.t.stageOver);
  // The same letter in either case switches entropy back, and verify is not affected.
  TrainingKey(s.t, s.net, 'E');
  EXPECT_FALSE(s.t.entropy);
  // Moves the network on to stage 2 and ends the current one; the caller then has to start the
  // next stage itself.
  TrainingKey(s.t, s.net, 'a');
  EXPECT_TRUE(s.t.nextStage);
  EXPECT_TRUE(s.t.stageOver);
  EXPECT_EQ(s.net.trainingStage, 2);
  // Stage 2 starts afresh but keeps the weights; A there ends the training.
  const NetworkBlock w = s.net.block;
  // The new start clears the flags and sets the rate and counter back to 0.5 and 1.
  StartStage(s.t, s.net, 2, s.rng, 1234);
  EXPECT_EQ(s.net.block.hiddenWeights, w.hiddenWeights);
  EXPECT_FALSE(s.t.nextStage || s.t.entropy || s.t.verify);
  EXPECT_EQ(s.t.rate.Value(), 0.5);
  EXPECT_EQ(s.t.n, 1);
  TrainingKey(s.t, s.net, 'A');
  EXPECT_EQ(s.net.trainingStage, 3);
}

TEST(TrainingStageTest, FourOutputsHitOnlyOnTheDigitsCode) {
  Rig s;
  Counts(s.net, 1, 4);
  StartWithoutInit(s, 2);
  // Biases force the code 15 (all outputs positive), which is no digit.
  for (int o = 1; o <= 4; ++o) s.net.block.outputLayerBias[o] = 20.0;
  s.t.rate = 0.0;
  s.rng.SetSeed(3);
  for (int i = 0; i < 30; ++i) {
    // Present sets the rate for the following presentation, so it is put back to 0 each time;
    // otherwise the biases would drift from the forced code.
    s.t.rate = 0.0;
    EXPECT_FALSE(Present(s.t, s.net, s.patterns, s.rng).hit);
  }
  // Code of the digit itself: outputs set to the digit's bits through the bias.
  s.rng.SetSeed(3);
  const int digit = static_cast<int>(rn::Random(3).Below(10));
  // The output weights are still 0, so each output follows its bias alone: tanh(10) is practically
  // 1, and -20 gives -1.
  for (int o = 1; o <= 4; ++o) s.net.block.outputLayerBias[o] = ((digit >> (o - 1)) & 1) ? 20.0 : -20.0;
  s.t.rate = 0.0;
  EXPECT_TRUE(Present(s.t, s.net, s.patterns, s.rng).hit);
}

TEST(NeuronTableTest, CleanDigitsWithoutTouchingTheStatistics) {
  Rig s;
  Counts(s.net, 4, 10);
  StartStage(s.t, s.net, 1, s.rng, 17);
  // Recognisable values, so that any forward pass that added to the running statistics would show.
  s.net.block.sumAbsHiddenRun = 0.5;
  s.net.block.minAbsHiddenRun = 0.25;
  const NeuronTable t = BuildNeuronTable(s.net, s.patterns);
  EXPECT_EQ(s.net.block.sumAbsHiddenRun.Value(), 0.5);
  EXPECT_EQ(s.net.block.minAbsHiddenRun.Value(), 0.25);
  EXPECT_FALSE(s.net.neuronTableMode);
  for (int d = 0; d <= 9; ++d) {
    // The check runs on a copy, because an ordinary forward pass would change the network being
    // tested.
    Network copy = s.net;
    ForwardPass(copy, s.patterns[d]);
    for (int h = 1; h <= 4; ++h) EXPECT_EQ(t[d][h], copy.hiddenOutputs[h]);
  }
  s.net.trainingStage = 2;
  // From stage 2 on the hidden neurons act as sign units, so the table holds only +1 and -1.
  const NeuronTable signs = BuildNeuronTable(s.net, s.patterns);
  for (int d = 0; d <= 9; ++d)
    for (int h = 1; h <= 4; ++h) EXPECT_EQ(std::fabs(signs[d][h].Value()), 1.0);
}

TEST(TableFileTest, LayoutOfThePerformanceTable) {
  PerformanceTable t{};
  t[1] = 85.0;
  t[2] = 100.0;
  t[50] = 7.0;
  const std::string s = FormatPerformanceTable(t);
  // 4 bytes for the count line, 9 labels of 5 bytes, 41 labels of 6 and 50 values of 19: 4 + 45 +
  // 246 + 950 = 1245.
  EXPECT_EQ(s.size(), 1245u);
  // The first line is the number of rows; row k is then labelled with its last presentation, k *
  // 100.
  EXPECT_EQ(s.substr(0, 4 + 5 + 19 + 5 + 19), "50\r\n100\r\n 8.5000000000E+01\r\n200\r\n 1.0000000000E+02\r\n");
  EXPECT_NE(s.find("900\r\n 0.0000000000E+00\r\n1000\r\n"), std::string::npos);
  EXPECT_EQ(s.substr(s.size() - 25), "5000\r\n 7.0000000000E+00\r\n");
}

// The hidden layer's question takes a whole number in its range, however
// the text writes it; a number far beyond any whole type is refused like
// any other out of range, and so are texts that are no number.
TEST(WholeNumberTest, RangeBeforeWholeness) {
  // Lies outside 1 to 30, so it cannot be mistaken for a number that was taken.
  constexpr int kNo = -1;
  struct Case { const char* text; int taken; };
  // 4294967306 is 2^32 + 10 and would pass as 10 if cut to 32 bits. A leading blank is accepted, a
  // trailing one is not.
  const Case cases[] = {
      {"10", 10}, {"1", 1}, {"30", 30}, {"0", kNo}, {"31", kNo}, {"-5", kNo}, {"1e1", 10},
      {"2.0", 2}, {"2.5", kNo}, {"29.999", kNo}, {" 7", 7}, {"7 ", kNo}, {"", kNo}, {"ab", kNo},
      {"2147483648", kNo}, {"-2147483649", kNo}, {"4294967306", kNo}, {"1E30", kNo},
      {"-1E30", kNo}, {"1E308", kNo}, {"-1.7E308", kNo}, {"1E400", kNo}, {"NaN", kNo},
      {"nan", kNo}, {"inf", kNo}, {"-INF", kNo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeNumberIn(c.text, 1, 30).value_or(kNo), c.taken) << '"' << c.text << '"';
  }
  // The whole range of an int is no special case.
  EXPECT_EQ(WholeNumberIn("2147483647", 0, 2147483647), 2147483647);
  // Written as a difference because 2147483648 does not fit an int, so its negation would have a
  // wider type.
  EXPECT_EQ(WholeNumberIn("-2147483648", -2147483647 - 1, 0), -2147483647 - 1);
  EXPECT_EQ(WholeNumberIn("2147483648", 0, 2147483647), std::nullopt);
}

}  // namespace
}  // namespace digbp
