// Presentations per second of each training rule, numeric core alone (no
// drawing): cluster and point draw with the reseed, activations, the rule
// and the conscience update, for a layer of 10 neurons on three clusters.
#include <benchmark/benchmark.h>

#include "kohsim/core/clusters.h"
#include "kohsim/core/learning.h"

namespace {

using kohsim::Real6;

kohsim::State MakeState(kohsim::TrainingKind kind, int neurons) {
  kohsim::State st;
  st.clusters.count = 3;
  kohsim::SetCircle(st, 1, Real6(0.3), Real6(0.6), Real6(0.15));
  kohsim::SetRectangle(st, 2, Real6(0.6), Real6(0.3), Real6(0.2), Real6(0.3));
  kohsim::SetCircle(st, 3, Real6(0.2), Real6(0.2), Real6(0.1));
  for (int k = 1; k <= 3; ++k) st.clusters.probability[k] = Real6(100.0 / 3);
  st.neurons.count = static_cast<int16_t>(neurons);
  rn::Random rng;
  kohsim::RandomInitialWeights(st, rng, {12, 0, 0, 0});
  st.trainingKind = kind;
  st.training.minDistance = Real6(0.05);
  st.training.minRadius = Real6(0.08);
  st.training.conscienceFactor = 1;
  return st;
}

void BM_Present(benchmark::State& state) {
  const auto kind = static_cast<kohsim::TrainingKind>(state.range(0));
  const int neurons = static_cast<int>(state.range(1));
  kohsim::State st = MakeState(kind, neurons);
  rn::Random rng;
  kohsim::StartRun(st);
  unsigned tick = 0;
  for (auto _ : state) {
    ++tick;
    const kohsim::ClockTime now{tick / 360000 % 24, tick / 6000 % 60, tick / 100 % 60, tick % 100};
    if (kohsim::Present(st, rng, now) != kohsim::PresentResult::Presented) {
      kohsim::ResetAfterSimulationCommand(st);  // as after every pass through the menu
      st.training.conscienceFactor = 1;
      kohsim::StartRun(st);
    }
    benchmark::DoNotOptimize(st.neurons.wx[1]);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(kind == kohsim::TrainingKind::Simples   ? "Simples"
                 : kind == kohsim::TrainingKind::Convexa ? "Convexa"
                 : kind == kohsim::TrainingKind::Kohonen ? "Kohonen"
                                                         : "ART");
}
BENCHMARK(BM_Present)->ArgsProduct({{0, 1, 2, 3}, {10, 30}});

}  // namespace

BENCHMARK_MAIN();
