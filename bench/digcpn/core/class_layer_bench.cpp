// Training presentations per second of the class layer alone (no drawing):
// the digit draw, the noisy copy with its reseed, the match over the classes
// in use, founding or moving, binarising, ageing and the rate, on ten
// hand-drawn digits.
#include <benchmark/benchmark.h>

#include <string>

#include "digcpn/core/class_layer.h"

namespace {

using digcpn::ClassLayer;
using digcpn::Pattern;

// Ten digits, 9 rows of 6 cells each, '#' lit.
const char* const kDigits[10][9] = {
    {".####.", "#....#", "#...##", "#..#.#", "#.#..#", "##...#", "#....#", "#....#", ".####."},
    {"..##..", ".###..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", ".####."},
    {".####.", "#....#", ".....#", "....#.", "...#..", "..#...", ".#....", "#.....", "######"},
    {".####.", "#....#", ".....#", "..###.", ".....#", ".....#", ".....#", "#....#", ".####."},
    {"....#.", "...##.", "..#.#.", ".#..#.", "#...#.", "######", "....#.", "....#.", "....#."},
    {"######", "#.....", "#.....", "#####.", ".....#", ".....#", ".....#", "#....#", ".####."},
    {".####.", "#.....", "#.....", "#####.", "#....#", "#....#", "#....#", "#....#", ".####."},
    {"######", ".....#", "....#.", "...#..", "..#...", "..#...", "..#...", "..#...", "..#..."},
    {".####.", "#....#", "#....#", ".####.", "#....#", "#....#", "#....#", "#....#", ".####."},
    {".####.", "#....#", "#....#", "#....#", ".#####", ".....#", ".....#", ".....#", ".####."},
};

ClassLayer MakeLayer(int distancePercent, int noisePercent) {
  ClassLayer L;
  for (int d = 0; d < 10; ++d) {
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 6; ++c)
        L.patterns[d].At(r, c) = kDigits[d][r - 1][c - 1] == '#' ? 1 : -1;
    }
  }
  L.hammingThreshold = digcpn::ThresholdFromPercent(distancePercent);
  L.noiseCells = digcpn::NoiseCellsFromPercent(noisePercent);
  return L;
}

void BM_TrainingPresentation(benchmark::State& state) {
  const ClassLayer fresh =
      MakeLayer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ClassLayer L = fresh;
  rn::Random rng;
  digcpn::StartTraining(L, rng, 1, 2);
  int step = 1;
  uint32_t clock = 0;
  for (auto _ : state) {
    if (step > digcpn::kTrainingSteps) {
      // Each training from the same start, so that runs compare (ages
      // would otherwise carry over from one training to the next).
      L = fresh;
      digcpn::StartTraining(L, rng, clock, clock + 1);
      step = 1;
    }
    // The clock moves on a little between presentations, as the drawing
    // takes time.
    clock += 0x10000u;
    const digcpn::Presentation r = digcpn::Present(L, rng, clock);
    benchmark::DoNotOptimize(r);
    digcpn::FinishPresentation(L, step);
  }
  state.counters["presentations/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
  state.counters["classes"] = L.classCount;
}
// distance %, noise %: the usual set-up, a tight one with many classes, and
// a threshold of 0 that founds a class at every presentation.
BENCHMARK(BM_TrainingPresentation)->Args({10, 10})->Args({20, 20})->Args({5, 20})->Args({0, 0});

}  // namespace

BENCHMARK_MAIN();
