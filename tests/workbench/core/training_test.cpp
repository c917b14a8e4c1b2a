/*
 * Trains small networks with TrainRun, first directly and then through SorvaniState, and checks
 * the weights and the error curves. TrainRun works on a network that has been through Init, shows
 * it the training samples in turn, and after every tenth step stores the MeanSquaredError of the
 * training and test sets. Fresh networks draw the same weights, so a second network stepped by
 * hand serves as the reference. An overflow leaves TrainRun as an exception, which
 * SorvaniState::Train turns into an outcome. SorvaniState also refuses to train again until
 * WindowReset.
 */
#include "workbench/core/training.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace sorvani {
namespace {

// The samples differ from one another, so a changed order leads to different weights.
const std::vector<TSample> kTrain = {{-0.8, 0.3}, {0.1, -0.5}, {0.6, 0.7}};
const std::vector<TSample> kTest = {{-0.5, 0.1}, {0.4, 0.2}};

void ExpectSameWeights(const TMLP& a, const TMLP& b) {
  // A fatal check in a helper leaves just the helper, but that is enough to keep the loop from
  // indexing past the shorter list.
  ASSERT_EQ(a.GetNeurons().size(), b.GetNeurons().size());
  for (size_t i = 0; i < a.GetNeurons().size(); ++i) {
    EXPECT_EQ(a.GetNeurons()[i].InputWeight, b.GetNeurons()[i].InputWeight) << i;
    EXPECT_EQ(a.GetNeurons()[i].OutputWeight, b.GetNeurons()[i].OutputWeight) << i;
    EXPECT_EQ(a.GetNeurons()[i].Bias, b.GetNeurons()[i].Bias) << i;
  }
  EXPECT_EQ(a.GetOutputBias(), b.GetOutputBias());
}

// Returns a bool because some tests expect a difference. It compares input weights and the output
// bias, and expects b to have at least as many neurons as a.
bool SameWeights(const TMLP& a, const TMLP& b) {
  for (size_t i = 0; i < a.GetNeurons().size(); ++i) {
    if (a.GetNeurons()[i].InputWeight != b.GetNeurons()[i].InputWeight) return false;
  }
  return a.GetOutputBias() == b.GetOutputBias();
}

TEST(MeanSquaredError, IsThePlainMeanInTheDataScale) {
  TMLP net;
  net.SetInitRange100(0);  // output 0 everywhere
  net.Init();
  // With output 0 the squared errors are 1 and 9, so the mean is 5: no factor of one half and no
  // square root. An empty set gives 0 instead of a division by zero.
  EXPECT_EQ(MeanSquaredError(net, {{0, 1}, {0.5, 3}}), 5.0);
  EXPECT_EQ(MeanSquaredError(net, {{0.2, -2}}), 4.0);
  EXPECT_EQ(MeanSquaredError(net, {}), 0.0);
}

TEST(MeanSquaredError, ChangesNoWeight) {
  TMLP net;
  net.Init();
  TMLP fresh;
  fresh.Init();
  const double e = MeanSquaredError(net, kTrain);
  EXPECT_GT(e, 0.0);
  ExpectSameWeights(net, fresh);
  double sum = 0;
  for (const TSample& s : kTrain) {
    fresh.SetInput(s.X);
    fresh.Evaluate();
    sum += (fresh.GetOutput() - s.Y) * (fresh.GetOutput() - s.Y);
  }
  EXPECT_DOUBLE_EQ(e, sum / 3);
}

TEST(TrainRun, CurveLengthsFollowTheStepCount) {
  struct Case {
    int32_t epochs;
    size_t entries;
  };
  // The count is epochs / 10 in whole numbers, so 15 steps leave one entry and 9 leave none.
  for (const Case& c : {Case{100000, 10000}, Case{15, 1}, Case{9, 0}, Case{10, 1},
                        Case{20, 2}, Case{1, 0}}) {
    SCOPED_TRACE(c.epochs);
    TMLP net;
    net.SetEpochs(c.epochs);
    net.Init();
    // Old contents of the wrong length, which TrainRun has to replace rather than append to.
    std::vector<double> trainError = {7, 7, 7}, testError = {7};
    EXPECT_TRUE(TrainRun(net, kTrain, kTest, trainError, testError));
    EXPECT_EQ(trainError.size(), c.entries);
    EXPECT_EQ(testError.size(), c.entries);
    for (double e : trainError) EXPECT_GT(e, 0.0);
  }
}

TEST(TrainRun, EntryKIsTheErrorAfterStep10TimesKPlus1) {
  TMLP net;
  // Entries follow steps 10, 20 and 30. The last five steps still train, which the final
  // comparison of weights confirms.
  net.SetEpochs(35);
  net.Init();
  std::vector<double> trainError, testError;
  TrainRun(net, kTrain, kTest, trainError, testError);
  ASSERT_EQ(trainError.size(), 3u);

  TMLP replay;
  replay.Init();
  size_t k = 0;
  for (int step = 1; step <= 35; ++step) {
    replay.SetInput(kTrain[k].X);
    replay.SetTarget(kTrain[k].Y);
    replay.TrainStep();
    k = (k + 1) % kTrain.size();
    if (step % 10 == 0) {
      EXPECT_EQ(trainError[step / 10 - 1], MeanSquaredError(replay, kTrain)) << step;
      EXPECT_EQ(testError[step / 10 - 1], MeanSquaredError(replay, kTest)) << step;
    }
  }
  ExpectSameWeights(net, replay);
  // If the entries were equal, the checks above could not tell a shifted index from a right one.
  EXPECT_NE(trainError[0], trainError[2]);
}

TEST(TrainRun, PresentsTheSamplesInFileOrderCyclically) {
  // Seven steps over a, b, c present a, b, c, a, b, c, a.
  TMLP net;
  net.SetEpochs(7);
  net.Init();
  std::vector<double> trainError, testError;
  TrainRun(net, kTrain, {}, trainError, testError);

  // Each call starts from a new network with the same first weights, so the order is the sole
  // difference between the results.
  auto replay = [](const std::vector<int>& order) {
    auto n = std::make_unique<TMLP>();
    n->Init();
    for (int i : order) {
      n->SetInput(kTrain[i].X);
      n->SetTarget(kTrain[i].Y);
      n->TrainStep();
    }
    return n;
  };
  ExpectSameWeights(net, *replay({0, 1, 2, 0, 1, 2, 0}));
  // The comparison tells orders apart.
  EXPECT_FALSE(SameWeights(net, *replay({0, 1, 2, 0, 1, 2, 1})));
  EXPECT_FALSE(SameWeights(net, *replay({2, 1, 0, 2, 1, 0, 2})));
}

TEST(TrainRun, EmptyTestSetLeavesTheTestCurveEmpty) {
  TMLP net;
  net.SetEpochs(100);
  net.Init();
  // The old test entries have to go, or they would be taken for results of this run.
  std::vector<double> trainError, testError = {1, 2};
  TrainRun(net, kTrain, {}, trainError, testError);
  EXPECT_EQ(trainError.size(), 10u);
  EXPECT_TRUE(testError.empty());
}

TEST(TrainRun, EmptyTrainingSetDoesNothing) {
  TMLP net;
  net.Init();
  TMLP fresh;
  fresh.Init();
  std::vector<double> trainError = {1}, testError = {2};
  EXPECT_FALSE(TrainRun(net, {}, kTest, trainError, testError));
  // Without training samples the run ends before it touches the curves, in contrast to an empty
  // test set, which clears its own.
  EXPECT_EQ(trainError, std::vector<double>{1});
  EXPECT_EQ(testError, std::vector<double>{2});
  ExpectSameWeights(net, fresh);
}

TEST(TrainRun, ZeroLearningRateStoresTheSameErrorEverywhere) {
  TMLP net;
  net.SetEpochs(200);
  net.SetLearningRate1000(0);
  net.Init();
  std::vector<double> trainError, testError;
  TrainRun(net, kTrain, kTest, trainError, testError);
  ASSERT_EQ(trainError.size(), 20u);
  for (double e : trainError) EXPECT_EQ(e, trainError[0]);
  for (double e : testError) EXPECT_EQ(e, testError[0]);
  // Shows that the two curves are measured on different sets.
  EXPECT_NE(trainError[0], testError[0]);
}

TEST(TrainRun, TrainingLowersTheError) {
  TMLP net;
  net.SetEpochs(3000);
  net.Init();
  std::vector<double> trainError, testError;
  TrainRun(net, kTrain, kTest, trainError, testError);
  // Compares the error after step 3000 with the one after step 10.
  EXPECT_LT(trainError.back(), trainError.front() / 4);
}

TEST(TrainRun, DivergenceEndsWithFloatingPointOverflow) {
  TMLP net;
  net.SetEpochs(100000);
  net.SetLearningRate1000(1000);
  net.Init();
  const std::vector<TSample> wild = {{-1, -1e150}, {1, 1e150}};
  std::vector<double> trainError, testError;
  try {
    TrainRun(net, wild, kTest, trainError, testError);
    // Reached when no exception comes; without it the test would pass the handler by and carry on.
    FAIL() << "no overflow";
  } catch (const FloatingPointOverflow& e) {
    EXPECT_EQ(std::string(e.what()), "Floating point overflow");
  }
  EXPECT_TRUE(net.Overflowed());
  // The curves hold the entries computed so far and zero beyond.
  ASSERT_EQ(trainError.size(), 10000u);
  ASSERT_EQ(testError.size(), 10000u);
  EXPECT_EQ(trainError.back(), 0.0);
  EXPECT_EQ(testError.back(), 0.0);
  for (double e : trainError) EXPECT_TRUE(std::isfinite(e));
}

TEST(TrainRun, OverflowInTheErrorMeasureIsReported) {
  // Training stays tame; the squared error of the far test sample does not.
  TMLP net;
  net.SetEpochs(30);
  net.Init();
  std::vector<double> trainError, testError;
  // The error of the far sample is 1e200, and its square 1e400 is beyond a double. The throw comes
  // at step 10, after the first training entry is stored, so the later entries keep their 0.
  EXPECT_THROW(TrainRun(net, kTrain, {{0, 1e200}}, trainError, testError),
               FloatingPointOverflow);
  ASSERT_EQ(trainError.size(), 3u);
  EXPECT_GT(trainError[0], 0.0);  // computed before the test error failed
  EXPECT_EQ(trainError[1], 0.0);
  EXPECT_EQ(testError[0], 0.0);
}

TEST(SorvaniState, StartsEmptyAndTrainsOnce) {
  SorvaniState s;
  s.StartupReset();
  EXPECT_FALSE(s.Trained);
  EXPECT_FALSE(s.ShowHidden);
  EXPECT_EQ(s.Net.GetNeurons().size(), 3u);
  EXPECT_NEAR(s.Net.GetNeurons()[0].OutputWeight, -0.1876, 1e-15);  // the start-up network

  EXPECT_EQ(s.Train(), TrainOutcome::Skipped);  // no training set
  EXPECT_FALSE(s.Trained);

  s.TrainSet = kTrain;
  // Nine steps give no curve entry, so an empty curve can't serve as a sign that no training took
  // place; the Trained flag has to.
  s.Net.SetEpochs(9);
  EXPECT_EQ(s.Train(), TrainOutcome::Trained);
  EXPECT_TRUE(s.Trained);  // even with no curve entries
  EXPECT_TRUE(s.TrainError.empty());
  EXPECT_TRUE(s.TestError.empty());
  // Skipped this time because the network is already trained, not for lack of samples.
  EXPECT_EQ(s.Train(), TrainOutcome::Skipped);

  s.ShowHidden = true;
  s.TestSet = kTest;
  s.Net.SetEpochs(20);
  // Clears the Trained flag and the curves but keeps both sets and ShowHidden, so the next Train
  // can run on the same data.
  s.WindowReset();
  EXPECT_FALSE(s.Trained);
  EXPECT_TRUE(s.ShowHidden);
  EXPECT_EQ(s.TrainSet.size(), 3u);
  EXPECT_EQ(s.TestSet.size(), 2u);
  EXPECT_EQ(s.Train(), TrainOutcome::Trained);
  EXPECT_EQ(s.TrainError.size(), 2u);
  EXPECT_EQ(s.TestError.size(), 2u);
  s.WindowReset();
  EXPECT_TRUE(s.TrainError.empty());
  EXPECT_TRUE(s.TestError.empty());
}

TEST(SorvaniState, AfterAnOverflowTheNextRunStartsFromFreshWeights) {
  SorvaniState s;
  // Runs the first Init of the sequence. The one after the overflow is then the second, which is
  // why the expected network below calls Init twice.
  s.StartupReset();
  s.TrainSet = {{-1, -1e150}, {1, 1e150}};
  s.Net.SetLearningRate1000(1000);
  EXPECT_EQ(s.Train(), TrainOutcome::Overflow);
  EXPECT_FALSE(s.Trained);
  EXPECT_FALSE(s.Net.Overflowed());
  EXPECT_TRUE(s.TrainError.empty());
  // The network holds the next weights of the sequence: those of a fresh
  // network's second Init.
  TMLP expected;
  expected.SetLearningRate1000(1000);
  expected.Init();
  expected.Init();
  ExpectSameWeights(s.Net, expected);

  // A tame set then trains normally from those weights.
  s.TrainSet = kTrain;
  s.Net.SetEpochs(50);
  s.Net.SetLearningRate1000(100);
  // No WindowReset is needed in between, because the overflow left Trained false.
  EXPECT_EQ(s.Train(), TrainOutcome::Trained);
  EXPECT_EQ(s.TrainError.size(), 5u);
}

}  // namespace
}  // namespace sorvani
