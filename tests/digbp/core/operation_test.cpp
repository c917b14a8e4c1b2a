// Presentations of the operation mode, the statistics of a run and the
// "*.EST" block.
#include <gtest/gtest.h>

#include "digbp/core/operation.h"
#include "fixtures.h"

namespace digbp {
namespace {

TEST(OperationTest, PresentationReseedsAndDrawsForEveryCell) {
  Network net;
  net.block.layerCount = 2;
  net.block.hiddenNeuronCount = 3;
  net.block.outputNeuronCount = 10;
  net.trainingStage = 2;
  const PatternSet patterns = testing::DistinctDigits();
  rn::Random rng(1);
  PresentDigit(net, patterns, 4, 0.0, rng, 555);
  EXPECT_EQ(net.noisyPatterns[4], patterns[4]);  // noise 0: the clean pattern
  rn::Random ref(555);
  for (int j = 0; j < 54; ++j) ref.Below(100);
  EXPECT_EQ(rng.Seed(), ref.Seed());
  // The same clock reading gives the same noise.
  PresentDigit(net, patterns, 4, 20.0, rng, 556);
  const Pattern first = net.noisyPatterns[4];
  PresentDigit(net, patterns, 4, 20.0, rng, 556);
  EXPECT_EQ(net.noisyPatterns[4], first);
  EXPECT_NE(first, patterns[4]);
}

TEST(StatisticsTest, RatesOverWholeSweepsAndTheirMean) {
  StatisticsRun run;
  // Three sweeps: digit 3 always right, digit 7 once, the rest never.
  for (int sweep = 0; sweep < 3; ++sweep)
    for (int d = 0; d <= 9; ++d) {
      EXPECT_EQ(run.nextDigit, d);
      std::optional<int> answer;
      if (d == 3) answer = 3;
      if (d == 7 && sweep == 1) answer = 7;
      if (d == 5) answer = 6;  // a wrong answer
      RecordPresentation(run, answer);
    }
  EXPECT_EQ(run.presentations, 30u);
  EXPECT_EQ(run.nextDigit, 0);
  PerformanceTable t{};
  t[11] = 42.0;  // rows beyond the ten are left alone
  StoreRates(run, t);
  EXPECT_EQ(t[4].Value(), 1.0);
  EXPECT_NEAR(t[8].Value(), 1.0 / 3, 1e-12);
  EXPECT_EQ(t[6].Value(), 0.0);
  EXPECT_EQ(t[11].Value(), 42.0);
  EXPECT_NEAR(MeanRatePercent(t).Value(), (1 + 1.0 / 3) * 10, 1e-9);

  StatisticsRun empty;
  StoreRates(empty, t);
  EXPECT_EQ(t[4].Value(), 0.0);
}

TEST(StatisticsTest, LayoutOfTheStatisticsBlock) {
  PerformanceTable t{};
  t[1] = 0.95;
  t[10] = 1.0;
  const std::string s = FormatStatisticsBlock(t);
  EXPECT_EQ(s.size(), 224u);
  EXPECT_EQ(s.substr(0, 4 + 3 + 19), "10\r\n0\r\n 9.5000000000E-01\r\n");
  EXPECT_EQ(s.substr(4 + 22, 22), "1\r\n 0.0000000000E+00\r\n");
  EXPECT_EQ(s.substr(s.size() - 22), "9\r\n 1.0000000000E+00\r\n");
}

}  // namespace
}  // namespace digbp
