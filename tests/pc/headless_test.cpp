// The headless backend: running a body, the current machine, screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/fonts.h"
#include "pc/headless.h"
#include "pc/palette.h"

namespace {

namespace fs = std::filesystem;
using pc::HeadlessMachine;

// Runs small bodies on an emulated text-mode PC and checks what is left on its screen, clock and
// picture. A body given to Run draws through free functions such as pc::Write, which act on
// whichever machine is current; afterwards the test reads that machine's cells, or renders it to
// an image or a PNG. The two screenshot tests share the output directory, taken from
// RN_TEST_OUTPUT or, if that is unset or empty, from a folder under the system's temporary path,
// and created on demand.
fs::path OutputDir() {
  const char* env = std::getenv("RN_TEST_OUTPUT");
  fs::path dir = env && *env ? fs::path(env) : fs::temp_directory_path() / "rn-test-output";
  fs::create_directories(dir);
  return dir;
}

// Width and height from a PNG file's header.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // Filled with zeros first, so a missing or short file fails the signature check below and yields
  // zeros instead of reading out of bounds.
  std::string head(24, '\0');
  in.read(head.data(), 24);
  EXPECT_EQ(head.substr(1, 3), "PNG");
  // PNG stores its sizes with the high byte first: 00 00 02 D0 is 2 * 256 + 208 = 720. The inner
  // cast to uint8_t matters where char is signed, since D0 would otherwise widen to FFFFFFD0 and
  // spoil the upper bytes.
  auto be = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(head[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(head[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(head[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(head[at + 3]));
  };
  return {be(16), be(20)};
}

TEST(Headless, NoMachineOutsideARun) {
  EXPECT_EQ(pc::CurrentMachineOrNull(), nullptr);
  EXPECT_THROW(pc::CurrentMachine(), std::logic_error);
  EXPECT_THROW(pc::Write("x"), std::logic_error);
}

TEST(Headless, RunRestoresThePreviousMachine) {
  HeadlessMachine outer, inner;
  outer.Run([&] {
    EXPECT_EQ(&pc::CurrentMachine(), &outer.machine());
    // Halt ends only the inner body, its code becoming Run's result, and the outer body carries
    // on.
    EXPECT_EQ(inner.Run([&] {
      EXPECT_EQ(&pc::CurrentMachine(), &inner.machine());
      pc::Write("inner");
      pc::Halt(7);
    }),
              7);
    EXPECT_EQ(&pc::CurrentMachine(), &outer.machine());
    // An exception leaves through Run, which must still put the outer machine back.
    EXPECT_THROW(inner.Run([] { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_EQ(&pc::CurrentMachine(), &outer.machine());
    pc::Write("outer");
  });
  // Screens stay readable after Run, and the inner text has also survived the second run that
  // threw.
  EXPECT_EQ(inner.Text(1, 1, 5), "inner");
  EXPECT_EQ(outer.Text(1, 1, 5), "outer");
  EXPECT_EQ(pc::CurrentMachineOrNull(), nullptr);
}

TEST(Headless, RunsAreRepeatable) {
  auto run = [] {
    HeadlessMachine hm;
    hm.Feed(pc::KeyScript().Pause(300).Text("12").Enter().Pause(50).Ext(pc::key::F1));
    uint16_t h, m, s, cs;
    hm.Run([&] {
      pc::Write("n: ");
      // Takes "12" and Enter, so the dots start on row 2. How many appear before F1 arrives
      // depends on the emulated clock, which makes that row sensitive to any timing that varies
      // between runs.
      pc::ReadLn();
      while (!pc::KeyPressed()) pc::Write(".");
      pc::GetTime(h, m, s, cs);
    });
    return std::tuple(hm.EmulatedMs(), hm.Row(2), s * 100 + cs);
  };
  EXPECT_EQ(run(), run());
}

TEST(Headless, InspectionOffTheScreenThrows) {
  HeadlessMachine hm;
  // Columns and rows count from 1 on an 80 by 25 screen, so 0, 81 and 26 are the nearest values
  // outside.
  EXPECT_THROW(hm.Char(0, 1), std::out_of_range);
  EXPECT_THROW(hm.Attr(81, 1), std::out_of_range);
  EXPECT_THROW(hm.Row(26), std::out_of_range);
  EXPECT_THROW(hm.Pixel(0, 0), std::out_of_range);  // no frame yet
}

TEST(Headless, PaletteValues) {
  EXPECT_EQ(pc::EgaToRgb(0), 0x000000u);
  EXPECT_EQ(pc::EgaToRgb(1), 0x0000AAu);
  // Bits 0 to 2 add AA to blue, green and red, bits 3 to 5 add 55 in the same order. 20 is 16 + 4:
  // red AA, green 55.
  EXPECT_EQ(pc::EgaToRgb(20), 0xAA5500u);  // brown
  EXPECT_EQ(pc::EgaToRgb(56), 0x555555u);
  EXPECT_EQ(pc::EgaToRgb(62), 0xFFFF55u);
  EXPECT_EQ(pc::EgaToRgb(63), 0xFFFFFFu);
  EXPECT_EQ(pc::kTextPalette[6], 0xAA5500u);
  EXPECT_EQ(pc::kTextPalette[9], 0x5555FFu);
  EXPECT_EQ(pc::kTextPalette[15], 0xFFFFFFu);
}

// A framed window with Portuguese text, as the programs draw them: the
// frame on the whole screen, the text in the window inside it.
void DrawFramedWindow() {
  pc::TextBackground(0);
  pc::TextColor(7);
  pc::ClrScr();
  pc::TextBackground(1);
  pc::GotoXY(17, 8);
  // Corners in columns 17 and 63 enclose 45 bars, matching the window of columns 18 to 62 set
  // below.
  pc::WriteBytes("\xC9" + std::string(45, '\xCD') + "\xBB");
  for (int row = 9; row < 21; ++row) {
    pc::GotoXY(17, row);
    pc::WriteBytes("\xBA");
    pc::GotoXY(63, row);
    pc::WriteBytes("\xBA");
  }
  pc::GotoXY(17, 21);
  pc::WriteBytes("\xC8" + std::string(45, '\xCD') + "\xBC");
  // From here GotoXY counts from the window's corner, so (5, 2) is screen cell (22, 10), and
  // ClrScr paints only the inside blue.
  pc::Window(18, 9, 62, 20);
  pc::ClrScr();
  pc::TextColor(15);
  pc::GotoXY(5, 2);
  pc::Write("Simulação Gráfica das Redes Neurais");
  pc::GotoXY(17, 5);
  pc::Write("Versão 2.0");
  pc::TextColor(14 + 16);  // blinking yellow
  pc::GotoXY(11, 8);
  pc::Write("Padrões: ã õ Ã Õ ç Ç á é í ó ú");
  pc::TextColor(10);
  pc::GotoXY(2, 10);
  pc::WriteBytes("\xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB \xC3\xC5\xB4 \xC0\xC1\xD9 \xD5\xCD\xB8");
  // Gives back the full screen and the plain attribute, as the window and colours would otherwise
  // outlast this function.
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 7;
}

TEST(Headless, TextScreenshot) {
  HeadlessMachine hm;
  hm.Run([] { DrawFramedWindow(); });
  EXPECT_EQ(hm.Text(17, 8, 3), "╔══");
  EXPECT_EQ(hm.Text(61, 21, 3), "══╝");
  EXPECT_EQ(hm.Text(22, 10, 9), "Simulação");
  EXPECT_EQ(hm.Text(34, 13, 6), "Versão");
  EXPECT_EQ(hm.Attr(22, 10), 0x1F);
  // Window position (11, 8) is screen cell (28, 16). 9E is the blink bit 80, blue paper 10 and
  // yellow ink 0E.
  EXPECT_EQ(hm.Attr(28, 16), 0x9E);

  const fs::path png = OutputDir() / "pc_text_screenshot.png";
  hm.Screenshot(png);
  EXPECT_EQ(PngSize(png), (std::pair<uint32_t, uint32_t>{720, 400}));

  const pc::ScreenImage img = pc::RenderScreen(hm.machine());
  // The size is asserted, not just expected, because the pixel reads below rely on it.
  ASSERT_EQ(img.width, 720);
  ASSERT_EQ(img.height, 400);
  // The cell at column c, row r starts at pixel (9 (c-1), 16 (r-1)).
  auto cell = [](int c, int r) { return std::pair{9 * (c - 1), 16 * (r - 1)}; };
  // A horizontal double line (CDh) runs through the ninth column.
  {
    auto [x, y] = cell(20, 8);
    const auto& g = pc::TextGlyph(0xCD);
    for (int row = 0; row < 16; ++row) {
      // Bit 0 of a glyph row is its eighth pixel, which the ninth must repeat for the line to join
      // the next cell.
      const uint32_t want = (g[row] & 1) ? pc::kTextPalette[7] : pc::kTextPalette[1];
      EXPECT_EQ(img.At(x + 8, y + row), want) << row;
      EXPECT_EQ(img.At(x + 7, y + row), want) << row;
    }
  }
  // A letter's ninth column is paper, whatever its eighth.
  {
    auto [x, y] = cell(22, 10);  // 'S'
    for (int row = 0; row < 16; ++row) EXPECT_EQ(img.At(x + 8, y + row), pc::kTextPalette[1]);
    int ink = 0;
    for (int row = 0; row < 16; ++row)
      for (int col = 0; col < 8; ++col) ink += img.At(x + col, y + row) == pc::kTextPalette[15];
    EXPECT_GT(ink, 10);
  }
  // A blinking cell: yellow ink on blue paper, the blink bit not brightening it.
  {
    auto [x, y] = cell(28, 16);  // 'P' of "Padrões"
    int ink = 0, paper = 0;
    for (int row = 0; row < 16; ++row)
      for (int col = 0; col < 9; ++col) {
        const uint32_t p = img.At(x + col, y + row);
        ink += p == pc::kTextPalette[14];
        paper += p == pc::kTextPalette[1];
      }
    EXPECT_GT(ink, 10);
    // Every one of the 144 pixels must be ink or paper; paper brightened to entry 9 would count as
    // neither.
    EXPECT_EQ(ink + paper, 16 * 9);
  }
}

TEST(Headless, GraphicsScreenshotDoublesTwoHundredLineModes) {
  HeadlessMachine hm;
  pc::Machine& m = hm.machine();
  // The frame is filled in by hand, with no Run, since rendering needs only the machine's state.
  m.display = pc::DisplayMode::Graphics;
  m.frame.width = 640;
  m.frame.height = 200;
  m.frame.colours = 16;
  m.frame.pixels.assign(640 * 200, 0);
  m.frame.At(10, 5) = 14;
  m.frame.palette[14] = 62;  // yellow
  m.frame.At(639, 199) = 6;  // brown through the default palette
  EXPECT_EQ(hm.Pixel(10, 5), 14);
  const pc::ScreenImage img = pc::RenderScreen(m);
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 400);
  EXPECT_EQ(img.At(10, 10), 0xFFFF55u);
  EXPECT_EQ(img.At(10, 11), 0xFFFF55u);
  EXPECT_EQ(img.At(10, 12), 0x000000u);
  EXPECT_EQ(img.At(639, 399), 0xAA5500u);

  m.frame.width = 320;
  // The pixel buffer has to be resized along with the width, as pixels are found by line length.
  // At 320 across, columns double too, so the last pixel (319, 199) reaches (639, 399).
  m.frame.pixels.assign(320 * 200, 3);
  m.frame.palette[3] = 59;  // light cyan
  const pc::ScreenImage cga = pc::RenderScreen(m);
  EXPECT_EQ(cga.width, 640);
  EXPECT_EQ(cga.height, 400);
  EXPECT_EQ(cga.At(639, 399), 0x55FFFFu);

  m.frame.width = 640;
  // With 480 lines nothing is doubled, and the PNG keeps the frame's own size.
  m.frame.height = 480;
  m.frame.pixels.assign(640 * 480, 1);
  const fs::path png = OutputDir() / "pc_graphics_screenshot.png";
  hm.Screenshot(png);
  EXPECT_EQ(PngSize(png), (std::pair<uint32_t, uint32_t>{640, 480}));
}

}  // namespace
