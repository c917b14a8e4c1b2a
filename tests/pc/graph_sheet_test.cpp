// A sheet of every graphics primitive in each mode that the programs use,
// written as PNG screenshots for a person to look at (to $RN_TEST_OUTPUT,
// or a temporary folder). The test also checks that each cell of the sheet
// has something drawn in it, so a primitive that draws nothing shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pc/graph.h"
#include "pc/headless.h"

namespace {

namespace fs = std::filesystem;
using pc::HeadlessMachine;

// An empty RN_TEST_OUTPUT counts as unset. The folder is made along with its parents, and one that
// already exists is no error.
fs::path OutputDir() {
  const char* env = std::getenv("RN_TEST_OUTPUT");
  fs::path dir = env != nullptr && *env != 0 ? fs::path(env) : fs::temp_directory_path() / "rn-test-output";
  fs::create_directories(dir);
  return dir;
}

constexpr int kCols = 4, kRows = 3;

// Draws the sheet: twelve cells, each a viewport with clipping, framed.
void DrawSheet() {
  using namespace pc;
  const int W = (GetMaxX() + 1) / kCols, H = (GetMaxY() + 1) / kRows;
  const int top = GetMaxColor();
  // GraphDefaults comes first, so no style, justification or viewport of the cell before carries
  // over, and the frame is placed in screen coordinates. The viewport then set lies one pixel
  // inside the frame, so what a cell draws counts from 0 to w - 1 and 0 to h - 1 and is clipped
  // before it reaches the frame.
  auto cell = [&](int i, const char* title) {
    const int x = (i % kCols) * W, y = (i / kCols) * H;
    GraphDefaults();
    SetColor(top > 3 ? LightGray : top);
    Rectangle(x, y, x + W - 1, y + H - 1);
    SetViewPort(x + 1, y + 1, x + W - 2, y + H - 2, true);
    SetColor(top > 3 ? Yellow : top);
    OutTextXY(2, 2, title);
    SetColor(top);
  };
  // Keeps a colour visible in modes with few of them: in four colours top is 3, so 9 becomes 1 + 9
  // % 3 = 1 and 11 becomes 3; in two colours the result is 1. None of the colours passed in ends
  // up as 0.
  auto c = [&](int colour) { return top > 3 ? colour : 1 + colour % top; };
  const int w = W - 2, h = H - 2;

  cell(0, "Lines");
  const int styles[] = {SolidLn, DottedLn, CenterLn, DashedLn, UserBitLn};
  for (int s = 0; s < 5; ++s) {
    SetLineStyle(styles[s], 0xA0F0, NormWidth);
    SetColor(c(9 + s));
    Line(4, 14 + s * (h - 18) / 5, w - 5, 14 + s * (h - 18) / 5);
  }
  SetLineStyle(SolidLn, 0, NormWidth);
  for (int k = 0; k < 8; ++k) Line(w / 2, h - 4, w / 2 + (k - 4) * w / 10, h / 2 + 4);

  cell(1, "Thick");
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(c(12));
  Line(6, 16, w - 7, h / 2);
  Line(w - 10, 14, w - 20, h - 6);
  SetColor(c(10));
  Rectangle(8, h / 2 + 4, w / 2, h - 6);

  cell(2, "Clip");
  // A viewport inside the cell: lines and a circle cut at its edges.
  {
    ViewPortType vp{};
    GetViewSettings(vp);
    SetColor(c(8));
    Rectangle(w / 4 - 1, h / 4 - 1, 3 * w / 4 + 1, 3 * h / 4 + 1);
    // SetViewPort takes screen coordinates, not ones relative to the current viewport, so the
    // cell's own corner has to be added. The rectangle drawn before it lies one pixel outside this
    // viewport and stays visible as its border.
    SetViewPort(vp.x1 + w / 4, vp.y1 + h / 4, vp.x1 + 3 * w / 4, vp.y1 + 3 * h / 4, true);
    SetColor(c(14));
    Line(-50, -20, w, h);
    Circle(w / 4, h / 4, w / 3);
    SetFillStyle(SolidFill, c(4));
    Bar(w / 2 - 8, -10, w, 6);
  }

  cell(3, "Circles");
  // Circle takes its radius across, so W / H turns a height in rows into a width. In 640 x 200 a
  // cell is 160 x 66: r = 10 gives 24 pixels across, which the aspect ratio of 0.4167 brings back
  // to 10 rows.
  for (int r = 4; r < h / 2; r += 6) {
    SetColor(c(9 + r % 6));
    Circle(w / 2, h / 2 + 4, r * W / H);
  }

  cell(4, "Ellipse/Arc");
  SetColor(c(11));
  Ellipse(6, h - 6, 0, 90, w - 14, h - 20);
  SetColor(c(13));
  Ellipse(w / 2, h / 2 + 6, 0, 360, w / 3, h / 6);
  SetColor(c(14));
  Arc(w / 2, h / 2 + 6, 45, 225, w / 4);

  cell(5, "PieSlice");
  SetColor(top);
  SetFillStyle(SolidFill, c(2));
  PieSlice(w / 3, h / 2 + 6, 0, 90, w / 4);
  SetFillStyle(HatchFill, c(4));
  PieSlice(w / 3, h / 2 + 6, 90, 250, w / 4);
  SetFillStyle(SolidFill, c(1));
  PieSlice(3 * w / 4, h / 2 + 6, 0, 360, w / 6);
  SetColor(c(14));
  Line(3 * w / 4, h / 2 + 6, 3 * w / 4 + w / 6 - 1, h / 2 + 6);  // hides the radius

  cell(6, "Fills");
  for (int p = 0; p < 12; ++p) {
    SetFillStyle(p, c(9 + p % 7));
    const int bx = 4 + (p % 6) * (w - 8) / 6, by = 14 + (p / 6) * (h - 16) / 2;
    Bar(bx, by, bx + (w - 8) / 6 - 3, by + (h - 16) / 2 - 3);
  }

  cell(7, "User fill");
  SetFillPattern({0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, c(11));
  Bar(w - 6, h - 6, 6, 14);  // corners in the other order
  SetFillPattern({0x20, 0x70, 0x20, 0x00, 0x02, 0x07, 0x02, 0x00}, c(14));
  Bar(w / 4, h / 3, 3 * w / 4, 2 * h / 3 + 6);

  cell(8, "Justify");
  SetColor(c(8));
  Line(w / 2, 12, w / 2, h - 2);
  Line(2, h / 2 + 5, w - 3, h / 2 + 5);
  SetColor(top);
  SetTextJustify(LeftText, BottomText);
  OutTextXY(w / 2, h / 2 + 5, "LB");
  SetTextJustify(RightText, TopText);
  OutTextXY(w / 2, h / 2 + 5, "RT");
  SetTextJustify(CenterText, CenterText);
  SetColor(c(12));
  OutTextXY(w / 2, h - 10, "C");

  cell(9, "Text");
  SetColor(top);
  OutTextXY(4, 14, "Simulacao");
  // The comma and the tilde are printed over the seventh and eighth letters, "c" and "a". Text
  // leaves its background alone, so the letters stay visible below the marks.
  OutTextXY(4 + 6 * 8, 14, ",~");
  OutTextXY(4, 24, "Nº _0.9");
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(c(10));
  OutTextXY(4, 34, "Ag");
  SetTextStyle(DefaultFont, VertDir, 1);
  OutTextXY(w - 12, 14, "Up");

  cell(10, "Colours");
  for (int k = 0; k <= top && k < 16; ++k) {
    SetFillStyle(SolidFill, k);
    const int bx = 4 + (k % 8) * (w - 8) / 8, by = 14 + (k / 8) * (h - 16) / 2;
    Bar(bx, by, bx + (w - 8) / 8 - 2, by + (h - 16) / 2 - 2);
  }

  cell(11, "Pixels");
  for (int y = 14; y < h - 2; y += 3)
    for (int x = 4; x < w - 4; x += 3) PutPixel(x, y, c((x + y) % 15 + 1));
  GraphDefaults();
}

TEST(GraphSheet, EveryPrimitiveInEveryMode) {
  struct Mode {
    const char* name;
    int driver, mode;
  };
  const fs::path dir = OutputDir();
  for (const Mode& md : {Mode{"cga_320x200", pc::CGA, pc::CGAC1},
                         Mode{"cga_640x200", pc::CGA, pc::CGAHi},
                         Mode{"ega_640x200", pc::EGA, pc::EGALo},
                         Mode{"vga_640x480", pc::VGA, pc::VGAHi}}) {
    SCOPED_TRACE(md.name);
    HeadlessMachine hm;
    int W = 0, H = 0;
    hm.Run([&] {
      int d = md.driver, m = md.mode;
      pc::InitGraph(d, m, "");
      // A failed ASSERT leaves only this lambda, not the test. W and H would then still be 0, the
      // scan below would find no pixels, and each cell would be reported as well.
      ASSERT_EQ(pc::GraphResult(), pc::grOk);
      W = (pc::GetMaxX() + 1) / kCols;
      H = (pc::GetMaxY() + 1) / kRows;
      DrawSheet();
      EXPECT_EQ(pc::GraphResult(), pc::grOk);
    });
    // Every cell has pixels set below its title line.
    for (int i = 0; i < kCols * kRows; ++i) {
      // The scan must not count what the cell helper draws. The title covers rows 3 to 10 of the
      // cell, so it starts at row 13, and the margins of two pixels keep the frame out.
      const int x0 = (i % kCols) * W, y0 = (i / kCols) * H;
      int set = 0;
      for (int y = y0 + 13; y < y0 + H - 2; ++y)
        for (int x = x0 + 2; x < x0 + W - 2; ++x) set += hm.Pixel(x, y) != 0;
      EXPECT_GT(set, 20) << "cell " << i;
    }
    const fs::path png = dir / (std::string("graph_sheet_") + md.name + ".png");
    hm.Screenshot(png);
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 500u);
  }
}

}  // namespace
