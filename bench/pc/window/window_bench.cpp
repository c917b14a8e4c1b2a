// The window backend's costs: drawing and showing frames, the cheap path of
// Sync, and the CPU it uses while a program waits for a key. Needs a
// display (run under xvfb-run when there is none).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "pc/app.h"
#include "pc/crt.h"
#include "pc/null_backend.h"
#include "pc/render.h"
#include "pc/window/window_backend.h"

namespace pc::window {
namespace {

// CPU seconds of the whole process (all threads: where SDL brings the
// window's surface to the screen through a software OpenGL, that draws in
// threads of its own).
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

std::unique_ptr<WindowBackend> Open(benchmark::State& state) {
  try {
    WindowOptions o;
    o.title = "pc window bench";
    o.width = 960;
    o.height = 720;
    o.audio = false;
    return std::make_unique<WindowBackend>(o);
  } catch (const NoDisplay& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

void FillText(Machine& m) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      m.text.b800[m.text.CellOffset(col, row)] =
          static_cast<uint8_t>(0x20 + (row * 80 + col) % 224);
      m.text.b800[m.text.CellOffset(col, row) + 1] = static_cast<uint8_t>((row * 7 + col) & 0x7F);
    }
  }
}

void FillFrame(Machine& m, int w, int h) {
  m.display = DisplayMode::Graphics;
  m.frame.width = w;
  m.frame.height = h;
  m.frame.colours = 16;
  m.frame.pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < m.frame.pixels.size(); ++i)
    m.frame.pixels[i] = static_cast<uint8_t>((i / 7) & 15);
}

// Drawing a full text screen into pixels, without the window.
void BM_RenderText(benchmark::State& state) {
  NullBackend none;
  Machine m(none);
  FillText(m);
  ScreenImage picture;
  for (auto _ : state) {
    RenderScreen(m, BlinkPhases{true, true}, picture);
    benchmark::DoNotOptimize(picture.rgb.data());
  }
}
BENCHMARK(BM_RenderText);

// A whole text frame drawn, scaled into the 960 x 720 window and shown (as
// after a mode change: every frame here is drawn whole).
void BM_PresentTextFrame(benchmark::State& state) {
  auto b = Open(state);
  if (!b) return;
  Machine m(*b);
  b->Start(m);
  FillText(m);
  const double c0 = ProcessCpuSeconds();
  for (auto _ : state) {
    b->DisplayChanged(m);
    b->presenter().ShowNow(m);
  }
  state.counters["process_cpu_us"] = benchmark::Counter(1e6 * (ProcessCpuSeconds() - c0) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresentTextFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The frame of a blinking cursor: the cursor on or off, nothing else new.
void BM_PresentCursorBlink(benchmark::State& state) {
  auto b = Open(state);
  if (!b) return;
  Machine m(*b);
  b->Start(m);
  FillText(m);
  m.text.cursor_col = 40;
  m.text.cursor_row = 12;
  bool on = true;
  const double c0 = ProcessCpuSeconds();
  for (auto _ : state) {
    on = !on;
    b->presenter().Draw(m, BlinkPhases{true, on});
    b->presenter().Show();
  }
  state.counters["process_cpu_us"] = benchmark::Counter(1e6 * (ProcessCpuSeconds() - c0) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresentCursorBlink)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A whole 640 x 480 x 16 graphics frame, the same way.
void BM_PresentGraphicsFrame(benchmark::State& state) {
  auto b = Open(state);
  if (!b) return;
  Machine m(*b);
  b->Start(m);
  FillFrame(m, 640, 480);
  const double c0 = ProcessCpuSeconds();
  for (auto _ : state) {
    b->DisplayChanged(m);
    b->presenter().ShowNow(m);
  }
  state.counters["process_cpu_us"] = benchmark::Counter(1e6 * (ProcessCpuSeconds() - c0) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresentGraphicsFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A frame due and nothing changed on the screen, in text mode (argument 0)
// and in the 640 x 480 x 16 graphics mode (1): the look draws the picture
// and finds it equal to the one shown. It comes at most once a frame.
void BM_LookWithNothingChanged(benchmark::State& state) {
  auto b = Open(state);
  if (!b) return;
  Machine m(*b);
  b->Start(m);
  if (state.range(0) == 0) {
    FillText(m);
    m.text.cursor_start = 32;  // no cursor: no blink phase to change
  } else {
    FillFrame(m, 640, 480);
  }
  // Nothing on the screen blinks (no cursor, no blinking attribute), so
  // every look finds the picture shown.
  Presenter& p = b->presenter();
  std::chrono::nanoseconds now(0);
  p.Start(now);
  p.Look(m, now);
  for (auto _ : state) {
    now += p.frame_period();
    p.Look(m, now);
  }
}
BENCHMARK(BM_LookWithNothingChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Sync as the layer calls it after every charge, when no check is due.
void BM_SyncCheapPath(benchmark::State& state) {
  auto b = Open(state);
  if (!b) return;
  Machine m(*b);
  b->Start(m);
  b->Sync(m);
  for (auto _ : state) b->Sync(m);
}
BENCHMARK(BM_SyncCheapPath);

// Charging small costs (1 us each, as a program writing characters would),
// with the backend keeping pace: emulated time runs ahead of the wall clock
// here, so this measures the sleeping too.
void BM_ChargeWithPacing(benchmark::State& state) {
  auto b = Open(state);
  if (!b) return;
  Machine m(*b);
  b->Start(m);
  for (auto _ : state) m.Charge(std::chrono::microseconds(1));
}
BENCHMARK(BM_ChargeWithPacing)->UseRealTime();

// The CPU that a program waiting in ReadKey costs, as a percentage of one
// core over five seconds: with the cursor blinking (argument 1) and with
// the cursor hidden (0). The X server's share (it puts the window's pixels
// on its screen) is not counted here.
void BM_IdleCpuWaitingForKey(benchmark::State& state) {
  auto b = Open(state);
  if (!b) return;
  b.reset();
  const auto cpu_seconds = ProcessCpuSeconds;
  for (auto _ : state) {
    double cpu = 0, wall = 0;
    RunInWindow("idle", [&] {
      WriteLn("Tecle algo...");
      if (state.range(0) == 0) SetCursorShape(32, 7);
      std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
      });
      const double c0 = cpu_seconds();
      const auto t0 = std::chrono::steady_clock::now();
      ReadKey();
      wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      cpu = cpu_seconds() - c0;
      typist.join();
    });
    state.SetIterationTime(wall);
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
  }
}
BENCHMARK(BM_IdleCpuWaitingForKey)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pc::window

BENCHMARK_MAIN();
