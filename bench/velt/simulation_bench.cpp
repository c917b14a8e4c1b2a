// The training run on the headless screen: iterations per second of real
// time, drawing included, and the pace in emulated time that the PC layer's
// cost table gives.
#include <benchmark/benchmark.h>

#include "pc/headless.h"
#include "velt/core/clusters.h"
#include "velt/core/state.h"
#include "velt/program.h"

namespace {

// Three random clusters; the screen's key (or none: screen 2), then the
// run lasts 10 s of emulated time and Esc ends it.
// Arguments: the screen 0 (one layer) or 1 to 5 (two layers), the driver.
void BM_TrainingRun(benchmark::State& state) {
  const int screen = static_cast<int>(state.range(0));
  const int driver = static_cast<int>(state.range(1));
  int64_t iterations = 0;
  double emulated_ms = 0;
  for (auto _ : state) {
    pc::HeadlessOptions o;
    o.graph_driver = driver;
    pc::HeadlessMachine hm(o);
    velt::Program p;
    pc::KeyScript keys;
    if (screen > 0) keys.Key(static_cast<uint8_t>('0' + screen));
    hm.Feed(keys.Pause(10'000).Esc());
    double start = 0;
    hm.Run([&] {
      p.st.clusters.count = 3;
      p.st.flags.countChosen = true;
      velt::RandomClusters(p.st, 12345);
      p.st.initial.twoLayers = screen > 0;
      start = hm.EmulatedMs();
      velt::Simulate(p);
    });
    iterations += p.st.net.iteration;
    emulated_ms += hm.EmulatedMs() - start;
    benchmark::DoNotOptimize(p.st.net.wx[3]);
  }
  state.SetItemsProcessed(iterations);
  state.counters["emulated_per_s"] =
      benchmark::Counter(emulated_ms > 0 ? iterations / (emulated_ms / 1000.0) : 0.0);
}
BENCHMARK(BM_TrainingRun)
    ->ArgNames({"screen", "driver"})
    ->Args({0, 3})
    ->Args({1, 3})
    ->Args({2, 3})
    ->Args({3, 3})
    ->Args({4, 3})
    ->Args({5, 3})
    ->Args({2, 1})
    ->Args({5, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
