// Sweeps per second of the colouring network for a map of 50 countries,
// numeric core alone (no drawing): the weights built anew and one sweep, as
// the program does for every redraw, and the sweep alone. Also the border
// finding and the placement of such a map.
#include <benchmark/benchmark.h>

#include "hopmap/core/borders.h"
#include "hopmap/core/network.h"
#include "hopmap/core/placement.h"
#include "hopmap/core/state.h"

namespace {

using hopmap::MapState;

// A 50-country map placed on a 640 x 480 screen from a fixed seed, with
// its borders found.
void MakeMap(MapState& st, uint32_t seed) {
  st.countryCount = 50;
  const hopmap::MapGeometry g{639, 479, 1, 1};
  rn::Random rng(seed);
  for (int i = 1; i <= 50; ++i) {
    hopmap::CountryPlacement p(i, st.countries, g);
    while (!p.Attempt(rng)) {
    }
  }
  hopmap::FindAllBorders(50, st.countries, st.xScale, st.yScale, st.adjacency);
}

void BM_BuildAndSweep(benchmark::State& state) {
  MapState st;
  MakeMap(st, 2024);
  for (auto _ : state) {
    hopmap::BuildWeights(50, st.weights, st.adjacency);
    benchmark::DoNotOptimize(hopmap::UpdateNetwork(50, st.weights, st.neurons, st.countries));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("sweeps");
}
BENCHMARK(BM_BuildAndSweep);

void BM_Sweep(benchmark::State& state) {
  MapState st;
  MakeMap(st, 2024);
  hopmap::BuildWeights(50, st.weights, st.adjacency);
  for (auto _ : state) {
    benchmark::DoNotOptimize(hopmap::UpdateNetwork(50, st.weights, st.neurons, st.countries));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("sweeps");
}
BENCHMARK(BM_Sweep);

void BM_FindAllBorders(benchmark::State& state) {
  MapState st;
  MakeMap(st, 2024);
  for (auto _ : state) {
    st.adjacency.Clear();
    hopmap::FindAllBorders(50, st.countries, st.xScale, st.yScale, st.adjacency);
    benchmark::DoNotOptimize(st.adjacency(0, 1));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("maps");
}
BENCHMARK(BM_FindAllBorders)->Unit(benchmark::kMillisecond);

void BM_PlaceMap(benchmark::State& state) {
  uint32_t seed = 1;
  for (auto _ : state) {
    MapState st;
    MakeMap(st, seed++);
    benchmark::DoNotOptimize(st.countries[50].X);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("maps placed and bordered");
}
BENCHMARK(BM_PlaceMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
