// Real-time cost of the text layer's hot paths on the headless backend.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "pc/crt.h"
#include "pc/headless.h"

namespace {

// Runs the benchmark loop with a headless machine current.
template <typename F>
void WithMachine(benchmark::State& state, F&& body) {
  pc::HeadlessOptions options;
  // Polling without keys is the point here.
  options.idle_limit = std::chrono::nanoseconds::max() / 4;
  pc::HeadlessMachine hm(options);
  hm.Run([&] { body(state); });
}

void BM_KeyPressed(benchmark::State& state) {
  WithMachine(state, [](benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(pc::KeyPressed());
  });
}
BENCHMARK(BM_KeyPressed);

void BM_WriteFullScreen(benchmark::State& state) {
  // 25 rows of 80 characters, one Write per row; the last write scrolls.
  const std::string row(80, 'x');
  WithMachine(state, [&](benchmark::State& s) {
    for (auto _ : s) {
      pc::GotoXY(1, 1);
      for (int r = 0; r < 25; ++r) pc::Write(row);
    }
    s.SetItemsProcessed(s.iterations() * 80 * 25);
  });
}
BENCHMARK(BM_WriteFullScreen);

void BM_WriteFullScreenByChar(benchmark::State& state) {
  WithMachine(state, [&](benchmark::State& s) {
    for (auto _ : s) {
      pc::GotoXY(1, 1);
      for (int i = 0; i < 80 * 25; ++i) pc::WriteChar('x');
    }
    s.SetItemsProcessed(s.iterations() * 80 * 25);
  });
}
BENCHMARK(BM_WriteFullScreenByChar);

void BM_ClrScr(benchmark::State& state) {
  WithMachine(state, [](benchmark::State& s) {
    for (auto _ : s) pc::ClrScr();
  });
}
BENCHMARK(BM_ClrScr);

}  // namespace

// The one main of pc_bench (graph_bench.cpp has none).
BENCHMARK_MAIN();
