// The toolkit's hot paths: the pattern file's bytes both ways, and opening
// and closing a window on the headless screen (save, frame, restore).
#include <benchmark/benchmark.h>

#include "digitkit/core/patterns.h"
#include "digitkit/windows.h"
#include "pc/crt.h"
#include "pc/headless.h"

namespace {

void BM_PatternSetRoundTrip(benchmark::State& state) {
  digitkit::PatternSet set;
  for (int d = 0; d < digitkit::kDigitCount; ++d) {
    set[d] = digitkit::Pattern::AllDark();
    set[d].Cell(d + 1) = digitkit::kLit;
  }
  for (auto _ : state) {
    std::string bytes = set.ToBytes();
    auto back = digitkit::PatternSet::FromBytes(bytes);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_PatternSetRoundTrip);

void BM_OpenAndCloseWindow(benchmark::State& state) {
  pc::HeadlessMachine hm;
  hm.Run([&] {
    pc::CheckSnow() = state.range(0) != 0;
    digitkit::WindowStack stack;
    for (auto _ : state) {
      digitkit::OpenWindowAt(stack, 10, 5, 60, 15, " Janela ", 31, 31);
      digitkit::OpenWindowAt(stack, 20, 8, 40, 8, " Outra ", 78, 31);
      digitkit::CloseWindow(stack);
      digitkit::CloseWindow(stack);
    }
  });
}
BENCHMARK(BM_OpenAndCloseWindow)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
