// Multiply-add throughput of Real6 against plain double: the cost of the
// rounding that every Real6 result gets.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/random.h"
#include "common/real6.h"

namespace {

constexpr int kN = 1024;

template <typename T>
std::vector<T> Inputs() {
  rn::Random rnd(1);
  std::vector<T> v;
  v.reserve(kN);
  for (int i = 0; i < kN; ++i) v.push_back(T(rnd.Real() * 2.0 - 1.0));
  return v;
}

template <typename T>
void MulAdd(benchmark::State& state) {
  const std::vector<T> x = Inputs<T>();
  const T decay = T(0.999);
  for (auto _ : state) {
    T acc = T(0.0);
    for (const T& xi : x) acc = acc * decay + xi;
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * kN);
}

void BM_DoubleMulAdd(benchmark::State& state) { MulAdd<double>(state); }
void BM_Real6MulAdd(benchmark::State& state) { MulAdd<rn::Real6>(state); }

// Independent multiply-adds (a dot product split in four), closer to the
// networks' inner loops than one dependent chain.
template <typename T>
void Dot(benchmark::State& state) {
  const std::vector<T> x = Inputs<T>(), w = Inputs<T>();
  for (auto _ : state) {
    T s0 = T(0.0), s1 = T(0.0), s2 = T(0.0), s3 = T(0.0);
    for (int i = 0; i < kN; i += 4) {
      s0 = s0 + x[i] * w[i];
      s1 = s1 + x[i + 1] * w[i + 1];
      s2 = s2 + x[i + 2] * w[i + 2];
      s3 = s3 + x[i + 3] * w[i + 3];
    }
    T s = (s0 + s1) + (s2 + s3);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * kN);
}

void BM_DoubleDot(benchmark::State& state) { Dot<double>(state); }
void BM_Real6Dot(benchmark::State& state) { Dot<rn::Real6>(state); }

}  // namespace

BENCHMARK(BM_DoubleMulAdd);
BENCHMARK(BM_Real6MulAdd);
BENCHMARK(BM_DoubleDot);
BENCHMARK(BM_Real6Dot);
BENCHMARK_MAIN();
