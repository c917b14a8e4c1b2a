// Whole runs of hopmap on the headless machine, driven by key scripts: the
// count question, maps on VGA, EGA and CGA coloured to the end, Esc at each
// stage, and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness.h"
#include "hopmap/core/network.h"
#include "hopmap/program.h"
#include "pc/headless.h"
#include "pc/machine.h"

namespace hopmap {
namespace {

using pc::KeyScript;
using testing::Options;
using testing::RunProgram;
using testing::RunUntilKeysEnd;
using testing::Shot;

// The prompt as it stands on row 15, without the blank after it.
const std::string kPrompt = "         Numero de paises (min: 3, max: 50, fim: 0):";

// A screen row without its trailing blanks.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The keys of one map: the count, a pause long enough for the placement
// and the border finding (keys pressed meanwhile are read and lost), C.
KeyScript& OneMap(KeyScript& k, int n) {
  return k.Text(std::to_string(n)).Enter().Pause(30000).Key('c');
}

TEST(QuestionTest, TitleScreenAndPrompt) {
  pc::HeadlessMachine hm(Options(9));
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript(), p));
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
  EXPECT_EQ(hm.Row(6).substr(0, 41), "Trabalho de Redes Neurais - Rede Hopfield");
  EXPECT_EQ(Trimmed(hm.Row(15)), kPrompt);
  EXPECT_EQ(hm.Attr(1, 1), 0x17) << "blue paper, ink kept";
  EXPECT_EQ(hm.Attr(70, 24), 0x17) << "the whole screen cleared in blue";
  EXPECT_EQ(hm.Row(5).find_first_not_of(' '), std::string::npos) << "row 5 empty";
  EXPECT_NE(hm.Row(7).find_first_not_of(' '), std::string::npos) << "a credit line on row 7";
  Shot(hm, "hopmap_question");
}

TEST(QuestionTest, RefusedAnswersAreAskedAgainInPlace) {
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  for (const char* typed : {"1", "2", "51", "-1", "256", "abc", "3.5"}) k.Text(typed).Enter();
  k.Text("4");  // typed, not yet ended
  ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text) << "no map for a refused answer";
  EXPECT_EQ(Trimmed(hm.Row(15)), kPrompt + " 4") << "the prompt rewritten at column 10 of row 15";
  EXPECT_EQ(hm.Row(16).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(hm.Row(6).substr(0, 41), "Trabalho de Redes Neurais - Rede Hopfield") << "the title stays";
  EXPECT_EQ(p.st.countryCount, 0);
}

TEST(QuestionTest, ZeroEndsWithoutGraphics) {
  pc::HeadlessMachine hm(Options(9));
  Program p;
  EXPECT_EQ(RunProgram(hm, KeyScript().Text("51").Enter().Text("0").Enter(), p), 0);
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
  EXPECT_TRUE(hm.machine().frame.pixels.empty()) << "graphics never entered";
  EXPECT_EQ(hm.Attr(1, 1), 0x07) << "the screen is left black";
  EXPECT_EQ(hm.Row(15).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(p.st.countryCount, 0);
}

// Looks at a settled map: every region coloured, neighbours different,
// the pixels of countries and sea in their colours.
void CheckColouredMap(pc::HeadlessMachine& hm, const Program& p, int n, int xasp,
                      int colour_mask) {
  const MapState& st = p.st;
  ASSERT_EQ(st.countryCount, n);
  EXPECT_EQ(st.stableSweeps, 1) << "the final state was reached";
  EXPECT_EQ(ErrorCount(n, st.countries, st.adjacency), 0);
  int borders = 0;
  for (int i = 0; i <= n; ++i) {
    EXPECT_GE(st.countries[i].Colour, 1) << i;
    EXPECT_LE(st.countries[i].Colour, 4) << i;
    for (int j = i + 1; j <= n; ++j) {
      if (st.adjacency(i, j)) {
        ++borders;
        EXPECT_NE(st.countries[i].Colour, st.countries[j].Colour) << i << "-" << j;
      }
    }
  }
  EXPECT_GE(borders, n) << "every country borders something";
  int looked = 0;
  for (int i = 1; i <= n; ++i) {
    const auto at = testing::VisiblePixel(st, i, xasp);
    if (!at) continue;
    ++looked;
    EXPECT_EQ(hm.Pixel(at->first, at->second), st.countries[i].Colour & colour_mask)
        << "country " << i << " at " << at->first << "," << at->second;
  }
  EXPECT_GE(looked, 3);
  const int max_x = hm.machine().frame.width - 1, max_y = hm.machine().frame.height - 1;
  const auto sea = testing::SeaPixel(st, max_x, max_y, xasp);
  ASSERT_TRUE(sea.has_value());
  EXPECT_EQ(hm.Pixel(sea->first, sea->second), st.countries[0].Colour & colour_mask);
  // The heading of the final state alone: "Situacao final." (15 characters)
  // centred, "Escolhendo cores..." (19, starting 16 pixels further left) erased.
  const int heading_x = (max_x - 8 * 15) / 2;
  int ink_lo = -1, ink_hi = -1;
  for (int y = 5; y < 13; ++y) {
    for (int x = 0; x <= max_x; ++x) {
      if (hm.Pixel(x, y) == 0) continue;
      if (ink_lo < 0 || x < ink_lo) ink_lo = x;
      ink_hi = std::max(ink_hi, x);
    }
  }
  EXPECT_GE(ink_lo, heading_x);
  EXPECT_LE(ink_lo, heading_x + 2);
  EXPECT_LE(ink_hi, heading_x + 8 * 15 - 1);
  // The frame in colour 15 just outside the map area, the letters of the
  // countries in the default colour.
  EXPECT_EQ(hm.Pixel(49, 100), 15 & colour_mask);
  EXPECT_EQ(hm.Pixel(47, 100), 15 & colour_mask);
  EXPECT_EQ(hm.Pixel(46, 100), 0);
}

TEST(MapTest, VgaMapIsColouredToTheEnd) {
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  ASSERT_TRUE(RunUntilKeysEnd(hm, OneMap(k, 8), p));
  EXPECT_EQ(hm.machine().frame.width, 640);
  EXPECT_EQ(hm.machine().frame.height, 480);
  EXPECT_EQ(p.st.yScale, Real6(1));
  CheckColouredMap(hm, p, 8, 10000, 15);
  Shot(hm, "hopmap_vga_final");
}

TEST(MapTest, EgaMapIsColouredToTheEnd) {
  pc::HeadlessMachine hm(Options(3));
  Program p;
  KeyScript k;
  ASSERT_TRUE(RunUntilKeysEnd(hm, OneMap(k, 10), p));
  EXPECT_EQ(hm.machine().frame.height, 350) << "the EGA's best mode";
  EXPECT_EQ(p.st.yScale, Real6(0.7292));
  CheckColouredMap(hm, p, 10, 7292, 15);
  Shot(hm, "hopmap_ega_final");
}

TEST(MapTest, CgaMapIsColouredToTheEnd) {
  // The CGA's best mode has two colours: palette indexes keep one bit.
  pc::HeadlessMachine hm(Options(1));
  Program p;
  KeyScript k;
  ASSERT_TRUE(RunUntilKeysEnd(hm, OneMap(k, 7), p));
  EXPECT_EQ(hm.machine().frame.height, 200);
  EXPECT_EQ(hm.machine().frame.colours, 2);
  for (int i = 1; i <= 7; ++i) {
    const Country& c = p.st.countries[i];
    const int ry = testing::DrawnHeight(c.Radius, 4167);
    EXPECT_GE(c.Y - ry, 0) << i;
    EXPECT_LE(c.Y + ry, 199 - 100) << "disc " << i << " inside the map area";
  }
  CheckColouredMap(hm, p, 7, 4167, 1);
  Shot(hm, "hopmap_cga_final");
}

TEST(MapTest, WholeRunsEndWithExitCodeZero) {
  for (int driver : {9, 3, 1}) {
    pc::HeadlessMachine hm(Options(driver));
    Program p;
    KeyScript k;
    OneMap(k, 5).Pause(60000).Esc().Text("0").Enter();
    EXPECT_EQ(RunProgram(hm, k, p), 0) << driver;
    EXPECT_EQ(hm.KeysLeft(), 0u);
    EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
    EXPECT_EQ(p.st.countryCount, 0);
    EXPECT_EQ(p.st.stableSweeps, 1) << "the map ended in its final state";
  }
}

TEST(MapTest, SecondMapStartsFromClearedTables) {
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  OneMap(k, 4).Pause(60000).Esc();
  OneMap(k, 3);
  ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
  EXPECT_EQ(p.st.countryCount, 3);
  for (int i = 4; i <= 50; ++i) {
    EXPECT_EQ(p.st.adjacency(0, i), 0) << i;
    for (int q = 1; q <= 4; ++q) EXPECT_EQ(p.st.neurons[NeuronOf(i, q)], 0);
  }
  CheckColouredMap(hm, p, 3, 10000, 15);
}

TEST(MapTest, FiftyCountriesArePlacedAndColouringStopsAtEsc) {
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  OneMap(k, 50).Pause(20000).Esc();
  ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
  // Back at the question after Esc during the colouring.
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
  EXPECT_EQ(Trimmed(hm.Row(15)), kPrompt);
  EXPECT_EQ(p.st.countryCount, 50);
  EXPECT_EQ(p.st.countries[50].Label, 'x');
  for (int i = 1; i <= 50; ++i) EXPECT_GT(p.st.countries[i].Radius, 0) << i;
  // The tables were cleared for the next question.
  EXPECT_EQ(p.st.neurons[-3], 0);
}

TEST(MapTest, EscDuringThePlacementAbandonsTheMap) {
  pc::HeadlessMachine hm(Options(9));
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("50").Enter().Esc(), p));
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
  EXPECT_EQ(Trimmed(hm.Row(15)), kPrompt) << "the question again";
  EXPECT_GE(p.st.countries[1].Radius, 50) << "country 1 was placed";
  EXPECT_EQ(p.st.countries[2].Radius, 0) << "no further country";
}

TEST(MapTest, OtherKeysDuringThePlacementAreLost) {
  // A C typed while the countries are placed does not start the colouring.
  pc::HeadlessMachine hm(Options(9));
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("6").Enter().Key('c').Key('q'), p));
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Graphics) << "waiting for C";
  for (int i = 1; i <= 6; ++i) EXPECT_GT(p.st.countries[i].Radius, 0) << i;
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(p.st.countries[i].Colour, 0) << "no sweep ran";
}

TEST(MapTest, EscAtTheWaitForCSkipsTheColouring) {
  pc::HeadlessMachine hm(Options(9));
  Program p;
  KeyScript k;
  k.Text("6").Enter().Pause(30000).Key('x').Key('7').Esc();
  ASSERT_TRUE(RunUntilKeysEnd(hm, k, p));
  EXPECT_EQ(hm.KeysLeft(), 0u);
  EXPECT_EQ(Trimmed(hm.Row(15)), kPrompt);
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(p.st.countries[i].Colour, 0) << "no sweep ran";
}

TEST(MapTest, PlacedMapWaitsForC) {
  pc::HeadlessMachine hm(Options(9));
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("12").Enter(), p));
  const MapState& st = p.st;
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Graphics);
  // The borders are found, symmetric, the sea among them.
  int sea = 0;
  for (int i = 0; i <= 12; ++i) {
    EXPECT_EQ(st.adjacency(i, i), 0);
    for (int j = 0; j <= 12; ++j) EXPECT_EQ(st.adjacency(i, j), st.adjacency(j, i));
    sea += st.adjacency(0, i);
  }
  EXPECT_GT(sea, 0);
  // Countries drawn uncoloured (black discs) on the blue sea (entry 3).
  for (int i = 1; i <= 12; ++i) {
    const auto at = testing::VisiblePixel(st, i, 10000);
    if (at) {
      EXPECT_EQ(hm.Pixel(at->first, at->second), 0) << i;
    }
  }
  const auto sea_at = testing::SeaPixel(st, 639, 479, 10000);
  ASSERT_TRUE(sea_at.has_value());
  EXPECT_EQ(hm.Pixel(sea_at->first, sea_at->second), 3);
  EXPECT_EQ(hm.machine().frame.palette[1], 14);
  EXPECT_EQ(hm.machine().frame.palette[2], 4);
  EXPECT_EQ(hm.machine().frame.palette[3], 1);
  EXPECT_EQ(hm.machine().frame.palette[4], 2);
  Shot(hm, "hopmap_vga_placed");
}

TEST(MapTest, NoGraphicsIsReportedAndTheQuestionComesBack) {
  pc::HeadlessMachine hm(Options(-2));
  Program p;
  ASSERT_TRUE(RunUntilKeysEnd(hm, KeyScript().Text("5").Enter(), p));
  EXPECT_EQ(Trimmed(hm.Row(12)), "         Modo gráfico indisponível: Graphics hardware not detected");
  EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
  pc::HeadlessMachine hm2(Options(-2));
  Program p2;
  EXPECT_EQ(RunProgram(hm2, KeyScript().Text("5").Enter().Key(' ').Text("0").Enter(), p2), 0);
  EXPECT_EQ(hm2.KeysLeft(), 0u);
}

}  // namespace
}  // namespace hopmap
