// The animated run on the headless screen: presentations per second of real
// time, drawing included (compare with the core's figure without drawing),
// and the pace in emulated time that the PC layer's cost table gives.
#include <benchmark/benchmark.h>

#include "kohsim/core/clusters.h"
#include "kohsim/core/state.h"
#include "kohsim/program.h"
#include "pc/headless.h"

namespace {

// Seven random clusters and 30 random weights; the run lasts 10 s of
// emulated time, then Esc and N end it.
void BM_AnimatedRun(benchmark::State& state) {
  const auto kind = static_cast<kohsim::TrainingKind>(state.range(0));
  const int driver = static_cast<int>(state.range(1));
  int64_t presentations = 0;
  double emulated_ms = 0;
  for (auto _ : state) {
    pc::HeadlessOptions o;
    o.graph_driver = driver;
    pc::HeadlessMachine hm(o);
    kohsim::Program p;
    hm.Feed(pc::KeyScript().Pause(10'000).Esc().Key('N'));
    double start = 0;
    hm.Run([&] {
      p.st.clusters.count = 7;
      kohsim::RandomClusters(p.st, p.rng, 0.5);
      p.st.neurons.count = 30;
      kohsim::RandomInitialWeights(p.st, p.rng, kohsim::Now());
      p.st.weightsDefined = true;
      p.st.trainingKind = kind;
      p.st.training.minDistance = 0.05;
      p.st.training.minRadius = 0.08;
      start = hm.EmulatedMs();
      kohsim::RunSimulation(p);
    });
    presentations += p.st.training.presentations;
    emulated_ms += hm.EmulatedMs() - start;
    benchmark::DoNotOptimize(p.st.neurons.wx[1]);
  }
  state.SetItemsProcessed(presentations);
  state.counters["emulated_per_s"] =
      benchmark::Counter(emulated_ms > 0 ? presentations / (emulated_ms / 1000.0) : 0.0);
}
BENCHMARK(BM_AnimatedRun)
    ->ArgNames({"kind", "driver"})
    ->Args({0, 3})
    ->Args({2, 3})
    ->Args({1, 3})
    ->Args({3, 3})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
