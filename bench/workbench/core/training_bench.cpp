// Speed of the workbench's training: whole training runs as "&Treinar" makes
// them (steps plus the error measure every 10 steps), and the bare training
// step side by side with FANN training the same 1-3-1 network on the same
// data, one sample per step.
#include <benchmark/benchmark.h>
#include <doublefann.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "workbench/core/training.h"

namespace {

using sorvani::TMLP;
using sorvani::TSample;

// A sine over [-1, 1], the workbench's visible square, sampled evenly.
std::vector<TSample> SineSet(int n, double shift) {
  std::vector<TSample> set;
  set.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double x = -1 + 2 * (i + shift) / n;
    set.push_back({x, 0.8 * std::sin(3 * x)});
  }
  return set;
}

// One whole training run: args hidden neurons, training samples, test samples.
void BM_TrainRun(benchmark::State& state) {
  const int hidden = static_cast<int>(state.range(0));
  const std::vector<TSample> train = SineSet(static_cast<int>(state.range(1)), 0);
  const std::vector<TSample> test = SineSet(static_cast<int>(state.range(2)), 0.5);
  const int32_t epochs = 100000;
  std::vector<double> trainError, testError;
  double lastError = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TMLP net;
    net.SetHiddenCount(hidden);
    net.Init();
    state.ResumeTiming();
    sorvani::TrainRun(net, train, test, trainError, testError);
    benchmark::DoNotOptimize(trainError.data());
    lastError = trainError.back();
  }
  const double steps = static_cast<double>(epochs) * static_cast<double>(state.iterations());
  state.counters["steps_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
  state.counters["neuron_updates_per_s"] =
      benchmark::Counter(steps * hidden, benchmark::Counter::kIsRate);
  state.counters["final_mse"] = lastError;
}
BENCHMARK(BM_TrainRun)
    ->ArgNames({"hidden", "train", "test"})
    ->Args({3, 20, 20})        // the defaults on a small hand-made set
    ->Args({3, 1000, 1000})    // the defaults on 1000 samples
    ->Args({100, 1000, 0})     // the largest layer on 1000 samples
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The bare step rates, measured over the loop itself, for the ratio printed
// at the end.
double g_tmlpStepRate = 0;
double g_fannStepRate = 0;
constexpr int kSteps = 100000;
const std::vector<TSample>& StepData() {
  static const std::vector<TSample> data = SineSet(1000, 0);
  return data;
}

void BM_Steps_TMLP_1_3_1(benchmark::State& state) {
  const std::vector<TSample>& data = StepData();
  TMLP net;
  net.Init();
  double seconds = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    size_t k = 0;
    for (int i = 0; i < kSteps; ++i) {
      net.SetInput(data[k].X);
      net.SetTarget(data[k].Y);
      net.TrainStep();
      if (++k >= data.size()) k = 0;
    }
    benchmark::DoNotOptimize(net.GetRawOutput());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    steps += kSteps;
  }
  g_tmlpStepRate = static_cast<double>(steps) / seconds;
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["mse"] = sorvani::MeanSquaredError(net, data);
}
BENCHMARK(BM_Steps_TMLP_1_3_1)->Unit(benchmark::kMillisecond)->UseRealTime();

// FANN with the same network: tanh hidden neurons (symmetric sigmoid with
// steepness 1), a linear output, incremental training at learning rate 0.1
// with the plain (linear) error, started from the workbench's first weights.
struct fann* MakeFann(const TMLP& start) {
  struct fann* ann = fann_create_standard(3, 1, 3, 1);
  fann_set_activation_function_hidden(ann, FANN_SIGMOID_SYMMETRIC);
  fann_set_activation_function_output(ann, FANN_LINEAR);
  fann_set_activation_steepness_hidden(ann, 1.0);
  fann_set_activation_steepness_output(ann, 1.0);
  fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
  fann_set_learning_rate(ann, 0.1f);
  fann_set_learning_momentum(ann, 0.0f);
  fann_set_train_error_function(ann, FANN_ERRORFUNC_LINEAR);
  // Neurons: 0 input, 1 input bias, 2..4 hidden, 5 hidden bias, 6 output.
  for (int i = 0; i < 3; ++i) {
    const auto& h = start.GetNeurons()[static_cast<size_t>(i)];
    fann_set_weight(ann, 0, static_cast<unsigned>(2 + i), h.InputWeight);
    fann_set_weight(ann, 1, static_cast<unsigned>(2 + i), h.Bias);
    fann_set_weight(ann, static_cast<unsigned>(2 + i), 6, h.OutputWeight);
  }
  fann_set_weight(ann, 5, 6, start.GetOutputBias());
  return ann;
}

void BM_Steps_FANN_1_3_1(benchmark::State& state) {
  const std::vector<TSample>& data = StepData();
  TMLP start;
  start.Init();
  struct fann* ann = MakeFann(start);
  double seconds = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    size_t k = 0;
    for (int i = 0; i < kSteps; ++i) {
      fann_type in = data[k].X, out = data[k].Y;
      fann_train(ann, &in, &out);
      if (++k >= data.size()) k = 0;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    steps += kSteps;
  }
  g_fannStepRate = static_cast<double>(steps) / seconds;
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  double sum = 0;
  for (const TSample& s : data) {
    fann_type in = s.X;
    const double e = fann_run(ann, &in)[0] - s.Y;
    sum += e * e;
  }
  state.counters["mse"] = sum / static_cast<double>(data.size());
  fann_destroy(ann);
}
BENCHMARK(BM_Steps_FANN_1_3_1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_tmlpStepRate > 0 && g_fannStepRate > 0) {
    std::printf(
        "TMLP / FANN step rate (1-3-1, one sample per step): %.3f  (%.0f vs %.0f steps/s)\n",
        g_tmlpStepRate / g_fannStepRate, g_tmlpStepRate, g_fannStepRate);
  }
  return 0;
}
