// Border finding on small synthetic maps: directions and half-angles, the
// arcs that countries claim on each other's circumference, the order in
// which they claim them, and the contact with the sea.
#include <gtest/gtest.h>

#include <cmath>

#include "hopmap/core/borders.h"
#include "hopmap/core/tables.h"

namespace hopmap {
namespace {

Country C(int x, int y, int r) { return Country{x, y, static_cast<uint8_t>(r), 'A', 0}; }

int FreeBits(const ArcBitmap& b) {
  int n = 0;
  for (int m = 0; m < kArcSteps; ++m) n += b.Test(m) ? 1 : 0;
  return n;
}

TEST(DirectionAngleTest, QuadrantsAndAxes) {
  struct Case {
    double dy, dx, degrees;
  };
  const Case cases[] = {
      {0, 0, 270},   {1, 0, 90},    {-1, 0, 270},  {0, 5, 0},     {0, -5, 180},
      {40, 30, 53.130102354}, {-40, 30, 306.869897646}, {40, -30, 126.869897646},
      {-40, -30, 233.130102354}, {1, 1, 45}, {-1e-6, 1, 359.9999427},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DirectionAngle(c.dy, c.dx).Value(), c.degrees, 1e-6) << c.dy << "," << c.dx;
  }
}

TEST(ArcHalfAngleTest, LawOfCosinesOverTheWholeRange) {
  struct Case {
    double d, rv, rh, degrees;
  };
  const Case cases[] = {
      {50, 30, 40, 53.130102354},  // cos 0.6
      {40, 30, 50, 90},            // ratio 0
      {50, 20, 69, 158.512890423},    // more than half of v inside h
      {10, 30, 40, 180},           // ratio exactly -1
      {10, 40, 30, 0},             // ratio exactly 1
      {10, 30, 41, 180},           // past -1: taken as -1
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ArcHalfAngle(c.d, c.rv, c.rh).Value(), c.degrees, 1e-4) << c.d << " " << c.rv << " " << c.rh;
  }
  EXPECT_EQ(rn::Round(ArcHalfAngle(50, 20, 69) * Real6(100)), 15851);
  EXPECT_EQ(rn::Round(ArcHalfAngle(40, 30, 50) * Real6(100)), 9000);
}

TEST(ArcBitmapTest, WrapAndLayout) {
  EXPECT_EQ(WrapStep(-200), 35800);
  EXPECT_EQ(WrapStep(-1), 35999);
  EXPECT_EQ(WrapStep(0), 0);
  EXPECT_EQ(WrapStep(35999), 35999);
  EXPECT_EQ(WrapStep(36000), 0);
  EXPECT_EQ(WrapStep(36400), 400);
  ArcBitmap b;
  b.SetAll();
  EXPECT_EQ(b.CountSet(), 36000);
  b.Clear(9);
  EXPECT_EQ(b.Bytes()[1], 0xFD) << "bit m is bit m mod 8 of byte m div 8";
  EXPECT_FALSE(b.Test(9));
  EXPECT_EQ(b.CountSet(), 35999);
  EXPECT_THROW(b.Test(36000), std::out_of_range);
  EXPECT_THROW(b.Test(-1), std::out_of_range);
}

TEST(ExamineCountryTest, ArcClaimedByAnOverlappingCountry) {
  // v at (100, 100) radius 30, h at (130, 60) radius 40: dx 30, dy 40,
  // direction 53.13 degrees and half-angle 53.13: bits 0 to 10626.
  CountryTable t;
  t[1] = C(130, 60, 40);
  t[2] = C(100, 100, 30);
  AdjacencyTable adj;
  ArcBitmap b;
  ExamineCountry(2, 2, t, 1, 1, adj, b);
  EXPECT_FALSE(b.Test(0));
  EXPECT_FALSE(b.Test(10626));
  EXPECT_TRUE(b.Test(10627));
  EXPECT_TRUE(b.Test(35999));
  EXPECT_EQ(FreeBits(b), 36000 - 10627);
  EXPECT_EQ(adj(2, 1), 1);
  EXPECT_EQ(adj(1, 2), 1);
  EXPECT_EQ(adj(2, 0), 1);
  EXPECT_EQ(adj(0, 2), 1);
  EXPECT_EQ(adj(2, 2), 0);
}

TEST(ExamineCountryTest, DirectionsOnTheScreen) {
  // h straight above v on the screen is at 90 degrees, to the left at 180,
  // below at 270, to the right at 0 (radii 30, centres 40 apart).
  struct Case {
    int hx, hy, centre_bit, opposite_bit;
  };
  const Case cases[] = {
      {100, 60, 9000, 27000}, {60, 100, 18000, 0}, {100, 140, 27000, 9000}, {140, 100, 0, 18000}};
  for (const Case& c : cases) {
    CountryTable t;
    t[1] = C(c.hx, c.hy, 30);
    t[2] = C(100, 100, 30);
    AdjacencyTable adj;
    ArcBitmap b;
    ExamineCountry(2, 2, t, 1, 1, adj, b);
    EXPECT_FALSE(b.Test(c.centre_bit)) << c.hx << "," << c.hy;
    EXPECT_TRUE(b.Test(c.opposite_bit)) << c.hx << "," << c.hy;
    // Half-angle arccos(2/3) = 48.19 degrees: 2 * 4819 + 1 bits.
    EXPECT_EQ(FreeBits(b), 36000 - 9639);
  }
}

TEST(ExamineCountryTest, TouchingFromOutsideIsNoBorder) {
  CountryTable t;
  t[1] = C(100, 100, 30);
  t[2] = C(170, 100, 40);  // d = 70 = 30 + 40
  AdjacencyTable adj;
  FindAllBorders(2, t, 1, 1, adj);
  EXPECT_EQ(adj(1, 2), 0);
  EXPECT_EQ(adj(2, 1), 0);
  EXPECT_EQ(adj(1, 0), 1);
  EXPECT_EQ(adj(2, 0), 1);
  // One pixel closer, and they are neighbours.
  t[2].X = 169;
  FindAllBorders(2, t, 1, 1, adj);
  EXPECT_EQ(adj(1, 2), 1);
  EXPECT_EQ(adj(2, 1), 1);
}

TEST(ExamineCountryTest, LonelyCountryTouchesOnlyTheSea) {
  CountryTable t;
  t[1] = C(100, 100, 50);
  t[2] = C(400, 100, 50);
  t[3] = C(250, 300, 50);
  AdjacencyTable adj;
  ArcBitmap b;
  ExamineCountry(3, 3, t, 1, 1, adj, b);
  EXPECT_EQ(FreeBits(b), 36000);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(adj(3, r), 0);
  EXPECT_EQ(adj(3, 0), 1);
}

TEST(ExamineCountryTest, SeaContactNeedsMoreThanFiveDegrees) {
  // 501 hundredths of v's circumference stay free: the sea.
  CountryTable t;
  t[1] = C(300, 300, 61);
  t[2] = C(301, 346, 15);
  AdjacencyTable adj;
  ArcBitmap b;
  ExamineCountry(2, 2, t, 1, 1, adj, b);
  EXPECT_EQ(FreeBits(b), 501);
  EXPECT_EQ(adj(2, 0), 1);
  EXPECT_EQ(adj(2, 1), 1);

  // A third country claims one more: exactly 500 free, no sea.
  CountryTable t3;
  t3[1] = C(323, 395, 40);
  t3[2] = C(300, 300, 61);
  t3[3] = C(301, 346, 15);
  AdjacencyTable adj3;
  ExamineCountry(3, 3, t3, 1, 1, adj3, b);
  EXPECT_EQ(FreeBits(b), 500);
  EXPECT_EQ(adj3(3, 0), 0);
  EXPECT_EQ(adj3(0, 3), 0);
  EXPECT_EQ(adj3(3, 1), 1);
  EXPECT_EQ(adj3(3, 2), 1);
}

TEST(ExamineCountryTest, CountryInsideALowerNumberedOne) {
  // Country 2 lies inside country 1: it borders 1 and not the sea; country
  // 1, drawn below 2, keeps its whole circumference.
  CountryTable t;
  t[1] = C(105, 100, 60);
  t[2] = C(100, 100, 20);
  AdjacencyTable adj;
  FindAllBorders(2, t, 1, 1, adj);
  EXPECT_EQ(adj(2, 1), 1);
  EXPECT_EQ(adj(1, 2), 1);
  EXPECT_EQ(adj(2, 0), 0);
  EXPECT_EQ(adj(1, 0), 1);
  // Numbered below the big one, the small circle lies under it and shows
  // nowhere: no border, and no sea either.
  CountryTable u;
  u[1] = C(100, 100, 20);
  u[2] = C(105, 100, 60);
  AdjacencyTable adj2;
  FindAllBorders(2, u, 1, 1, adj2);
  EXPECT_EQ(adj2(1, 2), 0) << "country 1 lies under 2 and shows nowhere";
  EXPECT_EQ(adj2(1, 0), 0);
  EXPECT_EQ(adj2(2, 0), 1);
}

TEST(ExamineCountryTest, HigherNumberedCountriesClaimFirst) {
  // Country 2's arc on country 3 covers country 1's: 3 borders 2, not 1.
  CountryTable t;
  t[1] = C(140, 100, 20);
  t[2] = C(140, 100, 30);
  t[3] = C(100, 100, 30);
  AdjacencyTable adj;
  ArcBitmap b;
  ExamineCountry(3, 3, t, 1, 1, adj, b);
  EXPECT_EQ(adj(3, 2), 1);
  EXPECT_EQ(adj(3, 1), 0);
  // Examining 1 with 3 above it: the parts inside 3 are claimed by 3 and
  // make no border from here.
  AdjacencyTable adj1;
  ExamineCountry(1, 3, t, 1, 1, adj1, b);
  EXPECT_EQ(adj1(1, 3), 0);
  EXPECT_EQ(adj1(1, 2), 0);
}

TEST(ExamineCountryTest, VerticalDistancesAreScaled) {
  CountryTable t;
  t[1] = C(100, 20, 30);
  t[2] = C(100, 100, 30);
  AdjacencyTable apart;
  FindAllBorders(2, t, 1, 1, apart);
  EXPECT_EQ(apart(1, 2), 0) << "80 pixels apart on a square-pixel screen";
  AdjacencyTable near;
  FindAllBorders(2, t, 1, Real6(0.5), near);
  EXPECT_EQ(near(1, 2), 1) << "40 apart when vertical pixels count half";
  EXPECT_EQ(near(2, 1), 1);
}

TEST(FindAllBordersTest, SymmetricWithEmptyDiagonal) {
  CountryTable t;
  const int xs[] = {0, 100, 150, 220, 260, 180, 90};
  const int ys[] = {0, 100, 130, 90, 160, 200, 190};
  const int rs[] = {0, 60, 50, 55, 40, 45, 35};
  for (int i = 1; i <= 6; ++i) t[i] = C(xs[i], ys[i], rs[i]);
  AdjacencyTable adj;
  FindAllBorders(6, t, 1, Real6(0.7292), adj);
  int borders = 0;
  for (int i = 0; i <= 6; ++i) {
    EXPECT_EQ(adj(i, i), 0);
    for (int j = 0; j <= 6; ++j) {
      EXPECT_EQ(adj(i, j), adj(j, i)) << i << "," << j;
      borders += adj(i, j);
    }
  }
  EXPECT_GT(borders, 6);
}

}  // namespace
}  // namespace hopmap
