#include "workbench/core/training.h"

#include <cmath>
#include <cstdint>

namespace sorvani {

double MeanSquaredError(TMLP& net, const std::vector<TSample>& set) {
  if (set.empty()) return 0;
  double sum = 0;
  for (const TSample& s : set) {
    net.SetInput(s.X);
    net.Evaluate();
    const double e = net.GetOutput() - s.Y;
    sum = e * e + sum;
  }
  // A non-finite sum also means that some output or squared error left the
  // range of a double (or that the network already holds such a value).
  if (!std::isfinite(sum) || net.Overflowed()) throw FloatingPointOverflow();
  return sum / static_cast<double>(set.size());
}

bool TrainRun(TMLP& net, const std::vector<TSample>& trainSet,
              const std::vector<TSample>& testSet, std::vector<double>& trainError,
              std::vector<double>& testError) {
  if (trainSet.empty()) return false;
  const int32_t epochs = net.GetEpochs();
  const size_t entries = epochs > 0 ? static_cast<size_t>(epochs / 10) : 0;
  trainError.assign(entries, 0.0);
  testError.assign(testSet.empty() ? 0 : entries, 0.0);

  const size_t n = trainSet.size();
  size_t k = 0;
  for (int64_t i = 1; i <= epochs; ++i) {
    net.SetInput(trainSet[k].X);
    net.SetTarget(trainSet[k].Y);
    net.TrainStep();
    if (net.Overflowed()) throw FloatingPointOverflow();
    if (++k >= n) k = 0;
    if (i % 10 == 0) {
      const size_t idx = static_cast<size_t>(i / 10 - 1);
      trainError[idx] = MeanSquaredError(net, trainSet);
      if (!testSet.empty()) testError[idx] = MeanSquaredError(net, testSet);
    }
  }
  return true;
}

void SorvaniState::StartupReset() {
  Net.Init();
  TrainSet.clear();
  TestSet.clear();
  TestError.clear();
  TrainError.clear();
  Trained = false;
  ShowHidden = false;
}

void SorvaniState::WindowReset() {
  Net.Init();
  Trained = false;
  TestError.clear();
  TrainError.clear();
}

TrainOutcome SorvaniState::Train() {
  if (Trained || TrainSet.empty()) return TrainOutcome::Skipped;
  try {
    TrainRun(Net, TrainSet, TestSet, TrainError, TestError);
  } catch (const FloatingPointOverflow&) {
    // The diverged weights are of no further use: the next run starts from
    // fresh ones.
    WindowReset();
    return TrainOutcome::Overflow;
  }
  Trained = true;
  return TrainOutcome::Trained;
}

}  // namespace sorvani
