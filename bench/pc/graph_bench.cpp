// Real-time speed of the graphics library's primitives on the headless
// backend, in pixels written per second (the counter "pixels"), through
// the whole library path: state, clipping, rasteriser and cost charge.
#include <benchmark/benchmark.h>

#include <functional>

#include "pc/graph.h"
#include "pc/graph_raster.h"
#include "pc/headless.h"

namespace {

// Runs `draw` in VGA 640 x 480 for the benchmark's iterations; the pixels of
// one call are counted once by the rasteriser on a spare frame.
void RunPrimitive(benchmark::State& state, const std::function<void()>& draw,
                  const std::function<int64_t(pc::raster::Target&)>& count) {
  pc::HeadlessMachine hm;
  hm.Run([&] {
    int d = pc::VGA, m = pc::VGAHi;
    pc::InitGraph(d, m, "");
    pc::FrameBuffer spare = hm.machine().frame;
    pc::raster::Target t(spare);
    const int64_t per_call = count(t);
    for (auto _ : state) draw();
    state.counters["pixels"] = benchmark::Counter(
        static_cast<double>(per_call) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
  });
}

void BM_Bar(benchmark::State& state) {
  pc::raster::Pattern8 solid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  RunPrimitive(
      state, [] { pc::Bar(100, 100, 299, 199); },
      [&](pc::raster::Target& t) {
        pc::raster::FillRect(t, 100, 100, 299, 199, solid, 15);
        return t.pixels;
      });
}
BENCHMARK(BM_Bar);

void BM_BarPattern(benchmark::State& state) {
  RunPrimitive(
      state,
      [] {
        pc::SetFillPattern({0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, 14);
        pc::Bar(100, 100, 299, 199);
      },
      [](pc::raster::Target& t) {
        pc::raster::FillRect(t, 100, 100, 299, 199,
                             {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, 14);
        return t.pixels;
      });
}
BENCHMARK(BM_BarPattern);

void BM_Line(benchmark::State& state) {
  RunPrimitive(
      state, [] { pc::Line(10, 20, 610, 420); },
      [](pc::raster::Target& t) {
        pc::raster::DrawLine(t, 10, 20, 610, 420, 15, 0xFFFF, 1);
        return t.pixels;
      });
}
BENCHMARK(BM_Line);

void BM_ShortLine(benchmark::State& state) {
  RunPrimitive(
      state, [] { pc::Line(100, 100, 119, 108); },
      [](pc::raster::Target& t) {
        pc::raster::DrawLine(t, 100, 100, 119, 108, 15, 0xFFFF, 1);
        return t.pixels;
      });
}
BENCHMARK(BM_ShortLine);

void BM_Circle(benchmark::State& state) {
  RunPrimitive(
      state, [] { pc::Circle(320, 240, 100); },
      [](pc::raster::Target& t) {
        pc::raster::DrawArc(t, 320, 240, 0, 360, 100, 100, 15, 1);
        return t.pixels;
      });
}
BENCHMARK(BM_Circle);

void BM_PieSliceDisc(benchmark::State& state) {
  pc::raster::Pattern8 solid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  RunPrimitive(
      state, [] { pc::PieSlice(320, 240, 0, 360, 60); },
      [&](pc::raster::Target& t) {
        pc::raster::FillSector(t, 320, 240, 0, 360, 60, 60, solid, 15);
        return t.pixels;
      });
}
BENCHMARK(BM_PieSliceDisc);

void BM_OutTextXY(benchmark::State& state) {
  static constexpr const char* kText = "Simulacao do aprendizado de REDES NEURAIS";
  RunPrimitive(
      state, [] { pc::OutTextXY(20, 100, kText); },
      [](pc::raster::Target& t) {
        pc::raster::DrawText(t, 20, 100, kText, 15, 1, false);
        return t.pixels;
      });
}
BENCHMARK(BM_OutTextXY);

}  // namespace

// No main here: bench/pc/text_bench.cpp holds the one main of pc_bench.
