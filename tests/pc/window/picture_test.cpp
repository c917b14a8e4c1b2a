// The window and the headless backend show the same screen the same way:
// a headless screenshot (read back from its PNG file) and the picture the
// window draws of the same machine state are equal pixel for pixel, and
// the window's pixels are that picture scaled into its 4:3 screen. Skipped
// when no window can be opened (failed then when RN_REQUIRE_DISPLAY=1).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/headless.h"
#include "pc/render.h"
#include "pc/window/window_backend.h"
#include "tests/pc/window/window_test_support.h"

namespace pc::window {
namespace {

namespace fs = std::filesystem;

fs::path OutputDir() {
  const char* env = std::getenv("RN_TEST_OUTPUT");
  fs::path dir = env && *env ? fs::path(env) : fs::temp_directory_path() / "rn-test-output";
  fs::create_directories(dir);
  return dir;
}

ScreenImage ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ScreenImage out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return out;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
    png_image_free(&image);
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(static_cast<size_t>(out.width) * out.height);
  for (size_t i = 0; i < out.rgb.size(); ++i) {
    out.rgb[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  }
  return out;
}

// The first pixel where two pictures differ, or "" when they are equal.
std::string FirstDifference(const ScreenImage& a, const ScreenImage& b) {
  if (a.size() != b.size()) {
    return "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  }
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) != b.At(x, y)) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return "";
}

// A text screen with every character in many attributes (blinking ones
// among them), the line-drawing characters of the ninth column in a row of
// their own, a frame, and the cursor on the screen.
void DrawTextScreen() {
  for (int row = 1; row <= 8; ++row) {
    for (int col = 1; col <= 32; ++col) {
      const int ch = (row - 1) * 32 + (col - 1);
      TextAttr() = static_cast<uint8_t>((row * 37 + col * 11) & 0xFF);  // bit 7 on in half of them
      GotoXY(2 * col - 1, row);
      WriteChar(static_cast<uint8_t>(ch == 7 || ch == 8 || ch == 10 || ch == 13 ? '*' : ch));
    }
  }
  TextAttr() = 0x1E;
  GotoXY(1, 10);
  for (int ch = 0xC0; ch <= 0xDF; ++ch) WriteChar(static_cast<uint8_t>(ch));
  TextAttr() = 0x8C;  // blinking light red on black
  GotoXY(1, 11);
  WriteBytes("\xC4\xC4\xC5\xC4\xCD\xCD\xD8\xCD\xB3\xBA\xDB\xB0\xB1\xB2");
  TextAttr() = 0x4F;
  GotoXY(10, 14);
  WriteBytes("\xC9" + std::string(20, '\xCD') + "\xBB");
  GotoXY(10, 15);
  WriteBytes("\xBA");
  Write(" Simulação Gráfica  ");
  WriteBytes("\xBA");
  GotoXY(10, 16);
  WriteBytes("\xC8" + std::string(20, '\xCD') + "\xBC");
  TextAttr() = 0xF0;  // blinking black on light grey
  GotoXY(40, 20);
  Write("Padrões");
  TextAttr() = 7;
  GotoXY(5, 22);  // the cursor stays here: the screenshot does not show it
}

void StartGraphics(int driver, int mode) {
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
}

void DrawGraphics() {
  const int colours = GetMaxColor() + 1;
  for (int c = 0; c < colours; ++c) {
    SetFillStyle(SolidFill, c);
    Bar(c * 20, 0, c * 20 + 19, 40);
  }
  SetColor(colours - 1);
  Circle(GetMaxX() / 2, GetMaxY() / 2, 60);
  Line(0, GetMaxY(), GetMaxX(), 0);
  SetFillStyle(HatchFill, colours > 2 ? 2 : 1);
  PieSlice(GetMaxX() / 4, GetMaxY() * 3 / 4, 30, 300, 40);
  OutTextXY(10, GetMaxY() - 20, "Épocas: 100");
}

struct Case {
  const char* name;
  std::function<void()> draw;
  Size picture;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SamePicture : public ::testing::TestWithParam<Case> {};

TEST_P(SamePicture, HeadlessScreenshotEqualsTheWindowsFrame) {
  const Case& c = GetParam();
  HeadlessMachine hm;
  ASSERT_EQ(hm.Run(c.draw), 0);
  const fs::path png = OutputDir() / (std::string("pc_same_picture_") + c.name + ".png");
  hm.Screenshot(png);
  const ScreenImage shot = ReadPng(png);
  ASSERT_EQ(shot.size(), c.picture);

  test::TestClock clock;
  OPEN_WINDOW_OR_SKIP(backend, test::TestWindow(&clock));
  Presenter& presenter = backend->presenter();
  Machine m(*backend);
  backend->Start(m);
  const Machine& drawn = hm.machine();
  m.text = drawn.text;
  m.frame = drawn.frame;
  m.display = drawn.display;
  backend->DisplayChanged(m);
  presenter.Draw(m, kScreenshotPhases);
  EXPECT_EQ(FirstDifference(shot, presenter.Picture()), "");

  // The window shows the picture scaled to its screen rectangle, every
  // window pixel from the picture pixels that its own area covers: one
  // whose area lies in a single picture pixel is that pixel's colour
  // exactly, one on which picture pixels meet is a mix of them, each
  // channel between the least and the most of theirs. Every window pixel
  // of the screen is checked.
  const SDL_Rect s = presenter.ScreenRect();
  const std::vector<uint32_t> shown = presenter.ReadPixels(s);
  presenter.Show();
  // The picture pixels under window pixel i of n, from a picture of length len.
  auto under = [](int i, int n, int len, int& first, int& last) {
    first = static_cast<int>(int64_t{i} * len / n);
    last = static_cast<int>((int64_t{i + 1} * len - 1) / n);
  };
  int64_t exact = 0, wrong = 0;
  std::string first_wrong;
  for (int y = 0; y < s.h; ++y) {
    int r0 = 0, r1 = 0;
    under(y, s.h, shot.height, r0, r1);
    for (int x = 0; x < s.w; ++x) {
      int c0 = 0, c1 = 0;
      under(x, s.w, shot.width, c0, c1);
      const uint32_t p = shown[static_cast<size_t>(y) * s.w + x];
      bool ok = true;
      if (r0 == r1 && c0 == c1) {
        ok = p == shot.At(c0, r0);
        exact += ok;
      } else {
        for (int shift : {0, 8, 16}) {
          int lo = 255, hi = 0;
          for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
              const int v = static_cast<int>((shot.At(c, r) >> shift) & 0xFF);
              lo = std::min(lo, v);
              hi = std::max(hi, v);
            }
          }
          const int v = static_cast<int>((p >> shift) & 0xFF);
          ok = ok && v >= lo && v <= hi;
        }
      }
      if (!ok && wrong++ == 0) first_wrong = std::to_string(x) + ", " + std::to_string(y);
    }
  }
  // At 1.33 x 1.8 (text) half the columns and 5 rows in 9 lie inside one
  // picture pixel, 28 % of the window; at 1.5 x 1.5, 44 %.
  EXPECT_GT(exact, int64_t{s.w} * s.h / 4);
  EXPECT_EQ(wrong, 0) << "first at window pixel " << first_wrong;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SamePicture,
    ::testing::Values(
        Case{"text", DrawTextScreen, Size{720, 400}},
        Case{"cga_320x200x4",
             [] {
               StartGraphics(CGA, CGAC1);
               SetBkColor(Blue);
               DrawGraphics();
             },
             Size{640, 400}},
        Case{"cga_640x200x2",
             [] {
               StartGraphics(CGA, CGAHi);
               DrawGraphics();
             },
             Size{640, 400}},
        Case{"vga_640x480x16",
             [] {
               StartGraphics(VGA, VGAHi);
               SetPalette(3, 0x24);
               DrawGraphics();
             },
             Size{640, 480}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pc::window
