// The placement rules: labels, the draws of an attempt and their ranges,
// the distance and touching rules, and the way out of a crowded map.
#include <gtest/gtest.h>

#include <algorithm>

#include "hopmap/core/borders.h"
#include "hopmap/core/placement.h"
#include "hopmap/core/tables.h"

namespace hopmap {
namespace {

Country C(int x, int y, int r) { return Country{x, y, static_cast<uint8_t>(r), 'A', 0}; }

const MapGeometry kVga{639, 479, 1, 1};
const MapGeometry kEga{639, 349, 1, Real6(0.7292)};
const MapGeometry kCga{639, 199, 1, Real6(0.4167)};

TEST(LabelTest, LettersByNumber) {
  EXPECT_EQ(LabelOf(1), 'A');
  EXPECT_EQ(LabelOf(26), 'Z');
  EXPECT_EQ(LabelOf(27), 'a');
  EXPECT_EQ(LabelOf(50), 'x');
}

TEST(AttemptTest, DrawsRadiusThenXThenY) {
  rn::Random rng(12345), mirror(12345);
  Country c;
  DrawAttempt(3, c, rng, kVga);
  const int r = 50 + static_cast<int>(mirror.Below(20));
  const int x = static_cast<int>(mirror.Below(639 - 2 * r - 100)) + r;
  const int y = static_cast<int>(mirror.Below(479 - 2 * r - 100)) + r;
  EXPECT_EQ(c.Radius, r);
  EXPECT_EQ(c.X, x);
  EXPECT_EQ(c.Y, y);
  EXPECT_EQ(rng.Seed(), mirror.Seed());
}

TEST(AttemptTest, RadiiAndDiscsStayInTheMapArea) {
  for (const MapGeometry& g : {kVga, kEga, kCga}) {
    rn::Random rng(777);
    for (int i : {1, 20, 21, 50}) {
      for (int k = 0; k < 3000; ++k) {
        Country c;
        DrawAttempt(i, c, rng, g);
        if (i <= 20) {
          ASSERT_GE(c.Radius, 50);
          ASSERT_LE(c.Radius, 69);
        } else {
          ASSERT_GE(c.Radius, 15);
          ASSERT_LE(c.Radius, 49);
        }
        ASSERT_GE(c.X - c.Radius, 0);
        ASSERT_LE(c.X + c.Radius, g.maxX - 101);
        // The disc as drawn is round(Radius * yScale) high each way.
        const int ry = static_cast<int>(rn::Round(Real6(c.Radius) * g.yScale));
        ASSERT_GE(c.Y - ry, 0) << g.maxY;
        ASSERT_LE(c.Y + ry, g.maxY - 100) << g.maxY << " r " << int(c.Radius);
      }
    }
  }
}

TEST(AttemptTest, CentreRangeOnSmallScreens) {
  EXPECT_EQ(CentreRange(479, 69, 1), 241u);
  EXPECT_EQ(CentreRange(349, 69, Real6(0.7292)), 111u) << "given formula while it is not negative";
  EXPECT_EQ(CentreRange(199, 49, Real6(0.4167)), 1u);
  // 199 - 138 - 100 < 0: the drawn disc (29 high each way) decides instead.
  EXPECT_EQ(CentreRange(199, 69, Real6(0.4167)), 41u);
  EXPECT_EQ(CentreRange(120, 69, Real6(1)), 0u);
}

TEST(AcceptTest, CentresMustLieMoreThanRadiusPlusTenApart) {
  CountryTable t;
  t[1] = C(100, 100, 60);
  for (int j = 2; j <= 5; ++j) t[j] = C(5000 + 1000 * j, 5000, 20);
  t[6] = C(160, 100, 50);  // D = 3600 = (50 + 10)^2
  EXPECT_FALSE(PlacementAccepted(6, t, 1, 1));
  t[6].X = 161;
  EXPECT_TRUE(PlacementAccepted(6, t, 1, 1));
  // Only the new country's radius counts: a big earlier disc may be overlapped.
  t[6] = C(100, 165, 50);
  EXPECT_TRUE(PlacementAccepted(6, t, 1, 1));
  // Distances are measured after scaling and rounding: 80 rows at 0.7292
  // are 58 pixels.
  t[6] = C(100, 180, 50);
  EXPECT_TRUE(PlacementAccepted(6, t, 1, 1));
  EXPECT_FALSE(PlacementAccepted(6, t, 1, Real6(0.7292)));
}

TEST(AcceptTest, CountriesTwoToFiveMustTouchAnEarlierOne) {
  CountryTable t;
  t[1] = C(100, 100, 50);
  t[2] = C(400, 100, 50);
  // Country 3 touches 1 (D = 100^2 = (50 + 50)^2) and not 2: accepted.
  t[3] = C(200, 100, 50);
  EXPECT_TRUE(PlacementAccepted(3, t, 1, 1));
  t[3].X = 199;
  EXPECT_TRUE(PlacementAccepted(3, t, 1, 1));
  // One pixel further touches nothing: rejected.
  t[3].X = 201;
  EXPECT_FALSE(PlacementAccepted(3, t, 1, 1));
  // Country 6 needs to touch nothing.
  for (int j = 3; j <= 5; ++j) t[j] = C(100 + 1000 * j, 900, 20);
  t[6] = C(250, 300, 50);
  EXPECT_TRUE(PlacementAccepted(6, t, 1, 1));
  // Country 1 is always accepted.
  EXPECT_TRUE(PlacementAccepted(1, t, 1, 1));
}

TEST(PlacementTest, FirstCountryAtTheFirstAttempt) {
  CountryTable t;
  t[1].Colour = 3;
  rn::Random rng(42);
  CountryPlacement p(1, t, kVga);
  EXPECT_EQ(t[1].Colour, 0);
  EXPECT_EQ(t[1].Label, 'A');
  EXPECT_TRUE(p.Attempt(rng));
  EXPECT_EQ(p.Attempts(), 1);
  EXPECT_FALSE(p.GaveUp());
}

TEST(PlacementTest, CrowdedMapTakesTheBestOfItsAttempts) {
  // A screen where every centre falls on the same few pixels, with country
  // 1 already there: no attempt of country 21 can be accepted.
  const MapGeometry tiny{120, 120, 1, 1};
  CountryTable t;
  t[1] = C(32, 32, 60);
  for (int j = 2; j <= 20; ++j) t[j] = C(3000 + 100 * j, 3000, 50);
  rn::Random rng(99);
  CountryPlacement p(21, t, tiny);
  int64_t best = INT64_MIN;
  int rejected = 0;
  for (;;) {
    if (p.Attempt(rng)) break;
    ++rejected;
    const PlacementFit fit = FitOf(21, t, 1, 1);
    EXPECT_FALSE(fit.clearance > 0);
    best = std::max(best, fit.clearance);
    ASSERT_LT(rejected, kMaxAttempts) << "the attempts must end";
  }
  EXPECT_EQ(rejected, kMaxAttempts - 1);
  EXPECT_EQ(p.Attempts(), kMaxAttempts);
  EXPECT_TRUE(p.GaveUp());
  // The country stands where the best attempt put it (the last one may
  // have been better still).
  EXPECT_GE(FitOf(21, t, 1, 1).clearance, best);
  EXPECT_EQ(t[21].Label, 'U');
}

// Places a whole map as the program does, without keys.
int PlaceMap(int n, const MapGeometry& g, uint32_t seed, CountryTable& t) {
  rn::Random rng(seed);
  int gave_up = 0;
  for (int i = 1; i <= n; ++i) {
    CountryPlacement p(i, t, g);
    while (!p.Attempt(rng)) {
    }
    if (p.GaveUp()) {
      ++gave_up;
    } else {
      EXPECT_TRUE(PlacementAccepted(i, t, g.xScale, g.yScale)) << i;
    }
  }
  return gave_up;
}

TEST(PlacementTest, FiftyCountriesAlwaysGetPlaced) {
  for (const MapGeometry& g : {kVga, kEga, kCga}) {
    CountryTable t;
    const int gave_up = PlaceMap(50, g, 2024, t);
    for (int i = 1; i <= 50; ++i) {
      EXPECT_EQ(t[i].Label, LabelOf(i));
      EXPECT_GT(t[i].Radius, 0);
    }
    if (g.maxY == 479) {
      EXPECT_EQ(gave_up, 0) << "VGA has room for the rules";
    }
    if (g.maxY == 199) {
      EXPECT_GT(gave_up, 0) << "CGA has not";
    }
    AdjacencyTable adj;
    FindAllBorders(50, t, g.xScale, g.yScale, adj);
    int sea = 0;
    for (int i = 1; i <= 50; ++i) sea += adj(0, i);
    EXPECT_GT(sea, 0);
  }
}

}  // namespace
}  // namespace hopmap
