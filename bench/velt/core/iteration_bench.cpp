// Training iterations per second of the numeric core alone (no drawing):
// cluster choice, sample, forward pass, backpropagation with momentum and
// the damping of the learning rate, for one and two layers and 2 or 5
// clusters; and the shading of screen 5's start grid (16 x 16 cells).
#include <benchmark/benchmark.h>

#include "velt/core/clusters.h"
#include "velt/core/regions.h"
#include "velt/core/simulation.h"

namespace {

velt::State MakeState(bool twoLayers, int clusters) {
  velt::State st;
  velt::SetClusterCount(st, static_cast<uint8_t>(clusters));
  velt::RandomClusters(st, 12345);
  st.initial.twoLayers = twoLayers;
  st.initial.learningRate = 0.2;
  st.initial.damping = 0.99999;
  velt::StartFresh(st);
  return st;
}

void BM_Iterate(benchmark::State& state) {
  velt::State st = MakeState(state.range(0) == 2, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    if (velt::Iterate(st) != velt::IterationResult::Ok) {
      state.SkipWithError("overflow");
      break;
    }
    benchmark::DoNotOptimize(st.net.smoothedError);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 2 ? "two layers" : "one layer");
}
BENCHMARK(BM_Iterate)
    ->ArgNames({"layers", "clusters"})
    ->Args({1, 2})
    ->Args({1, 5})
    ->Args({2, 2})
    ->Args({2, 5});

void BM_RegionGrid16(benchmark::State& state) {
  velt::State st = MakeState(true, 5);
  for (int k = 0; k < 2000; ++k) velt::Iterate(st);
  const velt::Real6 s(velt::kStartCellHalfSize);
  for (auto _ : state) {
    int firing = 0;
    for (velt::Real6 x = velt::Real6(-1) + s; x < velt::Real6(1); x = x + velt::Real6(2) * s) {
      for (velt::Real6 y = velt::Real6(-1) + s; y < velt::Real6(1); y = y + velt::Real6(2) * s) {
        firing += velt::RegionShadeAt(st, x, y, 3).firing;
      }
    }
    benchmark::DoNotOptimize(firing);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegionGrid16);

}  // namespace

BENCHMARK_MAIN();
