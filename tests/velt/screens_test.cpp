// VELT's text screens, its number fields and the plot geometry, each run on
// the headless machine where it needs a screen.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "velt/display.h"
#include "velt/screens.h"

namespace velt {
namespace {

using pc::KeyScript;

TEST(PlotTest, ScreenCoordinates) {
  EXPECT_EQ(ScreenX(0, 380), 190);
  EXPECT_EQ(ScreenX(0, 410), 205);
  EXPECT_EQ(ScreenX(-1, 380), 0);
  EXPECT_EQ(ScreenX(1, 380), 380);
  EXPECT_EQ(ScreenX(1, 410), 410);
  EXPECT_EQ(ScreenY(0), 85);
  EXPECT_EQ(ScreenY(1), 0);
  EXPECT_EQ(ScreenY(-1), 170);
  // Halves go away from zero: (1 + 0.5) * 85 = 127.5.
  EXPECT_EQ(ScreenY(-0.5), 128);
  // Sizes: radius 0.03 on EGA is 5.7 -> 6; a rectangle 0.1 wide gives a half
  // width of 9.5 -> 10, 0.1 high a half height of 4.25 -> 4.
  EXPECT_EQ(ScaledPixels(0.03, 380, 2), 6);
  EXPECT_EQ(ScaledPixels(0.1, 380, 4), 10);
  EXPECT_EQ(ScaledPixels(0.1, 170, 4), 4);
  EXPECT_EQ(ScaledPixels(-0.1, 380, 4), -10);
  // Far outside the square the coordinates are held, never overflowed.
  EXPECT_EQ(ScreenX(1e30, 380), 16000);
  EXPECT_EQ(ScreenX(-1e30, 380), -16000);
  EXPECT_EQ(ScreenY(1e30), -16000);
  EXPECT_EQ(ScreenX(1.7e38, 410), 16000) << "an overflow of the product is held as well";
  EXPECT_EQ(ScaledPixels(1.7e38, 380, 2), 16000);
}

TEST(PlotTest, ClipLine) {
  struct Case {
    double wx, wy, w0;
    double x1, y1, x2, y2;
  };
  const Case cases[] = {
      {1, 2, 0, 1, -0.5, -1, 0.5},    // a + 2b = 0: B first, D second
      {1, 1, 5, 0, 0, 0, 0},          // misses the square
      {1, 1, 0, -1, 1, -1, 1},        // through two corners: A first, D second
      {1, -1, 0, 1, 1, -1, -1},       // a = b
      {2, 1, -1, 0, 1, 1, -1},        // 2a + b = 1: (0, 1), then C (1, -1)
      // No synapse from one input: the edges parallel to the line are not
      // searched (there is nothing to divide by).
      {0, 1, -0.5, 1, 0.5, -1, 0.5},  // b = 0.5
      {1, 0, 0.25, -0.25, 1, -0.25, -1},  // a = -0.25
      {0, 0, 1, 0, 0, 0, 0},          // no line at all
      {3e-39, 1, 1, 0, -1, -1, -1},  // A beyond the range of a real: not on b = 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.wx << " " << c.wy << " " << c.w0);
    const LineEnds e = ClipLine(c.wx, c.wy, c.w0);
    EXPECT_EQ(e.x1, Real6(c.x1));
    EXPECT_EQ(e.y1, Real6(c.y1));
    EXPECT_EQ(e.x2, Real6(c.x2));
    EXPECT_EQ(e.y2, Real6(c.y2));
  }
}

TEST(ScreensTest, MainMenuAndTitle) {
  pc::HeadlessMachine hm(testing::Quick());
  bool two = false;
  hm.Feed(KeyScript().Text("x").Enter().Esc().Ext(pc::key::Up).Text("2"));
  hm.Run([&] {
    DrawMainMenu();
    two = ShowTitle();
    // After the title the window is removed: black where it stood.
  });
  EXPECT_TRUE(two);
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_EQ(hm.Text(17, 1, 45), " Simulador de aprendizado de REDES NEURONAIS ");
  EXPECT_EQ(hm.Attr(20, 1), 0x07);
  EXPECT_EQ(hm.Text(8, 3, 66), "Classes      Param.Iniciais       Simulação       Visual       Fim");
  for (int col : {8, 21, 42, 58, 71}) EXPECT_EQ(hm.Attr(col, 3), 0x1F) << col;
  EXPECT_EQ(hm.Attr(9, 3), 0x17);
  EXPECT_EQ(hm.Char(4, 2), 213) << "style 3 frame round the bar";
  EXPECT_EQ(hm.Char(2, 1), 201) << "double frame round the screen";
  EXPECT_EQ(hm.Char(79, 25), 188);
  EXPECT_EQ(hm.Attr(30, 12), 0x07) << "title window cleared to black";
  EXPECT_EQ(hm.machine().text.cursor_start, 32) << "cursor hidden";

  // The title window while it waits: nothing of the ignored keys echoed.
  pc::HeadlessMachine hm2(testing::Quick());
  hm2.Feed(KeyScript().Text("3a"));
  EXPECT_THROW(hm2.Run([] {
    DrawMainMenu();
    ShowTitle();
  }),
               pc::ScriptExhausted);
  EXPECT_EQ(hm2.Text(33, 8, 15), "- VELT 2.1 -   ");
  EXPECT_EQ(hm2.Text(22, 9, 35), "Simulador Gráfico do aprendizado de");
  EXPECT_EQ(hm2.Text(31, 10, 15), "REDES NEURONAIS");
  EXPECT_EQ(hm2.Text(23, 20, 37), "Entre com numero de camadas (1 ou 2):");
  EXPECT_EQ(hm2.Attr(23, 20), 0x1F);
  EXPECT_EQ(hm2.Text(60, 20, 2), "  ") << "keys not echoed";
  EXPECT_EQ(hm2.Char(18, 7), 201);
  EXPECT_EQ(hm2.Char(62, 21), 188);
  testing::Shot(hm2, "velt_title");

  pc::HeadlessMachine hm3(testing::Quick());
  hm3.Feed(KeyScript().Text("1"));
  hm3.Run([&] { two = ShowTitle(); });
  EXPECT_FALSE(two);
}

TEST(ScreensTest, QuestionBoxReturnsTheKeyAndGoes) {
  pc::HeadlessMachine hm(testing::Quick());
  uint8_t k = 0;
  hm.Feed(KeyScript().Pause(10).Text("r"));
  hm.Run([&] {
    DrawMainMenu();
    k = AskInQuestionBox("  [S]alvar  [R]einiciar  [F]im   ");
  });
  EXPECT_EQ(k, 'r');
  for (int col = 23; col <= 55; ++col) {
    EXPECT_EQ(hm.Char(col, 7), ' ') << col;
    EXPECT_EQ(hm.Attr(col, 7), 0x07) << col;
  }
}

TEST(ScreensTest, ValueField) {
  struct Case {
    const char* name;
    KeyScript keys;
    double start, result;
    const char* shown;
  };
  const Case cases[] = {
      {"Enter keeps", KeyScript().Enter(), 0.1, 0.1, "0.1000 "},
      {"typed", KeyScript().Text("-0.25").Enter(), 0.1, -0.25, "-0.2500"},
      {"point first", KeyScript().Text(".5").Enter(), 0, 0.5, "0.5000 "},
      {"not a number asks again", KeyScript().Text("ab").Enter().Text("2").Enter(), 7, 2, "2.0000 "},
      {"erased keeps", KeyScript().Text("9").Key(8).Enter(), 3, 3, "3.0000 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessMachine hm(testing::Quick());
    Real6 v = c.start;
    hm.Feed(c.keys);
    hm.Run([&] {
      pc::TextBackground(1);
      ValueField(42, 10, 7, v);
    });
    EXPECT_EQ(v, Real6(c.result));
    EXPECT_EQ(hm.Text(42, 10, 7), c.shown);
    EXPECT_EQ(hm.KeysLeft(), 0u);
  }
}

TEST(ScreensTest, EditGraphField) {
  struct Case {
    KeyScript keys;
    int max_len;
    const char* text;
    bool typed;
  };
  const Case cases[] = {
      {KeyScript().Text("0.5").Enter(), 6, "0.5", true},
      {KeyScript().Text(".25").Enter(), 6, "0.25", true},
      {KeyScript().Text(".").Enter(), 1, "0.", true},
      {KeyScript().Text(".12345678").Enter(), 6, "0.1234", true},
      {KeyScript().Text(".").Key(8).Key(8).Key(8).Enter(), 6, "0", false},
      {KeyScript().Enter(), 6, "0", false},
      {KeyScript().Ext(pc::key::Up).Text("1").Enter(), 6, "H1", true},
      {KeyScript().Esc().Key(9).Text("7").Enter(), 6, "7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    pc::HeadlessMachine hm(testing::Quick());
    std::string text;
    bool typed = !c.typed;
    hm.Feed(c.keys);
    hm.Run([&] {
      int driver = pc::EGA, mode = pc::EGALo;
      pc::InitGraph(driver, mode, "");
      EditGraphField(text, typed, c.max_len, 83, 540, 15);
    });
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(typed, c.typed);
  }
  // What is typed shows from the given pixel on; an erased character is
  // drawn again in colour 0, which leaves a black background black.
  pc::HeadlessMachine hm(testing::Quick());
  std::string text;
  bool typed = false;
  int lit_before = 0;
  hm.Feed(KeyScript().Text("88").Key(8).Enter());
  hm.Run([&] {
    int driver = pc::EGA, mode = pc::EGALo;
    pc::InitGraph(driver, mode, "");
    EditGraphField(text, typed, 6, 83, 540, 15);
  });
  EXPECT_EQ(text, "8");
  EXPECT_GT(testing::CountPixels(hm, 540, 83, 547, 90, 15), 10) << "first 8 stays";
  EXPECT_EQ(testing::CountPixels(hm, 548, 83, 555, 90, 15), lit_before) << "second 8 erased";
}

}  // namespace
}  // namespace velt
