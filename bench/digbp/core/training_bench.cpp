// Training presentations per second of the numeric core (no screen).
#include <benchmark/benchmark.h>

#include "digbp/core/training.h"

namespace {

digbp::PatternSet Digits() {
  digbp::PatternSet set;
  for (int d = 0; d <= 9; ++d) {
    rn::Random r(static_cast<uint32_t>(d * 7919 + 1));
    for (int k = 1; k <= digbp::kInputs; ++k) set[d].Cell(k) = r.Below(2) ? 1 : -1;
  }
  return set;
}

// One presentation per iteration, a fresh stage every 5000; argument: the
// hidden neuron count (10 outputs, 10 % noise).
void BM_TrainingPresentation(benchmark::State& state) {
  const digbp::PatternSet patterns = Digits();
  digbp::Network net;
  net.block.layerCount = 2;
  net.block.hiddenNeuronCount = static_cast<uint8_t>(state.range(0));
  net.block.outputNeuronCount = 10;
  digbp::Trainer t;
  t.noise = 10.0;
  t.makeTable = true;
  rn::Random rng;
  uint32_t seed = 1;
  digbp::StartStage(t, net, 1, rng, seed++);
  for (auto _ : state) {
    if (t.stageOver) digbp::StartStage(t, net, 1, rng, seed++);
    digbp::Presentation p = digbp::Present(t, net, patterns, rng);
    benchmark::DoNotOptimize(p);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrainingPresentation)->Arg(1)->Arg(10)->Arg(30);

}  // namespace

BENCHMARK_MAIN();
