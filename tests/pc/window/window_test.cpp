// The window backend in a real window (an X server; the test scripts start
// a virtual one when there is none). Skipped only when no window can be
// opened at all.
#include "pc/window/window_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <atomic>
#include <memory>
#include <thread>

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

namespace pc::window {
namespace {

std::unique_ptr<WindowBackend> OpenOrSkip(std::string* why) {
  try {
    WindowOptions o;
    o.title = "pc window test";
    o.width = 960;
    o.height = 720;
    o.audio = false;
    return std::make_unique<WindowBackend>(o);
  } catch (const NoDisplay& e) {
    *why = e.what();
    return nullptr;
  }
}

#define OPEN_WINDOW_OR_SKIP(var)                                   \
  std::string why_##var;                                           \
  auto var = OpenOrSkip(&why_##var);                               \
  if (!var) GTEST_SKIP() << "no display: " << why_##var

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
std::vector<uint32_t> CellPixels(WindowBackend& b, int col, int row) {
  const SDL_Rect s = b.ScreenRect();
  const int x0 = s.x + col * kCellWidth * s.w / kTextWidth;
  const int x1 = s.x + (col + 1) * kCellWidth * s.w / kTextWidth;
  const int y0 = s.y + row * kCellHeight * s.h / kTextHeight;
  const int y1 = s.y + (row + 1) * kCellHeight * s.h / kTextHeight;
  return b.ReadPixels(SDL_Rect{x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2});
}

void Put(Machine& m, int col, int row, uint8_t ch, uint8_t attr) {
  m.text.b800[m.text.CellOffset(col, row)] = ch;
  m.text.b800[m.text.CellOffset(col, row) + 1] = attr;
}

TEST(WindowBackend, ShowsATextCellInItsInkAndPaper) {
  OPEN_WINDOW_OR_SKIP(backend);
  Machine m(*backend);
  backend->Start(m);
  m.text.cursor_start = 32;
  Put(m, 2, 1, 'A', 0x1E);   // yellow on blue
  Put(m, 3, 1, 0xDB, 0x0C);  // █ light red on black
  Put(m, 4, 1, ' ', 0x20);   // green paper
  backend->Draw(m);

  const SDL_Rect s = backend->ScreenRect();
  EXPECT_EQ(s.w * 3, s.h * 4) << "the screen keeps 4:3";

  // The letter's pixels are its ink, its paper, or (where a stroke's edge
  // falls inside a window pixel) a mix of both.
  const auto a = CellPixels(*backend, 2, 1);
  size_t ink = 0, paper = 0;
  for (uint32_t p : a) {
    if (p == kTextPalette[14]) {
      ++ink;
    } else if (p == kTextPalette[1]) {
      ++paper;
    } else {
      for (int shift : {0, 8, 16}) {
        const uint32_t v = (p >> shift) & 0xFF, i = (kTextPalette[14] >> shift) & 0xFF,
                       q = (kTextPalette[1] >> shift) & 0xFF;
        EXPECT_TRUE(v >= std::min(i, q) && v <= std::max(i, q)) << "unexpected colour " << std::hex << p;
      }
    }
  }
  EXPECT_GT(ink, a.size() / 10);
  EXPECT_GT(paper, a.size() / 3);
  for (uint32_t p : CellPixels(*backend, 3, 1)) ASSERT_EQ(p, kTextPalette[12]);
  for (uint32_t p : CellPixels(*backend, 4, 1)) ASSERT_EQ(p, kTextPalette[2]);
  for (uint32_t p : CellPixels(*backend, 0, 0)) ASSERT_EQ(p, kTextPalette[0]);
  backend->Present();
}

TEST(WindowBackend, ShowsAGraphicsFrameStretchedToFourByThree) {
  OPEN_WINDOW_OR_SKIP(backend);
  Machine m(*backend);
  backend->Start(m);
  m.display = DisplayMode::Graphics;
  m.frame.width = 640;
  m.frame.height = 200;
  m.frame.colours = 16;
  m.frame.pixels.assign(640 * 200, 4);                                       // red
  std::fill(m.frame.pixels.begin() + 640 * 100, m.frame.pixels.end(), 14);  // yellow
  m.frame.palette[14] = 62;
  backend->DisplayChanged(m);
  backend->Draw(m);
  const SDL_Rect s = backend->ScreenRect();
  const auto top = backend->ReadPixels(SDL_Rect{s.x + s.w / 2, s.y + s.h / 4, 1, 1});
  const auto bottom = backend->ReadPixels(SDL_Rect{s.x + s.w / 2, s.y + s.h * 3 / 4, 1, 1});
  EXPECT_EQ(top[0], EgaToRgb(4));
  EXPECT_EQ(bottom[0], EgaToRgb(62));
  // The border around the screen (if any) is black; the frame's last line
  // reaches the screen's bottom.
  const auto last = backend->ReadPixels(SDL_Rect{s.x + 1, s.y + s.h - 1, 1, 1});
  EXPECT_EQ(last[0], EgaToRgb(62));
  backend->Present();
}

// Scaled by 1.5 across and 1.5 or 1.8 down, every line one frame pixel
// thick comes out equally thick in the window: its ink, summed across the
// line, is the scale times its thickness in the picture, for every line
// (nearest scaling would make some lines one window pixel and others two).
TEST(WindowBackend, EveryLineOfOnePixelIsEquallyThick) {
  struct Case {
    const char* name;
    int height;     // frame 640 x height
    double down;    // window pixels per picture row
    int rows_per_line;  // picture rows of a frame row
  } cases[] = {
      {"640 x 480", 480, 720.0 / 480, 1},
      {"640 x 200", 200, 720.0 / 400, 2},
  };
  OPEN_WINDOW_OR_SKIP(backend);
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
    backend->Draw(m);
    const SDL_Rect s = backend->ScreenRect();
    ASSERT_EQ(s.w, 960);
    ASSERT_EQ(s.h, 720);
    auto ink = [](uint32_t p) { return static_cast<double>(p & 0xFF) / 255.0; };
    // Across a window row in the top half.
    const auto row = backend->ReadPixels(SDL_Rect{s.x, s.y + s.h / 4, s.w, 1});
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
    const auto column = backend->ReadPixels(SDL_Rect{s.x + s.w / 2 + 1, s.y, 1, s.h});
    const int picture_rows = c.height * c.rows_per_line;
    for (int y = c.height / 2 + 1; y + 1 < c.height; y += 4) {
      const int from = (y - 1) * c.rows_per_line * s.h / picture_rows;
      const int to = (y + 2) * c.rows_per_line * s.h / picture_rows;
      double sum = 0;
      for (int i = from; i < to; ++i) sum += ink(column[static_cast<size_t>(i)]);
      EXPECT_NEAR(sum, c.down * c.rows_per_line, 0.02) << "level line at y = " << y;
    }
    backend->Present();
  }
}

// The window is drawn again only where the picture changed (the cursor's
// cell when it blinks); what it then shows is what a whole new drawing
// shows, also after the window's size changed.
TEST(WindowBackend, DrawingOnlyWhatChangedShowsTheWholeScreenRight) {
  OPEN_WINDOW_OR_SKIP(backend);
  Machine m(*backend);
  backend->Start(m);
  for (int i = 0; i < 400; ++i) Put(m, i % 80, i / 80, static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 128));
  Put(m, 10, 10, 'B', 0x9F);  // blinking
  m.text.cursor_col = 40;
  m.text.cursor_row = 12;
  auto whole = [&](BlinkPhases phases) {
    backend->DisplayChanged(m);
    backend->Draw(m, phases);
    return backend->ReadPixels(backend->ScreenRect());
  };
  backend->Draw(m, BlinkPhases{true, true});
  backend->Present();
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
      {"two cells far apart", [&] { Put(m, 0, 1, 'x', 0x07), Put(m, 70, 20, 'y', 0x70); }, {true, false}},
      {"the window made smaller",
       [&] {
         SDL_SetWindowSize(backend->sdl_window(), 640, 480);
         for (int i = 0; i < 100; ++i) {
           SDL_Delay(10);
           backend->Sync(m);
           int w = 0, h = 0;
           SDL_GetWindowSize(backend->sdl_window(), &w, &h);
           if (w == 640 && h == 480) break;
         }
       },
       {true, true}},
      {"then a cell", [&] { Put(m, 5, 5, '#', 0x1E); }, {true, true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    backend->Draw(m, step.phases);
    const auto drawn = backend->ReadPixels(backend->ScreenRect());
    backend->Present();
    EXPECT_TRUE(drawn == whole(step.phases));
    backend->Present();
  }
  EXPECT_EQ(backend->ScreenRect().w, 640) << "the window's size change reached the drawing";
}

// The window blinks the cursor on and off every 8 frames of the VGA's
// 70 Hz refresh (114 ms): about six changes in 700 ms.
TEST(WindowBackend, TheCursorBlinksAtTheVgaRate) {
  OPEN_WINDOW_OR_SKIP(backend);
  Machine m(*backend);
  backend->Start(m);
  m.text.cursor_col = 10;
  m.text.cursor_row = 5;
  m.text.cursor_start = 0;  // a block, so that the cell's middle shows it
  const auto t0 = std::chrono::steady_clock::now();
  int changes = 0;
  bool was_on = true, first = true;
  while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(700)) {
    backend->Sync(m);
    const auto cell = CellPixels(*backend, 10, 5);
    const bool on = cell[cell.size() / 2] == kTextPalette[7];
    if (!first && on != was_on) ++changes;
    was_on = on;
    first = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(changes, 5);
  EXPECT_LE(changes, 7);
}

TEST(WindowBackend, PutsTypedKeysIntoTheQueueAsBiosWords) {
  OPEN_WINDOW_OR_SKIP(backend);
  Machine m(*backend);
  backend->Start(m);
  PushText("é");
  PushKey(SDLK_F1);
  PushKey(SDLK_a);  // its character comes with the text event
  PushText("a");
  PushKey(SDLK_RETURN);
  backend->WaitForKey(m);
  backend->Sync(m);
  EXPECT_EQ(m.keys.queue, (std::deque<uint16_t>{0x0082, 59 << 8, 'a', 0x1C0D}));
}

TEST(WindowBackend, TypeAheadHoldsFifteenKeys) {
  OPEN_WINDOW_OR_SKIP(backend);
  Machine m(*backend);
  backend->Start(m);
  m.speaker.hz = 440;
  backend->SpeakerChanged(m);
  for (int i = 0; i < 15; ++i) PushKey(SDLK_ESCAPE);
  backend->WaitForKey(m);
  EXPECT_EQ(m.keys.queue.size(), kKeyQueueSize);
  EXPECT_EQ(backend->ToneHz(), 440u) << "no beep while there is room";
  // Keys beyond the fifteenth are dropped with the BIOS's short beep over
  // the speaker's tone, which sounds again after it.
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) PushKey(SDLK_ESCAPE);
  backend->Sync(m);
  backend->Wait(m, std::chrono::nanoseconds::zero());
  EXPECT_EQ(m.keys.queue.size(), kKeyQueueSize);
  if (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(50)) {
    EXPECT_EQ(backend->ToneHz(), cost::kKeyQueueFullHz);
  }
  std::this_thread::sleep_for(cost::kKeyQueueFullBeep + std::chrono::milliseconds(10));
  EXPECT_EQ(backend->ToneHz(), 440u);
}

TEST(WindowBackend, ClosingTheWindowEndsTheProgram) {
  OPEN_WINDOW_OR_SKIP(backend);
  Machine m(*backend);
  backend->Start(m);
  PushQuit();
  try {
    for (int i = 0; i < 1000; ++i) m.Charge(std::chrono::microseconds(100));
    FAIL() << "no ProgramExit";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.Code(), 0);
  }
  // Every later wait ends too, instead of blocking.
  EXPECT_THROW(backend->WaitForKey(m), ProgramExit);
  EXPECT_THROW(backend->Wait(m, std::chrono::milliseconds(1)), ProgramExit);
}

TEST(WindowBackend, KeepsEmulatedTimeInStepWithTheWallClock) {
  OPEN_WINDOW_OR_SKIP(backend);
  Machine m(*backend);
  backend->Start(m);
  using Clock = std::chrono::steady_clock;

  // A delay sleeps until the wall clock has caught up.
  auto t0 = Clock::now();
  std::chrono::nanoseconds e0 = m.clock.Now();
  backend->Wait(m, std::chrono::milliseconds(80));
  const auto slept = Clock::now() - t0;
  EXPECT_GE(slept, std::chrono::milliseconds(75));
  EXPECT_LT(slept, std::chrono::milliseconds(1000));
  EXPECT_GE(m.clock.Now() - e0, std::chrono::milliseconds(80));

  // Charges that run ahead of the wall clock are slept off too: 100 ms of
  // emulated work takes about 100 ms.
  t0 = Clock::now();
  for (int i = 0; i < 1000; ++i) m.Charge(std::chrono::microseconds(100));
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(95));

  // Computing that took longer than it charged moves emulated time on.
  e0 = m.clock.Now();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  m.Charge(std::chrono::microseconds(1));
  EXPECT_GE(m.clock.Now() - e0, std::chrono::milliseconds(55));
}

// ---- RunInWindow -----------------------------------------------------------------

bool HaveDisplay(std::string* why) { return OpenOrSkip(why) != nullptr; }

#define NEED_DISPLAY()                                  \
  std::string why_display;                              \
  if (!HaveDisplay(&why_display)) GTEST_SKIP() << "no display: " << why_display

TEST(RunInWindow, ReturnsTheProgramsExitCode) {
  NEED_DISPLAY();
  EXPECT_EQ(RunInWindow("test", [] {}), 0);
  EXPECT_EQ(RunInWindow("test", [] { Halt(3); }), 3);
  int driver = -1, mode = -1;
  uint8_t key = 0;
  std::string line;
  EXPECT_EQ(RunInWindow("test",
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

// Types a key (or closes the window) from another thread after a pause,
// as the user would once a message is on the screen.
class LateKey {
 public:
  explicit LateKey(bool quit = false)
      : thread_([quit] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          if (quit) {
            PushQuit();
          } else {
            PushKey(SDLK_ESCAPE);
          }
        }) {}
  ~LateKey() { thread_.join(); }

 private:
  std::thread thread_;
};

TEST(RunInWindow, ShowsARunTimeErrorUntilAKeyAndReturnsItsNumber) {
  NEED_DISPLAY();
  {
    // A key typed before the error does not end the message at once.
    std::unique_ptr<LateKey> late;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(RunInWindow("test",
                          [&] {
                            WriteLn("working");
                            PushKey(SDLK_RETURN);
                            late = std::make_unique<LateKey>();
                            RunError(204);
                          }),
              204);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(250));
  }
  {
    std::unique_ptr<LateKey> late;
    EXPECT_EQ(RunInWindow("test",
                          [&] {
                            late = std::make_unique<LateKey>();
                            rn::Real6 big = rn::Real6(1e38);
                            big = big * big;
                            (void)big;
                          }),
              205);
  }
  // Closing the window while the message waits ends the run as well.
  std::unique_ptr<LateKey> late;
  EXPECT_EQ(RunInWindow("test",
                        [&] {
                          late = std::make_unique<LateKey>(true);
                          RunError(2);
                        }),
            2);
}

// Presses Esc every 50 ms until it is dropped, for the waits that end on
// a key pressed after a message appeared.
class Typist {
 public:
  Typist()
      : thread_([this] {
          while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!stop_) PushKey(SDLK_ESCAPE);
          }
        }) {}
  ~Typist() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class WindowStop : public ::testing::TestWithParam<stop_cases::StopCase> {};

// The same table as on the headless backend: the window's runner places
// every message the same way, waits for a key and returns the code; a
// fault (which the headless backend passes on to its test) ends the run
// with its code here.
TEST_P(WindowStop, MessageLandsAsOnTheHeadlessBackend) {
  const stop_cases::StopCase& c = GetParam();
  OPEN_WINDOW_OR_SKIP(backend);
  Machine m(*backend);
  backend->Start(m);
  {
    Typist typist;
    EXPECT_EQ(RunProgram(m, c.body), c.code);
  }
  EXPECT_EQ(CurrentMachineOrNull(), nullptr);
  stop_cases::ExpectScreen(m, c);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowStop, ::testing::ValuesIn(stop_cases::Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunInWindow, AnExceptionFromTheProgramEndsItWithItsCode) {
  NEED_DISPLAY();
  {
    std::unique_ptr<LateKey> late;
    EXPECT_EQ(RunInWindow("test",
                          [&] {
                            late = std::make_unique<LateKey>();
                            throw std::bad_alloc();
                          }),
              203);
  }
  {
    std::unique_ptr<LateKey> late;
    EXPECT_EQ(RunInWindow("test",
                          [&] {
                            late = std::make_unique<LateKey>();
                            throw std::logic_error("boom");
                          }),
              217);
  }
  EXPECT_EQ(CurrentMachineOrNull(), nullptr);
}

}  // namespace
}  // namespace pc::window
