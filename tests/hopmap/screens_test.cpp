// The graphics routines of a map on their own: the key prompts, the
// heading's place, a country's disc and letter, the error count and the
// border finding's Esc.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness.h"
#include "hopmap/program.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/graph.h"
#include "pc/headless.h"

namespace hopmap {
namespace {

using pc::KeyScript;

// Runs body in VGA graphics (after StartGraphics) with the keys; returns
// whether the script ran out.
bool InGraphics(pc::HeadlessMachine& hm, MapState& st, const KeyScript& keys,
                const std::function<void()>& body) {
  hm.Feed(keys);
  try {
    hm.Run([&] {
      ASSERT_TRUE(StartGraphics(st));
      body();
    });
  } catch (const pc::ScriptExhausted&) {
    return true;
  }
  return false;
}

// The leftmost and rightmost columns with a pixel other than 0 in rows
// y0 to y1; -1 when there is none.
std::pair<int, int> InkColumns(pc::HeadlessMachine& hm, int y0, int y1, int x0 = 0, int x1 = 639) {
  int lo = -1, hi = -1;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (hm.Pixel(x, y) != 0) {
        if (lo < 0 || x < lo) lo = x;
        if (x > hi) hi = x;
      }
    }
  }
  return {lo, hi};
}

TEST(WaitForKeyTest, AcceptsTheKeyInEitherCaseAndEsc) {
  struct Case {
    const char* what;
    std::string keys;
    uint8_t key;
    bool wait;
    bool result;
    bool key_left;  // a key still waiting afterwards
  };
  const Case cases[] = {
      {"c after other keys", "xyc!", 'C', true, true, true},
      {"C", "C", 'C', true, true, false},
      {"Esc instead of C", "a\x1b", 'C', true, false, false},
      {"Esc only for Esc", "Cc\x1b", pc::key::Esc, true, false, false},
      {"no key waiting", "", 'C', false, true, false},
      {"one waiting key taken", "q", 'C', false, true, false},
      {"only one waiting key taken", "qr", 'C', false, true, true},
      {"Esc waiting", "\x1b", 'C', false, false, false},
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine hm(testing::Options(9));
    MapState st;
    KeyScript k;
    for (char ch : c.keys) k.Key(static_cast<uint8_t>(ch));
    bool result = !c.result;
    bool left = false;
    const bool ran_out = InGraphics(hm, st, k, [&] {
      if (!c.wait) pc::Delay(10);  // let the key reach the keyboard
      result = WaitForKey(c.key, c.wait);
      pc::Delay(10);
      left = pc::KeyPressed();
    });
    EXPECT_FALSE(ran_out) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(left, c.key_left) << c.what;
  }
}

TEST(WaitForKeyTest, PromptsAndTheirErasing) {
  // Without waiting the prompts stay; waiting, they are erased afterwards.
  pc::HeadlessMachine hm(testing::Options(9));
  MapState st;
  InGraphics(hm, st, KeyScript(), [&] { WaitForKey('C', false); });
  EXPECT_EQ(InkColumns(hm, 479 - 35, 479 - 28).first, -1) << "no 'C' prompt without waiting";
  const auto end_prompt = InkColumns(hm, 479 - 25, 479 - 18);
  EXPECT_GE(end_prompt.first, 200);
  EXPECT_LE(end_prompt.first, 202);
  EXPECT_LE(end_prompt.second, 200 + 8 * 28);

  pc::HeadlessMachine hm2(testing::Options(9));
  MapState st2;
  InGraphics(hm2, st2, KeyScript(), [&] { WaitForKey('C', true); });
  const auto c_prompt = InkColumns(hm2, 479 - 35, 479 - 28);
  EXPECT_GE(c_prompt.first, 200);
  EXPECT_GT(c_prompt.second, 200 + 8 * 25) << "\"Pressione \\\"C\\\" para continuar.\", 31 characters";

  pc::HeadlessMachine hm3(testing::Options(9));
  MapState st3;
  InGraphics(hm3, st3, KeyScript().Key('c'), [&] { WaitForKey('C', true); });
  EXPECT_EQ(InkColumns(hm3, 479 - 35, 479 - 18).first, -1) << "both prompts erased";
}

TEST(WaitForKeyTest, WaitingForEscShowsOnlyTheEndPrompt) {
  pc::HeadlessMachine hm(testing::Options(9));
  MapState st;
  bool result = true;
  const bool ran_out = InGraphics(hm, st, KeyScript().Key('C').Key('c').Key('x'), [&] {
    result = WaitForKey(pc::key::Esc, true);
  });
  EXPECT_TRUE(ran_out) << "C is no answer when only Esc is awaited";
  EXPECT_EQ(InkColumns(hm, 479 - 35, 479 - 28).first, -1) << "no 'C' prompt";
  EXPECT_GE(InkColumns(hm, 479 - 25, 479 - 18).first, 200);

  pc::HeadlessMachine hm2(testing::Options(9));
  MapState st2;
  InGraphics(hm2, st2, KeyScript().Key('C').Esc(), [&] { result = WaitForKey(pc::key::Esc, true); });
  EXPECT_FALSE(result);
  EXPECT_EQ(InkColumns(hm2, 479 - 35, 479 - 18).first, -1) << "the end prompt erased";
}

TEST(RemainingTest, CountRightAlignedInThreeCharacters) {
  // "Falta(m) " from x = 200, the count in 3 characters (272 to 295),
  // " pais(es)." after it; "Pressione ESC para interromper." below.
  for (int n : {7, 12}) {
    pc::HeadlessMachine hm(testing::Options(9));
    MapState st;
    InGraphics(hm, st, KeyScript(), [&] { ShowRemaining(n, false); });
    const auto line1 = InkColumns(hm, 479 - 45, 479 - 38);
    EXPECT_GE(line1.first, 200) << n;
    EXPECT_LE(line1.first, 202) << n;
    EXPECT_GT(line1.second, 200 + 8 * 21) << "22 characters";
    EXPECT_LE(line1.second, 200 + 8 * 22 - 1);
    EXPECT_EQ(InkColumns(hm, 479 - 45, 479 - 38, 272, 279).first, -1) << "a blank in front";
    EXPECT_NE(InkColumns(hm, 479 - 45, 479 - 38, 288, 295).first, -1) << "the last digit";
    EXPECT_EQ(InkColumns(hm, 479 - 45, 479 - 38, 280, 287).first == -1, n < 10) << n;
    const auto line2 = InkColumns(hm, 479 - 35, 479 - 28);
    EXPECT_GE(line2.first, 200);
    EXPECT_GT(line2.second, 200 + 8 * 30) << "31 characters";
  }
  pc::HeadlessMachine hm(testing::Options(9));
  MapState st;
  InGraphics(hm, st, KeyScript(), [&] {
    ShowRemaining(5, false);
    ShowRemaining(5, true);
  });
  EXPECT_EQ(InkColumns(hm, 479 - 45, 479 - 28).first, -1) << "both lines erased";
}

TEST(PlacementScreenTest, EscInTheLastCountrysAttemptAbandonsTheMap) {
  // One country, placed at its first attempt, with Esc waiting: it is drawn,
  // but no borders are found.
  pc::HeadlessMachine hm(testing::Options(9));
  Program p;
  p.st.countryCount = 1;
  bool result = true;
  InGraphics(hm, p.st, KeyScript().Esc(), [&] {
    pc::Delay(10);
    result = PlaceCountries(p);
  });
  EXPECT_FALSE(result);
  EXPECT_GE(p.st.countries[1].Radius, 50);
  EXPECT_EQ(p.st.adjacency(1, 0), 0) << "the lone country would touch the sea";
  EXPECT_EQ(InkColumns(hm, 5, 12).first, -1) << "the heading erased";
  EXPECT_EQ(hm.Pixel(50 + p.st.countries[1].X + 20, 50 + p.st.countries[1].Y + 10), 0)
      << "the country drawn, uncoloured";

  // The same without a key: the borders are found.
  pc::HeadlessMachine hm2(testing::Options(9));
  Program p2;
  p2.st.countryCount = 1;
  InGraphics(hm2, p2.st, KeyScript(), [&] { result = PlaceCountries(p2); });
  EXPECT_TRUE(result);
  EXPECT_EQ(p2.st.adjacency(1, 0), 1);
}

TEST(HeadingTest, CentredWithEightPixelsACharacter) {
  pc::HeadlessMachine hm(testing::Options(9));
  MapState st;
  InGraphics(hm, st, KeyScript(), [&] {
    ShowHeading(kPlacingHeading, false);  // 32 characters
  });
  const auto ink = InkColumns(hm, 5, 12);
  EXPECT_GE(ink.first, 191);
  EXPECT_LE(ink.first, 193);
  EXPECT_LE(ink.second, 191 + 32 * 8 - 1);
  EXPECT_GT(ink.second, 191 + 31 * 8);

  pc::HeadlessMachine hm2(testing::Options(9));
  MapState st2;
  InGraphics(hm2, st2, KeyScript(), [&] {
    ShowHeading(kPlacingHeading, false);
    ShowHeading(kPlacingHeading, true);
  });
  EXPECT_EQ(InkColumns(hm2, 5, 12).first, -1) << "erased";
}

TEST(CountryDrawingTest, DiscOutlineAndLetter) {
  pc::HeadlessMachine hm(testing::Options(9));
  MapState st;
  InGraphics(hm, st, KeyScript(), [&] {
    DrawMapFrame(st, 3);
    DrawCountry(Country{200, 150, 40, 'Q', 0});
    DrawCountry(Country{400, 150, 40, 'R', 2});
  });
  // Screen = map + 50. Uncoloured: black inside, outline in colour 15.
  EXPECT_EQ(hm.Pixel(250 + 20, 200 + 10), 0);
  EXPECT_EQ(hm.Pixel(250 - 40, 200), 15) << "outline at the left";
  EXPECT_EQ(hm.Pixel(250 + 40, 200), 15) << "the outline point at angle 0 stays";
  EXPECT_EQ(hm.Pixel(250 + 30, 200), 0) << "the radius towards angle 0 is hidden";
  EXPECT_EQ(hm.Pixel(250 + 45, 200), 3) << "the sea around it";
  // Coloured: disc and outline in its colour, the letter in colour 15.
  EXPECT_EQ(hm.Pixel(450 + 20, 200 + 10), 2);
  EXPECT_EQ(hm.Pixel(450 - 40, 200), 2);
  EXPECT_EQ(hm.Pixel(450 + 30, 200), 2);
  int letter = 0;
  for (int y = 196; y < 204; ++y)
    for (int x = 446; x < 454; ++x) letter += hm.Pixel(x, y) == 15 ? 1 : 0;
  EXPECT_GT(letter, 5) << "the letter drawn at (X - 4, Y - 4)";
  // The frame: three rectangles in colour 15 just outside the map area.
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(hm.Pixel(50 - t, 240), 15) << t;
  EXPECT_EQ(hm.Pixel(50, 240), 3);
  EXPECT_EQ(hm.Pixel(589 + 3, 240), 15);
}

TEST(ErrorsTest, CountShownRightAlignedAndReplaced) {
  pc::HeadlessMachine hm(testing::Options(9));
  MapState st;
  st.countryCount = 3;
  int first = -1, second = -1;
  InGraphics(hm, st, KeyScript(), [&] {
    first = ShowErrors(st);  // all four regions uncoloured
    for (int i = 0; i <= 3; ++i) st.countries[i].Colour = static_cast<uint16_t>(i + 1);
    second = ShowErrors(st);
  });
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 0);
  // "Erros: " from x = 200, the count in 5 characters from 256: one digit
  // in the last place, 288 to 295; the old digit is gone.
  const auto digits = InkColumns(hm, 479 - 45, 479 - 38, 256, 310);
  EXPECT_GE(digits.first, 288);
  EXPECT_LE(digits.second, 295);
  EXPECT_GE(InkColumns(hm, 479 - 45, 479 - 38, 200, 255).first, 200);
}

TEST(FindNeighboursTest, EscStopsAfterTheCountryBeingExamined) {
  pc::HeadlessMachine hm(testing::Options(9));
  MapState st;
  st.countryCount = 4;
  // A row of overlapping countries.
  for (int i = 1; i <= 4; ++i) st.countries[i] = Country{60 + 80 * i, 150, 50, 'A', 0};
  bool result = true;
  InGraphics(hm, st, KeyScript().Esc(), [&] {
    pc::Delay(10);
    result = FindNeighbours(st);
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(st.adjacency(4, 3), 1) << "country 4 was examined";
  EXPECT_EQ(st.adjacency(4, 0), 1);
  EXPECT_EQ(st.adjacency(3, 2), 0) << "country 3 was not";
  EXPECT_EQ(st.adjacency(2, 1), 0);

  // Other keys are read and ignored.
  pc::HeadlessMachine hm2(testing::Options(9));
  MapState st2;
  st2.countryCount = 4;
  for (int i = 1; i <= 4; ++i) st2.countries[i] = Country{60 + 80 * i, 150, 50, 'A', 0};
  InGraphics(hm2, st2, KeyScript().Key('x').Key('y'), [&] {
    pc::Delay(10);
    result = FindNeighbours(st2);
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(st2.adjacency(2, 1), 1);
  EXPECT_EQ(st2.adjacency(3, 2), 1);
  EXPECT_EQ(st2.adjacency(1, 3), 0);
  EXPECT_EQ(InkColumns(hm2, 5, 12).first, -1) << "the heading erased at the end";
}

}  // namespace
}  // namespace hopmap
