// The window backend in a real window (an X server; the test scripts start
// a virtual one when there is none), on a wall clock that the test drives.
// Skipped only when no window can be opened at all (failed then when
// RN_REQUIRE_DISPLAY=1).
#include "pc/window/window_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/real6.h"
#include "pc/app.h"
#include "pc/costs.h"
#include "pc/cp860.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/palette.h"
#include "pc/render.h"
#include "pc/runner.h"
#include "tests/pc/stop_cases.h"
#include "tests/pc/window/window_test_support.h"

namespace pc::window {
namespace {

using namespace test;

void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushKey(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// The window pixels of one text cell, less a pixel at each edge (where
// scaling may round either way).
std::vector<uint32_t> CellPixels(Presenter& p, int col, int row) {
  const SDL_Rect s = p.ScreenRect();
  const int x0 = s.x + col * kCellWidth * s.w / kTextWidth;
  const int x1 = s.x + (col + 1) * kCellWidth * s.w / kTextWidth;
  const int y0 = s.y + row * kCellHeight * s.h / kTextHeight;
  const int y1 = s.y + (row + 1) * kCellHeight * s.h / kTextHeight;
  return p.ReadPixels(SDL_Rect{x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2});
}

void Put(Machine& m, int col, int row, uint8_t ch, uint8_t attr) {
  m.text.b800[m.text.CellOffset(col, row)] = ch;
  m.text.b800[m.text.CellOffset(col, row) + 1] = attr;
}
// The cell's middle pixel shows the ink of a block cursor.
bool BlockCursorShown(Presenter& p, int col, int row) {
  const auto cell = CellPixels(p, col, row);
  return cell[cell.size() / 2] == kTextPalette[7];
}

// A test window on a test clock, with a machine started on it.
class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OPEN_WINDOW_OR_SKIP(opened, TestWindow(&clock));
    backend = std::move(opened);
    machine.emplace(*backend);
    backend->Start(*machine);
  }

  TestClock clock;
  std::unique_ptr<WindowBackend> backend;
  std::optional<Machine> machine;
};

TEST_F(WindowBackendTest, ShowsATextCellInItsInkAndPaper) {
  Presenter& p = backend->presenter();
  Machine& m = *machine;
  m.text.cursor_start = 32;
  Put(m, 2, 1, 'A', 0x1E);   // yellow on blue
  Put(m, 3, 1, 0xDB, 0x0C);  // █ light red on black
  Put(m, 4, 1, ' ', 0x20);   // green paper
  p.Draw(m);

  const SDL_Rect s = p.ScreenRect();
  EXPECT_EQ(s.w * 3, s.h * 4) << "the screen keeps 4:3";

  // The letter's pixels are its ink, its paper, or (where a stroke's edge
  // falls inside a window pixel) a mix of both.
  const auto a = CellPixels(p, 2, 1);
  size_t ink = 0, paper = 0;
  for (uint32_t px : a) {
    if (px == kTextPalette[14]) {
      ++ink;
    } else if (px == kTextPalette[1]) {
      ++paper;
    } else {
      for (int shift : {0, 8, 16}) {
        const uint32_t v = (px >> shift) & 0xFF, i = (kTextPalette[14] >> shift) & 0xFF,
                       q = (kTextPalette[1] >> shift) & 0xFF;
        EXPECT_TRUE(v >= std::min(i, q) && v <= std::max(i, q))
            << "unexpected colour " << std::hex << px;
      }
    }
  }
  EXPECT_GT(ink, a.size() / 10);
  EXPECT_GT(paper, a.size() / 3);
  for (uint32_t px : CellPixels(p, 3, 1)) ASSERT_EQ(px, kTextPalette[12]);
  for (uint32_t px : CellPixels(p, 4, 1)) ASSERT_EQ(px, kTextPalette[2]);
  for (uint32_t px : CellPixels(p, 0, 0)) ASSERT_EQ(px, kTextPalette[0]);
  p.Show();
}

TEST_F(WindowBackendTest, ShowsAGraphicsFrameStretchedToFourByThree) {
  Presenter& p = backend->presenter();
  Machine& m = *machine;
  m.display = DisplayMode::Graphics;
  m.frame.width = 640;
  m.frame.height = 200;
  m.frame.colours = 16;
  m.frame.pixels.assign(640 * 200, 4);                                       // red
  std::fill(m.frame.pixels.begin() + 640 * 100, m.frame.pixels.end(), 14);  // yellow
  m.frame.palette[14] = 62;
  backend->DisplayChanged(m);
  p.Draw(m);
  const SDL_Rect s = p.ScreenRect();
  const auto top = p.ReadPixels(SDL_Rect{s.x + s.w / 2, s.y + s.h / 4, 1, 1});
  const auto bottom = p.ReadPixels(SDL_Rect{s.x + s.w / 2, s.y + s.h * 3 / 4, 1, 1});
  EXPECT_EQ(top[0], EgaToRgb(4));
  EXPECT_EQ(bottom[0], EgaToRgb(62));
  // The border around the screen (if any) is black; the frame's last line
  // reaches the screen's bottom.
  const auto last = p.ReadPixels(SDL_Rect{s.x + 1, s.y + s.h - 1, 1, 1});
  EXPECT_EQ(last[0], EgaToRgb(62));
  p.Show();
}

// Scaled by 1.5 across and 1.5 or 1.8 down, every line one frame pixel
// thick comes out equally thick in the window: its ink, summed across the
// line, is the scale times its thickness in the picture, for every line
// (nearest scaling would make some lines one window pixel and others two).
TEST_F(WindowBackendTest, EveryLineOfOnePixelIsEquallyThick) {
  struct Case {
    const char* name;
    int height;     // frame 640 x height
    double down;    // window pixels per picture row
    int rows_per_line;  // picture rows of a frame row
  } cases[] = {
      {"640 x 480", 480, 720.0 / 480, 1},
      {"640 x 200", 200, 720.0 / 400, 2},
  };
  Presenter& p = backend->presenter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m(*backend);
    backend->Start(m);
    m.display = DisplayMode::Graphics;
    m.frame.width = 640;
    m.frame.height = c.height;
    m.frame.colours = 16;
    m.frame.pixels.assign(static_cast<size_t>(640) * c.height, 0);
    // White lines: upright ones every fourth column in the top half, level
    // ones every fourth row in the bottom half.
    for (int y = 0; y < c.height / 2; ++y) {
      for (int x = 1; x < 640; x += 4) m.frame.At(x, y) = 15;
    }
    for (int y = c.height / 2 + 1; y < c.height; y += 4) {
      for (int x = 0; x < 640; ++x) m.frame.At(x, y) = 15;
    }
    backend->DisplayChanged(m);
    p.Draw(m);
    const SDL_Rect s = p.ScreenRect();
    ASSERT_EQ(s.w, 960);
    ASSERT_EQ(s.h, 720);
    auto ink = [](uint32_t px) { return static_cast<double>(px & 0xFF) / 255.0; };
    // Across a window row in the top half.
    const auto row = p.ReadPixels(SDL_Rect{s.x, s.y + s.h / 4, s.w, 1});
    int lines = 0;
    for (int x = 1; x < 640; x += 4) {
      const int from = (x - 1) * s.w / 640, to = (x + 2) * s.w / 640;  // the gaps beside it
      double sum = 0;
      for (int i = from; i < to; ++i) sum += ink(row[static_cast<size_t>(i)]);
      EXPECT_NEAR(sum, 1.5, 0.02) << "upright line at x = " << x;
      ++lines;
    }
    EXPECT_EQ(lines, 160);
    // Down a window column.
    const auto column = p.ReadPixels(SDL_Rect{s.x + s.w / 2 + 1, s.y, 1, s.h});
    const int picture_rows = c.height * c.rows_per_line;
    for (int y = c.height / 2 + 1; y + 1 < c.height; y += 4) {
      const int from = (y - 1) * c.rows_per_line * s.h / picture_rows;
      const int to = (y + 2) * c.rows_per_line * s.h / picture_rows;
      double sum = 0;
      for (int i = from; i < to; ++i) sum += ink(column[static_cast<size_t>(i)]);
      EXPECT_NEAR(sum, c.down * c.rows_per_line, 0.02) << "level line at y = " << y;
    }
    p.Show();
  }
}

// The window is drawn again only where the picture changed (the cursor's
// cell when it blinks); what it then shows is what a whole new drawing
// shows, also after the window's size changed.
TEST_F(WindowBackendTest, DrawingOnlyWhatChangedShowsTheWholeScreenRight) {
  Presenter& p = backend->presenter();
  Machine& m = *machine;
  for (int i = 0; i < 400; ++i) {
    Put(m, i % 80, i / 80, static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 128));
  }
  Put(m, 10, 10, 'B', 0x9F);  // blinking
  m.text.cursor_col = 40;
  m.text.cursor_row = 12;
  auto whole = [&](BlinkPhases phases) {
    backend->DisplayChanged(m);
    p.Draw(m, phases);
    return p.ReadPixels(p.ScreenRect());
  };
  p.Draw(m, BlinkPhases{true, true});
  p.Show();
  struct Step {
    const char* what;
    std::function<void()> change;
    BlinkPhases phases;
  } steps[] = {
      {"cursor off", [] {}, {true, false}},
      {"cursor on", [] {}, {true, true}},
      {"characters hidden", [] {}, {false, true}},
      {"a cell written", [&] { Put(m, 79, 24, 0xDB, 0x4E); }, {false, true}},
      {"the cursor moved", [&] { m.text.cursor_col = 0, m.text.cursor_row = 0; }, {true, true}},
      {"two cells far apart",
       [&] { Put(m, 0, 1, 'x', 0x07), Put(m, 70, 20, 'y', 0x70); },
       {true, false}},
      {"the window made smaller",
       [&] {
         // The size changes once the window system has made the change,
         // which it reports by an event: each event that comes goes back
         // to the backend.
         SDL_SetWindowSize(backend->sdl_window(), 640, 480);
         for (int i = 0; i < 100; ++i) {
           clock.Advance(Pacer::kCheckInterval);
           backend->Sync(m);
           int w = 0, h = 0;
           SDL_GetWindowSize(backend->sdl_window(), &w, &h);
           if (w == 640 && h == 480) break;
           SDL_Event e;
           if (SDL_WaitEventTimeout(&e, 100) == 1) SDL_PushEvent(&e);
         }
       },
       {true, true}},
      {"then a cell", [&] { Put(m, 5, 5, '#', 0x1E); }, {true, true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    p.Draw(m, step.phases);
    const auto drawn = p.ReadPixels(p.ScreenRect());
    p.Show();
    EXPECT_TRUE(drawn == whole(step.phases));
    p.Show();
  }
  EXPECT_EQ(p.ScreenRect().w, 640) << "the window's size change reached the drawing";
}

// The window blinks the cursor on and off every 8 frames of the VGA's
// 70 Hz refresh (8/70 s, 114 ms): six changes in 720 ms, each shown within
// a frame's time of the moment it is due.
TEST_F(WindowBackendTest, TheCursorBlinksAtTheVgaRate) {
  Presenter& p = backend->presenter();
  Machine& m = *machine;
  m.text.cursor_col = 10;
  m.text.cursor_row = 5;
  m.text.cursor_start = 0;  // a block, so that the cell's middle shows it
  constexpr nanoseconds kStep = 2ms;
  std::vector<nanoseconds> changes;
  bool was_on = true;
  for (nanoseconds t = 0ns; t <= 720ms; t += kStep) {
    backend->Sync(m);
    const bool on = BlockCursorShown(p, 10, 5);
    if (t > 0ns && on != was_on) changes.push_back(t);
    if (t == 0ns) {
      EXPECT_TRUE(on) << "the cursor starts visible";
    }
    was_on = on;
    clock.Advance(kStep);
  }
  ASSERT_EQ(changes.size(), 6u);
  for (size_t k = 1; k <= changes.size(); ++k) {
    const auto due = std::chrono::ceil<nanoseconds>(std::chrono::duration<double>(8.0 * k / 70));
    EXPECT_GE(changes[k - 1], due) << "change " << k;
    EXPECT_LE(changes[k - 1], due + p.frame_period() + kStep) << "change " << k;
  }
}

// A change is shown at the next frame, and frames come at most at the
// display's rate: a change made just after a frame waits for the frame's
// time, also while the program sleeps, and no longer.
TEST_F(WindowBackendTest, ShowsAChangeAtTheNextFrameAndNoSooner) {
  Presenter& p = backend->presenter();
  Machine& m = *machine;
  m.text.cursor_start = 32;  // nothing blinks
  const nanoseconds period = p.frame_period();
  backend->Sync(m);  // the first frame
  const nanoseconds t0 = clock.Now();
  auto shown = [&](uint8_t attr) { return CellPixels(p, 5, 5)[0] == kTextPalette[attr & 15]; };

  // Written while the program runs, a millisecond after the frame.
  Put(m, 5, 5, 0xDB, 0x0C);
  nanoseconds seen{-1};
  for (nanoseconds t = 1ms; t <= 3 * period; t += 1ms) {
    clock.Advance(1ms);
    backend->Sync(m);
    if (shown(0x0C)) {
      seen = clock.Now() - t0;
      break;
    }
  }
  EXPECT_GE(seen, period);
  EXPECT_LT(seen, period + 1ms);

  // Written just after that frame, and then the program sleeps: the frame
  // comes in the sleep, a frame's time after the one before.
  const nanoseconds t1 = clock.Now();
  Put(m, 5, 5, 0xDB, 0x0A);
  clock.Advance(1ms);
  nanoseconds first_seen{-1};
  clock.on_wait = [&](nanoseconds now) {
    if (first_seen < 0ns && shown(0x0A)) first_seen = now - t1;
  };
  backend->Wait(m, 200ms);
  EXPECT_GE(first_seen, period);
  EXPECT_LE(first_seen, period + 1ms);
}

TEST_F(WindowBackendTest, PutsTypedKeysIntoTheQueueAsBiosWords) {
  Machine& m = *machine;
  PushText("é");
  PushKey(SDLK_F1);
  PushKey(SDLK_a);  // its character comes with the text event
  PushText("a");
  PushKey(SDLK_RETURN);
  backend->WaitForKey(m);
  backend->Sync(m);
  EXPECT_EQ(m.keys.queue, (std::deque<uint16_t>{0x0082, 59 << 8, 'a', 0x1C0D}));
}

TEST_F(WindowBackendTest, TypeAheadHoldsFifteenKeys) {
  Machine& m = *machine;
  m.speaker.hz = 440;
  backend->SpeakerChanged(m);
  for (int i = 0; i < 15; ++i) PushKey(SDLK_ESCAPE);
  backend->WaitForKey(m);
  EXPECT_EQ(m.keys.queue.size(), kKeyQueueSize);
  EXPECT_EQ(backend->sound().ToneHz(), 440u) << "no beep while there is room";
  // Keys beyond the fifteenth are dropped with the BIOS's short beep over
  // the speaker's tone, which sounds again after it.
  for (int i = 0; i < 5; ++i) PushKey(SDLK_ESCAPE);
  backend->Sync(m);
  backend->Wait(m, 0ns);
  EXPECT_EQ(m.keys.queue.size(), kKeyQueueSize);
  EXPECT_EQ(backend->sound().ToneHz(), cost::kKeyQueueFullHz);
  clock.Advance(cost::kKeyQueueFullBeep - 1ns);
  EXPECT_EQ(backend->sound().ToneHz(), cost::kKeyQueueFullHz) << "the beep lasts its length";
  clock.Advance(1ns);
  EXPECT_EQ(backend->sound().ToneHz(), 440u);
}

TEST_F(WindowBackendTest, ClosingTheWindowEndsTheProgram) {
  Machine& m = *machine;
  PushQuit();
  try {
    for (int i = 0; i < 1000; ++i) m.Charge(100us);
    FAIL() << "no ProgramExit";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.Code(), 0);
  }
  // Every later wait ends too, instead of blocking.
  EXPECT_THROW(backend->WaitForKey(m), ProgramExit);
  EXPECT_THROW(backend->Wait(m, 1ms), ProgramExit);
}

TEST_F(WindowBackendTest, KeepsEmulatedTimeInStepWithTheWallClock) {
  Machine& m = *machine;
  auto emulated = [&] { return m.clock.Now(); };

  // A delay sleeps until the wall clock has caught up.
  nanoseconds t0 = clock.Now();
  nanoseconds e0 = emulated();
  backend->Wait(m, 80ms);
  const nanoseconds slept = clock.Now() - t0;
  EXPECT_GE(slept, 80ms - Pacer::kMinSleep);
  EXPECT_LT(slept, 1000ms);
  EXPECT_GE(emulated() - e0, 80ms);

  // Charges that run ahead of the wall clock are slept off too: 100 ms of
  // emulated work takes about 100 ms.
  t0 = clock.Now();
  for (int i = 0; i < 1000; ++i) m.Charge(100us);
  EXPECT_GE(clock.Now() - t0, 100ms - Pacer::kMinSleep);

  // Computing that took longer than it charged moves emulated time on.
  e0 = emulated();
  clock.Advance(60ms);
  m.Charge(1us);
  EXPECT_GE(emulated() - e0, 60ms - Pacer::kMinSleep);

  // A delay counts from now, also when the program was computing before it.
  clock.Advance(50ms);
  t0 = clock.Now();
  backend->Wait(m, 30ms);
  EXPECT_GE(clock.Now() - t0, 30ms - Pacer::kMinSleep);
}

// The system clock's wait ends on the window's next event and hands it
// over, the events after it still queued in their order.
TEST(SystemClock, AWaitEndsWithTheNextEventInOrder) {
  OPEN_WINDOW_OR_SKIP(backend, TestWindow(nullptr));
  SDL_Event e;
  while (SDL_PollEvent(&e) == 1) {
  }
  PushKey(SDLK_a);
  PushKey(SDLK_b);
  SystemClock clock;
  e = SDL_Event{};
  ASSERT_TRUE(clock.WaitUntil(clock.Now() + std::chrono::minutes(1), e));
  EXPECT_EQ(e.type, SDL_KEYDOWN);
  EXPECT_EQ(e.key.keysym.sym, SDLK_a);
  ASSERT_EQ(SDL_PollEvent(&e), 1);
  EXPECT_EQ(e.key.keysym.sym, SDLK_b);
}

// ---- RunInWindow -----------------------------------------------------------------

TEST(RunInWindow, ReturnsTheProgramsExitCode) {
  NEED_DISPLAY();
  EXPECT_EQ(RunInWindow("test", [] {}), 0);
  EXPECT_EQ(RunInWindow("test", [] { Halt(3); }), 3);
  int driver = -1, mode = -1;
  uint8_t key = 0;
  std::string line;
  TestClock clock;
  EXPECT_EQ(RunInWindow(TestWindow(&clock),
                        [&] {
                          Machine& m = CurrentMachine();
                          driver = m.graph_driver_detected;
                          mode = m.graph_mode_detected;
                          WriteLn("Olá, mundo");
                          PushKey(SDLK_LEFT);
                          PushText("ção");
                          PushKey(SDLK_RETURN);
                          if (ReadKey() == 0) key = ReadKey();
                          line = ReadLn();
                        }),
            0);
  EXPECT_EQ(driver, 9);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(key, 75);
  EXPECT_EQ(line, ToCp860("ção"));
}

// Runs body in a window on a test clock, and types Esc (or closes the
// window) while the backend waits once 300 ms have passed since body
// started, as the user would once a message is on the screen; expects that
// to have happened. Returns the run's exit code, and how long it lasted
// after body started.
int RunUntilLateKey(const std::function<void()>& body, bool quit = false,
                    nanoseconds* waited = nullptr) {
  TestClock clock;
  nanoseconds started{-1};
  bool pressed = false;
  clock.on_wait = [&](nanoseconds now) {
    if (started < 0ns || pressed || now - started < 300ms) return;
    pressed = true;
    if (quit) {
      PushQuit();
    } else {
      PushKey(SDLK_ESCAPE);
    }
  };
  const int code = RunInWindow(TestWindow(&clock), [&] {
    started = clock.Now();
    body();
  });
  EXPECT_TRUE(pressed) << "the run ended before the key";
  if (waited != nullptr) *waited = clock.Now() - started;
  return code;
}

TEST(RunInWindow, ShowsARunTimeErrorUntilAKeyAndReturnsItsNumber) {
  NEED_DISPLAY();
  // A key typed before the error does not end the message at once.
  nanoseconds waited{0};
  EXPECT_EQ(RunUntilLateKey(
                [] {
                  WriteLn("working");
                  PushKey(SDLK_RETURN);
                  RunError(204);
                },
                false, &waited),
            204);
  EXPECT_GE(waited, 300ms);
  EXPECT_EQ(RunUntilLateKey([] {
              rn::Real6 big = rn::Real6(1e38);
              big = big * big;
              (void)big;
            }),
            205);
  // Closing the window while the message waits ends the run as well.
  EXPECT_EQ(RunUntilLateKey([] { RunError(2); }, true), 2);
}

// Presses Esc whenever the backend waits and 50 ms have passed since the
// last press, for the waits that end on a key pressed after a message
// appeared.
class Typist {
 public:
  explicit Typist(TestClock& clock) : clock_(clock) {
    clock.on_wait = [this](nanoseconds now) {
      if (now - last_ < 50ms) return;
      last_ = now;
      PushKey(SDLK_ESCAPE);
    };
  }
  ~Typist() { clock_.on_wait = nullptr; }

 private:
  TestClock& clock_;
  nanoseconds last_{0};
};

class WindowStop : public ::testing::TestWithParam<stop_cases::StopCase> {};

// The same table as on the headless backend: the window's runner places
// every message the same way, waits for a key and returns the code; a
// fault (which the headless backend passes on to its test) ends the run
// with its code here.
TEST_P(WindowStop, MessageLandsAsOnTheHeadlessBackend) {
  const stop_cases::StopCase& c = GetParam();
  TestClock clock;
  OPEN_WINDOW_OR_SKIP(backend, TestWindow(&clock));
  Machine m(*backend);
  backend->Start(m);
  {
    Typist typist(clock);
    EXPECT_EQ(RunProgram(m, c.body), c.code);
  }
  EXPECT_EQ(CurrentMachineOrNull(), nullptr);
  stop_cases::ExpectScreen(m, c);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowStop, ::testing::ValuesIn(stop_cases::Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunInWindow, AnExceptionFromTheProgramEndsItWithItsCode) {
  NEED_DISPLAY();
  EXPECT_EQ(RunUntilLateKey([] { throw std::bad_alloc(); }), 203);
  EXPECT_EQ(RunUntilLateKey([] { throw std::logic_error("boom"); }), 217);
  EXPECT_EQ(CurrentMachineOrNull(), nullptr);
}

}  // namespace
}  // namespace pc::window
