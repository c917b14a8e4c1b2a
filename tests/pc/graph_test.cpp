// The graphics library on the headless backend: detection and modes, the
// error results, leaving and re-entering graphics, the palette, and the
// primitives by the pixels they must and must not set.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "pc/crt.h"
#include "pc/fonts.h"
#include "pc/graph.h"
#include "pc/headless.h"
#include "pc/machine.h"

namespace {

using pc::HeadlessMachine;
using pc::HeadlessOptions;

// Sets only the adapter that the emulated machine reports; the other options keep their defaults.
// A HeadlessMachine built without these options accepts the VGA, EGA, CGA and MCGA modes started
// in the tests below.
HeadlessOptions Hardware(int driver, int mode) {
  HeadlessOptions o;
  o.graph_driver = driver;
  o.graph_mode = mode;
  return o;
}

// Starts graphics with the given driver and mode; fails the test if that
// does not work.
void Start(int driver, int mode) {
  // InitGraph writes to its arguments, so it gets local variables and callers can pass constants.
  // The ASSERT ends only this helper: after a failed start the calling test still runs its next
  // lines, with the failure recorded.
  int d = driver, m = mode;
  pc::InitGraph(d, m, "");
  ASSERT_EQ(pc::GraphResult(), pc::grOk) << driver << "/" << mode;
}

// ---- detection, modes, errors ------------------------------------------------

TEST(Graph, DetectGraphReportsTheAdapterAndItsBestMode) {
  struct Case {
    int hw_driver, hw_mode, driver, mode, result;
  };
  for (const Case& c : {Case{9, 2, pc::VGA, pc::VGAHi, pc::grOk},
                        Case{3, 1, pc::EGA, pc::EGAHi, pc::grOk},
                        Case{1, 4, pc::CGA, pc::CGAHi, pc::grOk},
                        Case{2, 5, pc::MCGA, pc::MCGAHi, pc::grOk},
                        Case{-2, 0, pc::grNotDetected, 0, pc::grNotDetected}}) {
    SCOPED_TRACE(c.hw_driver);
    HeadlessMachine hm(Hardware(c.hw_driver, c.hw_mode));
    hm.Run([&] {
      // 77 is no expected answer in the table, so the checks show that DetectGraph writes both
      // variables, even when no adapter is found and the mode has to become 0.
      int d = 77, m = 77;
      pc::DetectGraph(d, m);
      EXPECT_EQ(d, c.driver);
      EXPECT_EQ(m, c.mode);
      // The order of these two reads matters: the first returns the stored result and clears it,
      // so the second has to see grOk.
      EXPECT_EQ(pc::GraphResult(), c.result);
      EXPECT_EQ(pc::GraphResult(), pc::grOk);  // reading resets it
    });
  }
}

TEST(Graph, InitGraphChecksDriverAndModeAgainstTheHardware) {
  struct Case {
    int hw;               // detected adapter
    int driver, mode;     // asked for
    int result;           // GraphResult (and the driver variable on failure)
    // Compared only when the result is grOk; the refused rows fill them with zeros.
    int width, height, colours;
  };
  const Case cases[] = {
      {9, pc::VGA, pc::VGAHi, pc::grOk, 640, 480, 16},
      {9, pc::VGA, pc::VGALo, pc::grOk, 640, 200, 16},
      {9, pc::EGA, pc::EGALo, pc::grOk, 640, 200, 16},
      {9, pc::CGA, pc::CGAC1, pc::grOk, 320, 200, 4},
      {9, pc::CGA, pc::CGAHi, pc::grOk, 640, 200, 2},
      {9, pc::Detect, 0, pc::grOk, 640, 480, 16},
      {3, pc::Detect, 0, pc::grOk, 640, 350, 16},
      {3, pc::EGA, pc::EGALo, pc::grOk, 640, 200, 16},
      {3, pc::CGA, pc::CGAC0, pc::grOk, 320, 200, 4},   // an EGA runs the CGA modes
      {3, pc::VGA, pc::VGAHi, pc::grNotDetected, 0, 0, 0},  // but not the VGA's
      {1, pc::EGA, pc::EGALo, pc::grNotDetected, 0, 0, 0},  // a CGA runs no EGA mode
      {1, pc::Detect, 0, pc::grOk, 640, 200, 2},
      {-2, pc::Detect, 0, pc::grNotDetected, 0, 0, 0},
      {-2, pc::CGA, pc::CGAHi, pc::grNotDetected, 0, 0, 0},
      {9, pc::EGA, 2, pc::grInvalidMode, 0, 0, 0},
      {9, pc::VGA, 3, pc::grInvalidMode, 0, 0, 0},
      {9, pc::CGA, -1, pc::grInvalidMode, 0, 0, 0},
      {9, 11, 0, pc::grInvalidDriver, 0, 0, 0},
      {9, -5, 0, pc::grInvalidDriver, 0, 0, 0},
      {9, pc::HercMono, 0, pc::grFileNotFound, 0, 0, 0},  // no driver for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hw " << c.hw << " driver " << c.driver << " mode "
                                    << c.mode);
    // Pairs each adapter with the mode used for it in the detection test: 1 with 4, 3 with 1 and 9
    // with 2. The Detect rows rely on this pair, since the mode they end up in comes from the
    // hardware and not from the row.
    HeadlessMachine hm(Hardware(c.hw, c.hw == 1 ? 4 : c.hw == 3 ? 1 : 2));
    hm.Run([&] {
      int d = c.driver, m = c.mode;
      pc::InitGraph(d, m, "");
      EXPECT_EQ(pc::GraphResult(), c.result);
      const pc::Machine& mach = hm.machine();
      if (c.result == pc::grOk) {
        EXPECT_EQ(mach.display, pc::DisplayMode::Graphics);
        EXPECT_EQ(mach.frame.width, c.width);
        EXPECT_EQ(mach.frame.height, c.height);
        EXPECT_EQ(mach.frame.colours, c.colours);
        EXPECT_EQ(pc::GetMaxX(), c.width - 1);
        EXPECT_EQ(pc::GetMaxY(), c.height - 1);
        EXPECT_EQ(pc::GetMaxColor(), c.colours - 1);
        // Compared with the variable and not with c.mode: a Detect row passes 0 in, and InitGraph
        // has to write back the mode it chose.
        EXPECT_EQ(pc::GetGraphMode(), m);
      } else {
        // On failure the driver variable comes back holding the error code, so a caller must set
        // it again before another attempt.
        EXPECT_EQ(d, c.result);
        EXPECT_EQ(mach.display, pc::DisplayMode::Text);
        // A refused start must leave the machine as it was: still showing text and with no frame
        // memory allocated.
        EXPECT_TRUE(mach.frame.pixels.empty());
      }
    });
  }
}

TEST(Graph, ErrorMessagesAreTheClassicTexts) {
  // The last row is a code without a text of its own; its message carries the number.
  const std::pair<int, const char*> cases[] = {
      {pc::grOk, "No error"},
      {pc::grNoInitGraph, "(BGI) graphics not installed (use InitGraph)"},
      {pc::grNotDetected, "Graphics hardware not detected"},
      {pc::grFileNotFound, "Device driver file not found"},
      {pc::grInvalidDriver, "Invalid device driver file"},
      {pc::grNoLoadMem, "Not enough memory to load driver"},
      {pc::grNoScanMem, "Out of memory in scan fill"},
      {pc::grNoFloodMem, "Out of memory in flood fill"},
      {pc::grFontNotFound, "Font file not found"},
      {pc::grNoFontMem, "Not enough memory to load font"},
      {pc::grInvalidMode, "Invalid graphics mode for selected driver"},
      {pc::grError, "Graphics error"},
      {pc::grIOerror, "Graphics I/O error"},
      {pc::grInvalidFont, "Invalid font file"},
      {pc::grInvalidFontNum, "Invalid font number"},
      {-99, "Graphics error (-99)"},
  };
  for (auto [code, text] : cases) EXPECT_EQ(pc::GraphErrorMsg(code), text) << code;
}

TEST(Graph, AspectRatioMakesCirclesRoundOnAFourByThreeScreen) {
  struct Case {
    int driver, mode;
    // The width of a pixel relative to its height, scaled by 10000, on a screen 4 wide and 3 high.
    // For 640 x 200 it is (4 / 640) / (3 / 200) = 0.41667, so 4167; for 640 x 350 it is 0.72917,
    // so 7292; square pixels give 10000.
    uint16_t xasp;
  };
  for (const Case& c : {Case{pc::VGA, pc::VGAHi, 10000}, Case{pc::VGA, pc::VGALo, 4167},
                        Case{pc::EGA, pc::EGALo, 4167}, Case{pc::EGA, pc::EGAHi, 7292},
                        Case{pc::VGA, pc::VGAMed, 7292}, Case{pc::CGA, pc::CGAC0, 8333},
                        Case{pc::CGA, pc::CGAHi, 4167}, Case{pc::MCGA, pc::MCGAHi, 10000}}) {
    SCOPED_TRACE(testing::Message() << c.driver << "/" << c.mode);
    HeadlessMachine hm;
    hm.Run([&] {
      Start(c.driver, c.mode);
      uint16_t x = 0, y = 0;
      pc::GetAspectRatio(x, y);
      EXPECT_EQ(x, c.xasp);
      EXPECT_EQ(y, 10000);
    });
  }
}

TEST(Graph, DrawingWithoutGraphicsReportsNotInstalled) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::Line(0, 0, 10, 10);
    // Reading the result clears it, so the same error after Bar must come from Bar itself and
    // cannot be left over from Line.
    EXPECT_EQ(pc::GraphResult(), pc::grNoInitGraph);
    pc::Bar(0, 0, 10, 10);
    EXPECT_EQ(pc::GraphResult(), pc::grNoInitGraph);
    // With no frame to read, GetPixel answers colour 0.
    EXPECT_EQ(pc::GetPixel(0, 0), 0);
  });
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
}

// ---- leaving graphics and coming back -----------------------------------------

TEST(Graph, RestoreCrtModeKeepsTheStateAndInitGraphWorksAgain) {
  HeadlessMachine hm(Hardware(3, 1));  // an EGA: the CGA's mode 0 stands in
  hm.Run([&] {
    pc::Machine& m = hm.machine();
    // A mark in the first character cell of text memory. It has to be gone after RestoreCrtMode,
    // which shows that the return to text is a real mode set and not just a switch of the display.
    m.text.b800[0] = 'X';
    const uint8_t text_mode = m.text.bios_mode;
    int d = pc::CGA, md = pc::CGAC0;
    pc::InitGraph(d, md, " ");
    ASSERT_EQ(pc::GraphResult(), pc::grOk);
    EXPECT_NE(m.text.bios_mode, text_mode);
    pc::SetColor(2);
    pc::SetViewPort(10, 10, 100, 100, true);
    // Coordinates count from the viewport's corner (10, 10), so this lands on screen pixel (15,
    // 15).
    pc::PutPixel(5, 5, 3);
    EXPECT_EQ(hm.Pixel(15, 15), 3);

    pc::RestoreCrtMode();
    EXPECT_EQ(m.display, pc::DisplayMode::Text);
    EXPECT_EQ(m.text.bios_mode, text_mode);
    EXPECT_EQ(m.text.b800[0], ' ');  // the mode set cleared the text screen
    EXPECT_EQ(m.text.cursor_col, 0);
    EXPECT_EQ(pc::GetColor(), 2);  // the graphics state is kept
    EXPECT_EQ(pc::GetGraphMode(), pc::CGAC0);

    // Unlike RestoreCrtMode, a mode set starts from the defaults: the colour goes from 2 back to
    // 3, the highest of four, and the viewport from (10, 10)-(100, 100) back to the whole width,
    // ending at column 319.
    pc::SetGraphMode(pc::CGAC0);
    EXPECT_EQ(pc::GraphResult(), pc::grOk);
    EXPECT_EQ(m.display, pc::DisplayMode::Graphics);
    EXPECT_EQ(hm.Pixel(15, 15), 0);  // a fresh, cleared screen with the defaults
    EXPECT_EQ(pc::GetColor(), 3);
    pc::ViewPortType vp{};
    pc::GetViewSettings(vp);
    EXPECT_EQ(vp.x2, 319);

    // One past the CGA's last mode. The refusal is read before going on, so the grOk expected at
    // the end belongs to the last InitGraph.
    pc::SetGraphMode(pc::CGAHi + 1);
    EXPECT_EQ(pc::GraphResult(), pc::grInvalidMode);
    pc::RestoreCrtMode();
    d = pc::CGA, md = pc::CGAC0;
    // InitGraph is called again without CloseGraph in between; graphics left by RestoreCrtMode
    // must be able to start over this way.
    pc::InitGraph(d, md, " ");
    EXPECT_EQ(pc::GraphResult(), pc::grOk);
    EXPECT_EQ(m.display, pc::DisplayMode::Graphics);
  });
}

TEST(Graph, CloseGraphReturnsToAClearedTextScreenAndEndsGraphics) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::Machine& m = hm.machine();
    Start(pc::VGA, pc::VGAHi);
    EXPECT_EQ(m.text.bios_mode, 0x12);
    // Text memory holds two bytes per cell, the character and then its attribute. In 80 columns
    // cell 81 is the second column of the second row, so the checks below read a blank there and
    // attribute 7 beside it.
    m.text.b800[2 * 81] = 'Q';
    pc::CloseGraph();
    EXPECT_EQ(m.display, pc::DisplayMode::Text);
    EXPECT_EQ(m.text.bios_mode, 3);
    EXPECT_EQ(m.text.b800[2 * 81], ' ');
    EXPECT_EQ(m.text.b800[2 * 81 + 1], 7);
    EXPECT_TRUE(m.frame.pixels.empty());
    pc::Circle(10, 10, 5);
    EXPECT_EQ(pc::GraphResult(), pc::grNoInitGraph);
    // After CloseGraph a mode set is refused, while after RestoreCrtMode it works. Only InitGraph
    // brings graphics back from here.
    pc::SetGraphMode(pc::VGAHi);
    EXPECT_EQ(pc::GraphResult(), pc::grNoInitGraph);
    Start(pc::EGA, pc::EGALo);  // and once more
    EXPECT_EQ(m.frame.height, 200);
    pc::CloseGraph();
  });
}

// A mode set restores the cursor shape of the text mode it sets, as the
// video BIOS does: a shape set before graphics does not come back after it.
TEST(Graph, LeavingGraphicsRestoresTheDefaultCursorShape) {
  struct Case {
    const char* name;
    uint8_t text_mode;  // the BIOS mode byte before graphics
    std::function<void()> leave;
    uint8_t start, end;
  };
  const std::vector<Case> cases = {
      {"CloseGraph", 3, [] { pc::CloseGraph(); }, 6, 7},
      {"RestoreCrtMode", 3, [] { pc::RestoreCrtMode(); }, 6, 7},
      {"TextMode", 3, [] { pc::TextMode(pc::CO80); }, 6, 7},
      {"CloseGraph to mono", 7, [] { pc::CloseGraph(); }, 11, 12},
      {"RestoreCrtMode to mono", 7, [] { pc::RestoreCrtMode(); }, 11, 12},
      {"TextMode Mono", 3, [] { pc::TextMode(pc::Mono); }, 11, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessMachine hm;
    hm.Run([&] {
      // Must come before Start: CloseGraph and RestoreCrtMode go back to the text mode that was in
      // force when graphics began, which is how the rows with 7 end in mono.
      pc::BiosVideoMode() = c.text_mode;
      pc::SetCursorShape(32, 7);  // hidden
      Start(pc::VGA, pc::VGAHi);
      // Neither this shape nor the hidden one from before graphics may survive, so leaving can
      // pass only by setting the shape anew.
      pc::SetCursorShape(0, 7);   // a block, set while in graphics
      c.leave();
      EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
      EXPECT_EQ(pc::CursorStart(), c.start);
      EXPECT_EQ(pc::CursorEnd(), c.end);
    });
  }
}

TEST(Graph, GraphDefaultsRestoresEveryDrawingSetting) {
  HeadlessMachine hm;
  hm.Run([&] {
    Start(pc::VGA, pc::VGAHi);
    // Every setting from here to MoveTo is moved off its default, clipping included, so that a
    // value GraphDefaults forgets shows up in the checks below.
    pc::SetViewPort(10, 20, 300, 200, false);
    pc::SetColor(3);
    pc::SetBkColor(1);
    pc::SetPalette(5, 33);
    pc::SetFillStyle(pc::HatchFill, 2);
    pc::SetLineStyle(pc::DashedLn, 0, pc::ThickWidth);
    pc::SetTextJustify(pc::CenterText, pc::CenterText);
    pc::MoveTo(50, 60);
    pc::GraphDefaults();
    pc::ViewPortType vp{};
    pc::GetViewSettings(vp);
    EXPECT_EQ(vp.x1, 0);
    EXPECT_EQ(vp.y1, 0);
    EXPECT_EQ(vp.x2, 639);
    EXPECT_EQ(vp.y2, 479);
    EXPECT_TRUE(vp.clip);
    EXPECT_EQ(pc::GetColor(), 15);
    EXPECT_EQ(pc::GetBkColor(), 0);
    EXPECT_EQ(pc::GetX(), 0);
    EXPECT_EQ(pc::GetY(), 0);
    // The 16 default EGA values; entries 6 and 8 to 15 differ from their index. Entry 0 also shows
    // that SetBkColor(1) was undone, and entry 5 that SetPalette(5, 33) was.
    const std::array<uint8_t, 16> def{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    EXPECT_EQ(hm.machine().frame.palette, def);
    // Line solid and thin, fill solid in the highest colour, text at the
    // top left of its point.
    pc::Line(100, 100, 131, 100);
    // 32 pixels are two full turns of the 16-bit line pattern, so a leftover dash would leave a
    // gap. The rows above and below must be blank, since a thick line would cover them.
    for (int x = 100; x <= 131; ++x) EXPECT_EQ(hm.Pixel(x, 100), 15) << x;
    EXPECT_EQ(hm.Pixel(110, 99), 0);
    EXPECT_EQ(hm.Pixel(110, 101), 0);
    // Columns and rows 200 to 207 start on a multiple of 8, so the bar covers each bit of the 8 x
    // 8 fill pattern once and a leftover hatch would show.
    pc::Bar(200, 200, 207, 207);
    for (int y = 200; y <= 207; ++y)
      for (int x = 200; x <= 207; ++x) EXPECT_EQ(hm.Pixel(x, y), 15);
    pc::OutTextXY(300, 300, "\u2588");  // the full block fills its cell
    EXPECT_EQ(hm.Pixel(300, 300), 15);
    EXPECT_EQ(hm.Pixel(307, 307), 15);
    // A block still centred on its point would reach column 299 and row 299, so blank pixels there
    // prove the justification was reset.
    EXPECT_EQ(hm.Pixel(299, 300), 0);
    EXPECT_EQ(hm.Pixel(300, 299), 0);
  });
}

// ---- palette and the backend --------------------------------------------------

// A backend that counts what the library tells it.
struct CountingBackend final : pc::Backend {
  int display_changes = 0;
  void Sync(pc::Machine&) override {}
  void WaitForKey(pc::Machine&) override {}
  // Emulated time has to move on here by the time waited, without any real sleep. The other
  // callbacks do nothing, apart from the counter.
  void Wait(pc::Machine& m, std::chrono::nanoseconds d) override { m.clock.Advance(d); }
  void SpeakerChanged(pc::Machine&) override {}
  void Beep(pc::Machine&, unsigned, std::chrono::nanoseconds) override {}
  void DisplayChanged(pc::Machine&) override { ++display_changes; }
};

TEST(Graph, BackendHearsOfEveryModeAndPaletteChange) {
  CountingBackend backend;
  pc::Machine m(backend);
  // The pc functions act on the current machine, so this one, with its counting backend, has to be
  // installed before the first step. The backend is declared first because the machine refers to
  // it and must be destroyed before it.
  pc::SetCurrentMachine(&m);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool changes;
  };
  // The steps share one machine and depend on their order. GraphDefaults reports a change the
  // first time, because SetAllPalette has altered the palette, and none the second time, because
  // the palette is already the default.
  const std::vector<Step> steps = {
      {"InitGraph", [] { Start(pc::VGA, pc::VGAHi); }, true},
      {"Line", [] { pc::Line(0, 0, 5, 5); }, false},
      {"SetColor", [] { pc::SetColor(3); }, false},
      {"SetPalette", [] { pc::SetPalette(3, 36); }, true},
      {"SetBkColor", [] { pc::SetBkColor(1); }, true},
      {"SetAllPalette", [] { pc::SetAllPalette({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}); }, true},
      {"GraphDefaults", [] { pc::GraphDefaults(); }, true},
      {"GraphDefaults again", [] { pc::GraphDefaults(); }, false},
      {"RestoreCrtMode", [] { pc::RestoreCrtMode(); }, true},
      {"SetGraphMode", [] { pc::SetGraphMode(pc::VGALo); }, true},
      {"CloseGraph", [] { pc::CloseGraph(); }, true},
  };
  for (const Step& s : steps) {
    const int before = backend.display_changes;
    s.act();
    // Asks only whether the backend was told at all; a step may notify it more than once.
    EXPECT_EQ(backend.display_changes > before, s.changes) << s.what;
  }
  // The machine is a local variable, so the global pointer to it has to be cleared before it goes
  // out of scope.
  pc::SetCurrentMachine(nullptr);
}

TEST(Graph, PaletteEntriesTakeEgaValuesAndCgaModesTheirFixedColours) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::Machine& m = hm.machine();
    Start(pc::EGA, pc::EGALo);
    pc::SetPalette(1, 14);
    EXPECT_EQ(m.frame.palette[1], 14);
    // Entries run from 0 to 15 and values from 0 to 63, so this call and the next each go one past
    // a limit. A refused call leaves the palette alone: entry 2 keeps its default of 2.
    pc::SetPalette(16, 1);
    EXPECT_EQ(pc::GraphResult(), pc::grError);
    pc::SetPalette(2, 64);
    EXPECT_EQ(pc::GraphResult(), pc::grError);
    EXPECT_EQ(m.frame.palette[2], 2);
    // The background colour is palette entry 0, so the call shows up there as well as in
    // GetBkColor.
    pc::SetBkColor(pc::Blue);
    EXPECT_EQ(m.frame.palette[0], 1);
    EXPECT_EQ(pc::GetBkColor(), pc::Blue);

    struct Case {
      int mode;
      std::array<uint8_t, 4> colours;
    };
    for (const Case& c : {Case{pc::CGAC0, {0, 58, 60, 62}}, Case{pc::CGAC1, {0, 59, 61, 63}},
                          Case{pc::CGAC2, {0, 2, 4, 20}}, Case{pc::CGAC3, {0, 3, 5, 7}},
                          Case{pc::CGAHi, {0, 63, 2, 3}}}) {
      // Graphics are still on from the mode before: each start replaces the running mode and must
      // load that mode's own colours.
      Start(pc::CGA, c.mode);
      // Stops at the mode's number of colours, so for CGAHi only entries 0 and 1 are compared.
      for (int i = 0; i < m.frame.colours; ++i) EXPECT_EQ(m.frame.palette[i], c.colours[i]) << c.mode;
    }
    Start(pc::CGA, pc::CGAC1);
    pc::SetPalette(0, pc::Blue);  // the background takes a colour number
    EXPECT_EQ(m.frame.palette[0], 1);
    pc::SetPalette(2, pc::Red);  // the foreground colours are the mode's
    EXPECT_EQ(pc::GraphResult(), pc::grError);
    EXPECT_EQ(m.frame.palette[2], 61);
    Start(pc::CGA, pc::CGAHi);
    // In the two-colour mode entry 1 can be changed, unlike the foreground entries of the
    // four-colour modes. It takes a colour number, which is turned into its EGA value: Yellow is
    // 14, and the default palette has 62 there.
    pc::SetPalette(1, pc::Yellow);
    EXPECT_EQ(pc::GraphResult(), pc::grOk);
    EXPECT_EQ(m.frame.palette[1], 62);
  });
}

// ---- primitives by their pixels ------------------------------------------------

struct Px {
  int x, y, colour;  // colour -1: any colour but 0
};

// One drawing on a newly started screen with default settings, and sample pixels to check
// afterwards. The positions in expect are screen coordinates, even where draw sets a viewport;
// zeros beside a shape pin down where it ends.
struct PrimitiveCase {
  const char* name;
  int driver, mode;
  std::function<void()> draw;
  std::vector<Px> expect;
};

TEST(Graph, PrimitivesSetExactlyTheirPixels) {
  using namespace pc;
  const PrimitiveCase cases[] = {
      {"line clipped at the viewport's edges", VGA, VGAHi,
       [] {
         // The viewport's origin moves the lines: y = 10 is screen row 60 and x = 50 is screen
         // column 150. Both run past the viewport on each side, so all four edges are tested.
         SetViewPort(100, 50, 200, 150, true);
         Line(-50, 10, 300, 10);
         Line(50, -30, 50, 500);
       },
       {{100, 60, 15}, {200, 60, 15}, {99, 60, 0}, {201, 60, 0},
        {150, 50, 15}, {150, 150, 15}, {150, 49, 0}, {150, 151, 0}}},
      {"line without clipping reaches beyond the viewport", VGA, VGAHi,
       [] {
         SetViewPort(100, 50, 200, 150, false);
         Line(-50, 10, 300, 10);
       },
       {{50, 60, 15}, {400, 60, 15}, {49, 60, 0}, {401, 60, 0}}},
      {"circle in 640 x 200: y radius = r * 4167 / 10000", EGA, EGALo,
       [] { Circle(320, 100, 60); },
       {{380, 100, 15}, {260, 100, 15}, {320, 75, 15}, {320, 125, 15},
        {381, 100, 0}, {259, 100, 0}, {320, 74, 0}, {320, 126, 0}, {320, 100, 0}}},
      {"circle in 640 x 480 is round", VGA, VGAHi,
       [] { Circle(320, 240, 60); },
       {{380, 240, 15}, {260, 240, 15}, {320, 180, 15}, {320, 300, 15},
        {381, 240, 0}, {320, 179, 0}, {320, 301, 0}}},
      {"circle in 320 x 200: y radius = r * 8333 / 10000", CGA, CGAC1,
       [] { Circle(160, 100, 60); },
       {{220, 100, 3}, {100, 100, 3}, {160, 50, 3}, {160, 150, 3}, {160, 49, 0}, {160, 151, 0}}},
      {"ellipse quarter from three o'clock to twelve", EGA, EGALo,
       [] { Ellipse(115, 180, 0, 90, 380, 170); },
       {{495, 180, 15}, {115, 10, 15}, {114, 10, 0}, {495, 181, 0}, {115, 180, 0}}},
      {"arc with aspect correction, second quadrant", EGA, EGALo,
       [] { Arc(320, 100, 90, 180, 60); },
       {{320, 75, 15}, {260, 100, 15}, {380, 100, 0}, {320, 125, 0}}},
      {"thick line is three pixels across", VGA, VGAHi,
       [] {
         SetLineStyle(SolidLn, 0, ThickWidth);
         Line(100, 100, 200, 100);
         Line(300, 100, 300, 200);
       },
       {{150, 99, 15}, {150, 100, 15}, {150, 101, 15}, {150, 98, 0}, {150, 102, 0},
        {299, 150, 15}, {300, 150, 15}, {301, 150, 15}, {298, 150, 0}, {302, 150, 0}}},
      {"thick frame on the screen's border shows two pixels of its width", CGA, CGAC0,
       [] {
         // Each side is widened by one pixel both ways. On the border the outer pixel falls off
         // the screen, which leaves columns 0 and 1 on the left and 318 and 319 on the right.
         SetLineStyle(SolidLn, 0, ThickWidth);
         Rectangle(0, 0, GetMaxX(), GetMaxY());
       },
       {{0, 0, 3}, {1, 1, 3}, {2, 2, 0}, {1, 100, 3}, {2, 100, 0}, {318, 100, 3},
        {317, 100, 0}, {160, 198, 3}, {160, 197, 0}, {319, 199, 3}}},
      {"dotted line", VGA, VGAHi,
       [] {
         SetLineStyle(DottedLn, 0, NormWidth);
         Line(10, 10, 30, 10);
       },
       {{10, 10, 15}, {11, 10, 15}, {12, 10, 0}, {13, 10, 0}, {14, 10, 15}}},
      {"user line pattern", VGA, VGAHi,
       [] {
         // Only the first and last of the 16 bits are set: pixels 10 and 25 are on, and the
         // pattern starts again at 26, which gives two set pixels side by side.
         SetLineStyle(UserBitLn, 0x8001, NormWidth);
         Line(10, 10, 40, 10);
       },
       {{10, 10, 15}, {11, 10, 0}, {24, 10, 0}, {25, 10, 15}, {26, 10, 15}, {27, 10, 0}}},
      {"user fill pattern in a bar, its 0 bits in colour 0", EGA, EGALo,
       [] {
         // A bar in colour 5 lies underneath, so the pattern's 0 bits can be seen to write colour
         // 0 rather than leave what was there.
         SetFillStyle(SolidFill, 5);
         Bar(0, 0, 63, 31);
         SetFillPattern({0xF0, 0xF0, 0x0F, 0x0F, 0xF0, 0xF0, 0x0F, 0x0F}, 14);
         Bar(16, 16, 31, 23);
       },
       {{16, 16, 14}, {19, 16, 14}, {20, 16, 0}, {23, 16, 0}, {24, 16, 14},
        {16, 18, 0}, {20, 18, 14}, {15, 16, 5}, {32, 16, 5}, {16, 24, 5}, {16, 15, 5}}},
      {"fill pattern is aligned to the screen, not to the bar", EGA, EGALo,
       [] {
         // The pattern's single bit falls on screen columns divisible by 8 in rows divisible by 8.
         // The bar starts at column 3, yet the set pixels are 8 and 16; aligned to the bar they
         // would be 3 and 11.
         SetFillPattern({0x80, 0, 0, 0, 0, 0, 0, 0}, 9);
         Bar(3, 0, 17, 0);
       },
       {{3, 0, 0}, {8, 0, 9}, {16, 0, 9}, {9, 0, 0}, {17, 0, 0}}},
      {"bar with its corners in the other order", VGA, VGAHi,
       [] {
         SetFillStyle(SolidFill, 4);
         Bar(50, 60, 40, 30);
       },
       {{40, 30, 4}, {50, 60, 4}, {45, 45, 4}, {39, 30, 0}, {51, 60, 0}, {40, 29, 0}, {50, 61, 0}}},
      {"empty fill clears to colour 0", VGA, VGAHi,
       [] {
         SetFillStyle(SolidFill, 4);
         Bar(0, 0, 20, 20);
         // The empty style ignores its colour: the pixels become 0 and not 9.
         SetFillStyle(EmptyFill, 9);
         Bar(5, 5, 10, 10);
       },
       {{5, 5, 0}, {10, 10, 0}, {4, 5, 4}, {11, 10, 4}}},
      {"bar clipped to the viewport", VGA, VGAHi,
       [] {
         SetViewPort(20, 20, 40, 40, true);
         SetFillStyle(SolidFill, 6);
         Bar(-10, -10, 100, 5);
       },
       {{20, 20, 6}, {40, 25, 6}, {19, 20, 0}, {41, 25, 0}, {30, 26, 0}}},
      {"pie slice: its radius lies on the centre's row", VGA, VGAHi,
       [] {
         // Fill and outline have separate colours: the inside takes 2 from the fill style, while
         // the arc and both radii are drawn in the current colour, 15.
         SetFillStyle(SolidFill, 2);
         PieSlice(320, 240, 0, 90, 50);
       },
       {{320, 240, 15}, {345, 240, 15}, {370, 240, 15}, {320, 215, 15}, {320, 190, 15},
        {335, 225, 2}, {371, 240, 0}, {305, 225, 0}, {335, 255, 0}, {345, 241, 0}}},
      {"pie slice 180 to 360 and its radius on the row", VGA, VGAHi,
       [] {
         SetFillStyle(SolidFill, 2);
         PieSlice(320, 240, 180, 360, 40);
       },
       {{280, 240, 15}, {300, 240, 15}, {340, 240, 15}, {360, 240, 15}, {320, 260, 2},
        {320, 280, 15}, {320, 239, 0}, {320, 230, 0}}},
      {"full pie slice: a disc with its outline and one radius", EGA, EGALo,
       [] {
         // The vertical radius is 50 * 4167 / 10000, about 21, so the outline's top is at row 79.
         // The radii at 0 and 360 degrees are the same line to the right of the centre, so (99,
         // 100), just left of it, has the fill colour.
         SetColor(15);
         SetFillStyle(SolidFill, 1);
         PieSlice(100, 100, 0, 360, 50);
       },
       {{100, 100, 15}, {149, 100, 15}, {150, 100, 15}, {99, 100, 1}, {51, 100, 1},
        {50, 100, 15}, {100, 80, 1}, {100, 79, 15}, {100, 78, 0}, {151, 100, 0}}},
      {"rectangle with its corners in the other order", VGA, VGAHi,
       [] { Rectangle(60, 50, 20, 10); },
       {{20, 10, 15}, {60, 50, 15}, {40, 10, 15}, {20, 30, 15}, {40, 30, 0}, {19, 10, 0},
        {61, 50, 0}}},
      {"put pixel relative to the viewport, clipped to it", VGA, VGAHi,
       [] {
         SetViewPort(100, 100, 110, 110, true);
         PutPixel(0, 0, 7);
         PutPixel(10, 10, 7);
         PutPixel(11, 5, 7);
         PutPixel(-1, 5, 7);
       },
       {{100, 100, 7}, {110, 110, 7}, {111, 105, 0}, {99, 105, 0}}},
      {"colours are masked in two colours", CGA, CGAHi,
       [] {
         // Two colours leave one bit: 15 and 7 are odd and become 1, while 12 is even and becomes
         // 0.
         PutPixel(10, 10, 15);
         PutPixel(11, 10, 12);
         PutPixel(12, 10, 7);
       },
       {{10, 10, 1}, {11, 10, 0}, {12, 10, 1}}},
      {"clear viewport fills it with colour 0", VGA, VGAHi,
       [] {
         SetFillStyle(SolidFill, 3);
         Bar(0, 0, 50, 50);
         SetViewPort(10, 10, 20, 20, true);
         ClearViewPort();
       },
       {{10, 10, 0}, {20, 20, 0}, {15, 15, 0}, {9, 10, 3}, {21, 20, 3}, {10, 21, 3}}},
      {"text is clipped at the viewport's edge", VGA, VGAHi,
       [] {
         // The viewport is four pixels wide, so half of the first block is drawn and nothing of
         // the second.
         SetViewPort(100, 100, 103, 120, true);
         OutTextXY(0, 0, "\u2588\u2588");
       },
       {{100, 100, 15}, {103, 107, 15}, {104, 100, 0}, {108, 100, 0}}},
      {"clear device clears the screen but keeps the viewport", VGA, VGAHi,
       [] {
         SetFillStyle(SolidFill, 3);
         Bar(0, 0, 639, 479);
         SetViewPort(10, 10, 20, 20, true);
         MoveTo(3, 3);
         ClearDevice();
         // The viewport survives the clearing, so (0, 0) is still screen pixel (10, 10); with the
         // viewport reset, colour 5 would be at the screen's corner.
         PutPixel(0, 0, 5);
       },
       {{0, 0, 0}, {639, 479, 0}, {10, 10, 5}}},
      {"line to and move to use the current position", VGA, VGAHi,
       [] {
         // In screen coordinates the path runs from (15, 15) to (35, 15), down to (35, 25), jumps
         // to (45, 25) and goes down to (45, 27). The pixel (40, 25) stays 0 because MoveRel moves
         // without drawing.
         SetViewPort(10, 10, 200, 200, true);
         MoveTo(5, 5);
         LineTo(25, 5);
         LineRel(0, 10);
         MoveRel(10, 0);
         LineRel(0, 2);
       },
       {{15, 15, 15}, {35, 15, 15}, {35, 25, 15}, {45, 25, 15}, {45, 27, 15}, {40, 25, 0}}},
  };
  for (const PrimitiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessMachine hm;
    hm.Run([&] {
      Start(c.driver, c.mode);
      c.draw();
      EXPECT_EQ(pc::GraphResult(), pc::grOk);
    });
    // The frame is read after Run has returned, which works because no case closes graphics.
    for (const Px& p : c.expect) {
      const int got = hm.Pixel(p.x, p.y);
      if (p.colour < 0) {
        EXPECT_NE(got, 0) << "(" << p.x << ", " << p.y << ")";
      } else {
        EXPECT_EQ(got, p.colour) << "(" << p.x << ", " << p.y << ")";
      }
    }
  }
}

TEST(Graph, ViewPortOutsideTheScreenIsRefused) {
  HeadlessMachine hm;
  hm.Run([&] {
    Start(pc::EGA, pc::EGALo);
    // A valid viewport other than the default, with clipping on. The refused calls below ask for
    // no clipping, so any part of them that took effect would show in the settings read at the
    // end.
    pc::SetViewPort(5, 10, 635, 195, true);
    // Each case breaks one rule on a 640 x 200 screen: a negative corner, column 640 past 639, row
    // 200 past 199, and a left edge to the right of the right edge.
    for (auto [x1, y1, x2, y2] : {std::array{-1, 0, 10, 10}, std::array{0, 0, 640, 10},
                                  std::array{0, 0, 10, 200}, std::array{20, 0, 10, 10}}) {
      pc::SetViewPort(x1, y1, x2, y2, false);
      EXPECT_EQ(pc::GraphResult(), pc::grError);
    }
    pc::ViewPortType vp{};
    pc::GetViewSettings(vp);
    EXPECT_EQ(vp.x1, 5);
    EXPECT_EQ(vp.y2, 195);
    EXPECT_TRUE(vp.clip);
  });
}

TEST(Graph, GetPixelReadsRelativeToTheViewport) {
  HeadlessMachine hm;
  hm.Run([&] {
    Start(pc::VGA, pc::VGAHi);
    pc::PutPixel(30, 40, 9);
    pc::SetViewPort(10, 20, 100, 100, true);
    // The pixel was set at screen (30, 40) while the viewport was still the whole screen; less the
    // new origin (10, 20), that is (20, 20).
    EXPECT_EQ(pc::GetPixel(20, 20), 9);
    // This is screen pixel (0, 0), outside the viewport but on the screen, and nothing was drawn
    // there. The next point is off the screen, where the answer is 0 as well.
    EXPECT_EQ(pc::GetPixel(-10, -20), 0);
    EXPECT_EQ(pc::GetPixel(5000, 5000), 0);
  });
}

// ---- text ----------------------------------------------------------------------

// The box of the pixels set on the screen.
struct Box {
  // Starts inside out, so the first set pixel replaces all four values. On a blank screen it stays
  // that way, with x1 greater than x2.
  int x1 = 100000, y1 = 100000, x2 = -1, y2 = -1;
};
Box SetBox(const HeadlessMachine& hm) {
  Box b;
  const pc::FrameBuffer& f = const_cast<HeadlessMachine&>(hm).machine().frame;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (f.At(x, y)) b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y),
                      b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
  return b;
}

TEST(Graph, TextJustificationPlacesTheTextAroundItsPoint) {
  struct Case {
    int h, v;
    // Centring subtracts half the size and right or bottom justification all of it: 320 - 8 = 312,
    // 320 - 16 = 304, 100 - 4 = 96 and 100 - 8 = 92.
    int x1, y1;  // top-left of the 16 x 8 text drawn at (320, 100)
  };
  for (const Case& c : {Case{pc::LeftText, pc::TopText, 320, 100},
                        Case{pc::CenterText, pc::TopText, 312, 100},
                        Case{pc::RightText, pc::TopText, 304, 100},
                        Case{pc::LeftText, pc::CenterText, 320, 96},
                        Case{pc::CenterText, pc::CenterText, 312, 96},
                        Case{pc::RightText, pc::BottomText, 304, 92},
                        Case{pc::LeftText, pc::BottomText, 320, 92}}) {
    SCOPED_TRACE(testing::Message() << c.h << "/" << c.v);
    HeadlessMachine hm;
    hm.Run([&] {
      Start(pc::VGA, pc::VGAHi);
      pc::SetTextJustify(c.h, c.v);
      // Full blocks leave no blank columns or rows at the edges of the glyphs, so the box of set
      // pixels is the box of the text itself.
      pc::OutTextXY(320, 100, "\u2588\u2588");  // two full blocks: a solid 16 x 8 box
    });
    const Box b = SetBox(hm);
    EXPECT_EQ(b.x1, c.x1);
    EXPECT_EQ(b.y1, c.y1);
    EXPECT_EQ(b.x2, c.x1 + 15);
    EXPECT_EQ(b.y2, c.y1 + 7);
  }
}

TEST(Graph, TextIsTransparentAndTheUnderscoreSitsOnTheLastRow) {
  HeadlessMachine hm;
  hm.Run([&] {
    Start(pc::EGA, pc::EGALo);
    // The text is drawn over a bar in colour 4, so a glyph's 0 bits can be seen to leave the
    // background as it was.
    pc::SetFillStyle(pc::SolidFill, 4);
    pc::Bar(0, 0, 100, 30);
    pc::SetColor(15);
    pc::OutTextXY(10, 5, "A_");
    pc::SetColor(7);
    // The first character takes two bytes in UTF-8 but has to become the single code 0x87, or the
    // glyph drawn at column 10 would be a different one.
    pc::OutTextXY(10, 20, "ç,~");  // UTF-8 comes in as code page 860
  });
  const auto& a = pc::GraphGlyph('A');
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 8; ++b)
      EXPECT_EQ(hm.Pixel(10 + b, 5 + r), (a[r] & (0x80 >> b)) ? 15 : 4) << b << "," << r;
  const auto& u = pc::GraphGlyph('_');
  EXPECT_NE(u[7], 0);
  for (int r = 0; r < 7; ++r) EXPECT_EQ(u[r], 0) << r;
  // The underscore is the second character, so it starts at column 10 + 8 = 18, and its last row
  // is 5 + 7 = 12.
  for (int b = 0; b < 8; ++b) EXPECT_EQ(hm.Pixel(18 + b, 12), (u[7] & (0x80 >> b)) ? 15 : 4);
  const auto& cedilla = pc::GraphGlyph(0x87);  // ç in code page 860
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 8; ++b)
      EXPECT_EQ(hm.Pixel(10 + b, 20 + r), (cedilla[r] & (0x80 >> b)) ? 7 : 4) << b << "," << r;
}

TEST(Graph, OutTextAdvancesOnlyLeftJustifiedText) {
  HeadlessMachine hm;
  hm.Run([&] {
    Start(pc::VGA, pc::VGAHi);
    pc::MoveTo(100, 50);
    pc::OutText("abc");
    // Three characters of 8 pixels move the position from 100 to 124; y does not change.
    EXPECT_EQ(pc::GetX(), 124);
    EXPECT_EQ(pc::GetY(), 50);
    pc::OutText("\u2588");
    pc::SetTextJustify(pc::CenterText, pc::TopText);
    pc::OutText("xyz");
    // The block drawn at 124 moved the position to 132. The centred text after it must leave it
    // there, although it is 24 pixels wide.
    EXPECT_EQ(pc::GetX(), 132);
    EXPECT_EQ(pc::TextWidth("Tela [5]"), 64);
    EXPECT_EQ(pc::TextHeight("M"), 8);
    pc::SetTextStyle(pc::DefaultFont, pc::HorizDir, 2);
    // Size 2 doubles both measures: two characters of 8 pixels give 32, and the height goes from 8
    // to 16.
    EXPECT_EQ(pc::TextWidth("ab"), 32);
    EXPECT_EQ(pc::TextHeight("M"), 16);
  });
  // Columns 124 to 131 are the block's cell, which shows that OutText draws at the moved position
  // and does not just report it.
  EXPECT_EQ(hm.Pixel(124, 50), 15);  // the block at the advanced position
  EXPECT_EQ(hm.Pixel(131, 57), 15);
}

}  // namespace
