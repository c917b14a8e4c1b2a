// The class layer: matching by Hamming distance, founding, adaptation,
// binarising, ageing and removal, the noisy copy and whole trainings on
// small hand-made pattern sets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "digcpn/core/class_layer.h"
#include "tests/digcpn/digits_fixture.h"

namespace digcpn {
namespace {

// A pattern from 54 characters, '#' lit and '.' dark.
Pattern Make(const std::string& cells) {
  Pattern p{};
  for (int i = 1; i <= kCells; ++i) p.Cell(i) = cells.at(static_cast<size_t>(i - 1)) == '#' ? 1 : -1;
  return p;
}

Pattern AllDark() { return Make(std::string(54, '.')); }

// x with cells 1..n negated.
Pattern Flip(Pattern x, int n, int first = 1) {
  for (int i = first; i < first + n; ++i) x.Cell(i) = static_cast<int8_t>(-x.Cell(i));
  return x;
}

int Differences(const Pattern& a, const Pattern& b) {
  int n = 0;
  for (int i = 1; i <= kCells; ++i) n += a.Cell(i) != b.Cell(i);
  return n;
}

// Ten digits that lie far apart: digit d lights cells 5d+1 .. 5d+5 and,
// for d >= 5, also the last four cells.
PatternSet FarDigits() {
  PatternSet set{};
  for (int d = 0; d <= 9; ++d) {
    std::string s(54, '.');
    for (int i = 0; i < 5; ++i) s[static_cast<size_t>(5 * d + i)] = '#';
    if (d >= 5) s.replace(50, 4, "####");
    set[d] = Make(s);
  }
  return set;
}

void SetPrototype(ClassLayer& L, int k, const Pattern& x) {
  for (int i = 1; i <= kCells; ++i) L.block.weights[i][k] = Real6(x.Cell(i));
}

TEST(DigcpnClassLayerTest, PercentagesBecomeCells) {
  struct Case {
    int percent;
    double threshold;
    int16_t noise;
  } cases[] = {{0, 0, 0}, {5, 2.7, 2}, {10, 5.4, 5}, {20, 10.8, 10}, {19, 10.26, 10}, {50, 27, 27}};
  for (const Case& c : cases) {
    EXPECT_EQ(ThresholdFromPercent(c.percent), Real6(c.percent) * Real6(54) / Real6(100)) << c.percent;
    EXPECT_NEAR(ThresholdFromPercent(c.percent).Value(), c.threshold, 1e-9) << c.percent;
    EXPECT_EQ(NoiseCellsFromPercent(c.percent), c.noise) << c.percent;
  }
}

TEST(DigcpnClassLayerTest, DistanceCountsDifferingCellsOfABinaryPrototype) {
  ClassLayer L;
  const Pattern a = Make(std::string(27, '#') + std::string(27, '.'));
  SetPrototype(L, 1, a);
  for (int n : {0, 1, 5, 6, 54}) EXPECT_EQ(ClassDistance(L.block, 1, Flip(a, n)), Real6(n)) << n;
  // A prototype of zeros is half a cell away in every cell.
  EXPECT_EQ(ClassDistance(L.block, 2, a), Real6(27));
}

TEST(DigcpnClassLayerTest, MatchingWithinTheThresholdJoinsBeyondFounds) {
  const Pattern a = Make(std::string(27, '#') + std::string(27, '.'));
  const Pattern b = Flip(a, 8, 20);  // 8 cells away from a
  struct Case {
    const char* what;
    double threshold;
    Pattern x;
    bool none;
    int16_t winner;  // expected winner (1 is the start value)
  } cases[] = {
      {"equal to a", 5.4, a, false, 1},
      {"5 cells from a at 10 %", 5.4, Flip(a, 5), false, 1},
      {"6 cells from a at 10 %", 5.4, Flip(a, 6), true, 7},
      {"exactly at the threshold does not join", 5, Flip(a, 5), true, 7},
      {"equal to b: the nearest wins", 10, b, false, 2},
      {"equally near both: the lower number wins", 10, Flip(a, 4, 20), false, 1},
      {"threshold 0 accepts nothing", 0, a, true, 7},
  };
  for (const Case& c : cases) {
    ClassLayer L;
    SetPrototype(L, 1, a);
    SetPrototype(L, 2, b);
    L.classCount = 2;
    L.hammingThreshold = Real6(c.threshold);
    int16_t winner = 7;
    const bool none = FindWinningClass(L, c.x, winner);
    EXPECT_EQ(none, c.none) << c.what;
    EXPECT_EQ(winner, c.none ? 7 : c.winner) << c.what;
  }
  // Without classes nothing wins, and the winner is left as it was.
  ClassLayer empty;
  empty.hammingThreshold = Real6(54);
  int16_t winner = 3;
  EXPECT_TRUE(FindWinningClass(empty, a, winner));
  EXPECT_EQ(winner, 3);
}

TEST(DigcpnClassLayerTest, AddClassCopiesThePatternUpToThirtyClasses) {
  ClassLayer L;
  L.winningClass = 4;
  L.classAge[1] = Real6(9);
  L.classAge[2] = Real6(80);
  const Pattern a = Make("#." + std::string(52, '#'));
  EXPECT_TRUE(AddClass(L, a));
  EXPECT_EQ(L.classCount, 1);
  EXPECT_EQ(L.block.weights[1][1], Real6(1));
  EXPECT_EQ(L.block.weights[2][1], Real6(-1));
  EXPECT_EQ(L.winningClass, 4) << "founding does not change the winner";
  EXPECT_EQ(L.classAge[1], Real6(0)) << "a new class starts with age 0";
  EXPECT_EQ(L.classAge[2], Real6(80)) << "the entries of numbers not in use stay";
  for (int k = 2; k <= kMaxClasses; ++k) EXPECT_TRUE(AddClass(L, a));
  EXPECT_EQ(L.classCount, 30);
  const PrototypeBlock before = L.block;
  EXPECT_FALSE(AddClass(L, AllDark())) << "the table holds 30 classes";
  EXPECT_EQ(L.classCount, 30);
  EXPECT_EQ(L.block.weights, before.weights);
}

TEST(DigcpnClassLayerTest, MovePrototypeGoesPartOfTheWayTowardsThePattern) {
  ClassLayer L;
  L.adaptationRate = Real6(0.2);
  const Pattern lit = Make(std::string(54, '#'));
  L.block.weights[1][3] = Real6(-1);
  L.block.weights[2][3] = Real6(0.5);
  MovePrototype(L, 3, lit);
  EXPECT_EQ(L.block.weights[1][3], Real6(-1) + Real6(0.2) * Real6(2));  // -0.6
  EXPECT_NEAR(L.block.weights[1][3].Value(), -0.6, 1e-11);
  EXPECT_EQ(L.block.weights[2][3], Real6(0.5) + Real6(0.2) * Real6(0.5));
  EXPECT_NEAR(L.block.weights[3][3].Value(), 0.2, 1e-11);
  EXPECT_EQ(L.block.weights[1][2], Real6(0)) << "other classes stay";
  // Repeated moves stay within -1 and +1 and approach the pattern.
  for (int n = 0; n < 500; ++n) MovePrototype(L, 3, lit);
  for (int i = 1; i <= kCells; ++i) {
    EXPECT_LE(L.block.weights[i][3], Real6(1));
    EXPECT_GT(L.block.weights[i][3], Real6(0.999));
  }
}

TEST(DigcpnClassLayerTest, BinarisingShowsZeroAsLitAndLeavesUnusedColumns) {
  ClassLayer L;
  L.classCount = 2;
  const double w[] = {0, 0.3, 1, -1e-6, -0.4, -1};
  const double p[] = {1, 1, 1, -1, -1, -1};
  for (int i = 1; i <= 6; ++i) L.block.weights[i][2] = Real6(w[i - 1]);
  L.block.patterns[1][3] = Real6(0.75);  // beyond the classes in use
  BinarisePrototypes(L);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(L.block.patterns[i][2], Real6(p[i - 1])) << w[i - 1];
  EXPECT_EQ(L.block.patterns[10][1], Real6(1)) << "a prototype of zeros shows lit";
  EXPECT_EQ(L.block.patterns[1][3], Real6(0.75));
}

TEST(DigcpnClassLayerTest, AgeingRemovesAClassInThe72ndPresentationAfterItsLastWin) {
  ClassLayer L;
  for (int k = 1; k <= 3; ++k) AddClass(L, Flip(AllDark(), k));
  // Class 2 wins once; then only class 1 wins.
  AgeAndPruneClasses(L, 2);
  EXPECT_EQ(L.classAge[2], Real6(0));
  EXPECT_EQ(L.classAge[3], Real6(1));
  for (int n = 1; n <= 71; ++n) {
    AgeAndPruneClasses(L, 1);
    ASSERT_EQ(L.classCount, n < 71 ? 3 : 2) << "presentation " << n;
    if (n == 70) {
      EXPECT_EQ(L.classAge[2], Real6(70));
    }
  }
  // Class 3, one older, went in the 71st; class 2 is 71 now and goes in
  // the next presentation even though it wins it.
  EXPECT_EQ(L.classAge[2], Real6(71));
  AgeAndPruneClasses(L, 2);
  EXPECT_EQ(L.classCount, 1);
  EXPECT_EQ(L.block.weights[1][1], Real6(1)) << "class 1 (cell 1 lit) remains";
  EXPECT_EQ(L.block.weights[2][1], Real6(-1));
  EXPECT_EQ(L.classAge[1], Real6(1));
  EXPECT_EQ(L.classAge[2], Real6(0)) << "the winner's number is reset after the removal";
}

TEST(DigcpnClassLayerTest, RemovingClassTwoOfFourMovesTheOthersDown) {
  ClassLayer L;
  for (int k = 1; k <= 4; ++k) AddClass(L, Flip(AllDark(), k));
  const double ages[] = {10, 71, 20, 30};
  for (int k = 1; k <= 4; ++k) L.classAge[k] = Real6(ages[k - 1]);
  L.block.patterns[1][4] = Real6(1);
  AgeAndPruneClasses(L, 1);
  EXPECT_EQ(L.classCount, 3);
  EXPECT_EQ(L.classAge[1], Real6(0)) << "winner";
  EXPECT_EQ(L.classAge[2], Real6(20)) << "old class 3 moved down, not aged in this pass";
  EXPECT_EQ(L.classAge[3], Real6(31)) << "old class 4 moved down and aged";
  EXPECT_EQ(L.classAge[4], Real6(30)) << "the old last entry keeps its value";
  // Class k was founded from the dark pattern with cells 1..k lit.
  EXPECT_EQ(L.block.weights[3][2], Real6(1));
  EXPECT_EQ(L.block.weights[4][2], Real6(-1));
  EXPECT_EQ(L.block.weights[4][3], Real6(1));
  EXPECT_EQ(L.block.patterns[1][4], Real6(1)) << "output patterns are not moved";

  // A class that dies of age leaves its age in the entry of the old last
  // number; a class founded there later starts with age 0 all the same and
  // lives until the 72nd presentation after its founding.
  ClassLayer left;
  AddClass(left, AllDark());
  AddClass(left, Flip(AllDark(), 9));
  for (int n = 1; n <= 72; ++n) AgeAndPruneClasses(left, 1);
  ASSERT_EQ(left.classCount, 1) << "class 2 never won and died of age";
  EXPECT_EQ(left.classAge[2], Real6(72)) << "its entry is left as it was";
  AddClass(left, Flip(AllDark(), 12));
  EXPECT_EQ(left.classAge[2], Real6(0));
  for (int n = 1; n <= 72; ++n) {
    AgeAndPruneClasses(left, 1);
    ASSERT_EQ(left.classCount, n < 72 ? 2 : 1) << "presentation " << n << " after the founding";
  }

  // Without classes nothing is aged or removed.
  ClassLayer empty;
  empty.classAge[1] = Real6(80);
  AgeAndPruneClasses(empty, 5);
  EXPECT_EQ(empty.classCount, 0);
  EXPECT_EQ(empty.classAge[1], Real6(80));
  EXPECT_EQ(empty.classAge[5], Real6(0));
}

TEST(DigcpnClassLayerTest, NoisyPatternFlipsUpToNoiseCellsDistinctCells) {
  const Pattern a = Make(std::string(20, '#') + std::string(34, '.'));
  rn::Random rng;
  std::set<int> counts;
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    const Pattern x = MakeNoisyPattern(a, 10, rng, seed * 2654435761u);
    const int n = Differences(a, x);
    ASSERT_LE(n, 10);
    counts.insert(n);
  }
  EXPECT_EQ(counts.size(), 11u) << "every count from 0 to 10 occurs";

  // The generator is reseeded at every call: the same seed gives the same
  // copy whatever the generator held before.
  rn::Random other(12345);
  EXPECT_EQ(Differences(MakeNoisyPattern(a, 10, rng, 777), MakeNoisyPattern(a, 10, other, 777)), 0);
  EXPECT_EQ(Differences(MakeNoisyPattern(a, 0, rng, 777), a), 0) << "no noise";

  // Picks are distinct cells 1 to 54.
  std::array<int, 12> picks{};
  rng.SetSeed(99);
  PickDistinctCells(rng, 11, picks);
  std::set<int> seen(picks.begin() + 1, picks.end());
  EXPECT_EQ(seen.size(), 11u);
  EXPECT_GE(*seen.begin(), 1);
  EXPECT_LE(*seen.rbegin(), 54);
}

TEST(DigcpnClassLayerTest, OperationNoiseCells) {
  struct Case {
    double noise;
    int cells;
  } cases[] = {{0, 0}, {2.5, 1}, {5, 3}, {10, 5}, {20, 11}, {0.9, 0}, {1, 1}};
  for (const Case& c : cases) EXPECT_EQ(OperationNoiseCells(Real6(c.noise)), c.cells) << c.noise;
}

TEST(DigcpnClassLayerTest, RecogniseShowsTheWinnersOutputOrDark) {
  ClassLayer L;
  const PatternSet digits = FarDigits();
  L.classCount = 2;
  SetPrototype(L, 1, digits[3]);
  SetPrototype(L, 2, digits[7]);
  BinarisePrototypes(L);
  L.hammingThreshold = ThresholdFromPercent(10);
  const Pattern out = Recognise(L, Flip(digits[7], 2, 30));
  EXPECT_EQ(Differences(out, digits[7]), 0);
  EXPECT_EQ(L.winningClass, 2);
  const Pattern none = Recognise(L, digits[0]);
  EXPECT_EQ(Differences(none, AllDark()), 0);
  EXPECT_EQ(L.winningClass, 2) << "no match leaves the winner";
  // A fresh layer (no training) answers every digit with all dark.
  ClassLayer fresh;
  EXPECT_EQ(Differences(Recognise(fresh, digits[5]), AllDark()), 0);
}

TEST(DigcpnClassLayerTest, StartTrainingClearsTheFirstTenPrototypesOnly) {
  ClassLayer L;
  for (int k = 1; k <= kMaxClasses; ++k) {
    L.block.weights[5][k] = Real6(0.5);
    L.block.patterns[5][k] = Real6(1);
    L.classAge[k] = Real6(k);
  }
  L.classCount = 12;
  rn::Random rng;
  StartTraining(L, rng, 111, 222);
  EXPECT_EQ(rng.Seed(), 222u);
  EXPECT_EQ(L.classCount, 0);
  EXPECT_EQ(L.winningClass, 1);
  EXPECT_EQ(L.adaptationRate, Real6(0.2));
  for (int k = 1; k <= kMaxClasses; ++k) {
    EXPECT_EQ(L.block.weights[5][k], Real6(k <= 10 ? 0 : 0.5)) << k;
    EXPECT_EQ(L.block.patterns[5][k], Real6(1)) << k;
    EXPECT_EQ(L.classAge[k], Real6(k)) << k;
  }
}

TEST(DigcpnClassLayerTest, RateFallsWithTheStep) {
  ClassLayer L;
  int step = 1;
  FinishPresentation(L, step);
  EXPECT_EQ(step, 2);
  EXPECT_EQ(L.adaptationRate, Real6(0.2) * (Real6(1) - Real6(2) / Real6(5001)));
  step = 5000;
  FinishPresentation(L, step);
  EXPECT_EQ(step, 5001);
  EXPECT_EQ(L.adaptationRate, Real6(0));
}

// A whole training without noise on ten digits far apart: each digit
// founds one class and joins it afterwards.
TEST(DigcpnClassLayerTest, TrainingWithoutNoiseFormsOneClassPerDigit) {
  ClassLayer L;
  L.patterns = FarDigits();
  L.hammingThreshold = ThresholdFromPercent(10);
  L.noiseCells = 0;
  rn::Random rng;
  StartTraining(L, rng, 1, 2);
  int founded = 0;
  for (int step = 1; step <= kTrainingSteps;) {
    const Presentation r = Present(L, rng, static_cast<uint32_t>(step) * 7919u);
    founded += r.founded;
    ASSERT_NE(r.founded, r.joined);
    FinishPresentation(L, step);
  }
  EXPECT_EQ(L.classCount, 10);
  std::set<int> digits;
  for (int k = 1; k <= 10; ++k) {
    Pattern out{};
    for (int i = 1; i <= kCells; ++i) out.Cell(i) = static_cast<int8_t>(rn::Trunc(L.block.patterns[i][k]));
    for (int d = 0; d <= 9; ++d) {
      if (Differences(out, L.patterns[d]) == 0) digits.insert(d);
    }
  }
  EXPECT_EQ(digits.size(), 10u) << "every digit has its class";
  EXPECT_GE(founded, 10);
}

// With a threshold of 0 every presentation founds a class until the table
// is full; then patterns found none, and the oldest classes age out.
TEST(DigcpnClassLayerTest, ThresholdZeroFillsTheTableAndAgesClassesOut) {
  ClassLayer L;
  L.patterns = FarDigits();
  L.hammingThreshold = ThresholdFromPercent(0);
  L.noiseCells = NoiseCellsFromPercent(20);
  rn::Random rng;
  StartTraining(L, rng, 5, 6);
  int step = 1;
  for (; step <= 30;) {
    EXPECT_TRUE(Present(L, rng, static_cast<uint32_t>(step)).founded);
    FinishPresentation(L, step);
  }
  EXPECT_EQ(L.classCount, 30);
  const Presentation full = Present(L, rng, 31);
  EXPECT_FALSE(full.founded);
  EXPECT_FALSE(full.joined);
  EXPECT_EQ(L.classCount, 30);
  FinishPresentation(L, step);
  // Class 1 never won (the winner stays 1 and is reset each time, so it is
  // class 1 that lives on); the others leave in turn after 72 presentations.
  while (step <= 200) {
    Present(L, rng, static_cast<uint32_t>(step));
    FinishPresentation(L, step);
    ASSERT_LE(L.classCount, 30);
    ASSERT_GE(L.classCount, 1);
  }
  EXPECT_LT(L.classAge[1], Real6(1));
}

// Whole trainings on hand-drawn digits with noise: the layer keeps many
// classes to the end. (Were a class founded on a number where one died of
// age to inherit that age, it would be removed in the same presentation,
// and after the first deaths the layer would shrink to one or a few
// classes.)
TEST(DigcpnClassLayerTest, NoisyTrainingsKeepTheirClasses) {
  struct Case {
    int distance, noise;
    int fewest;  // the fewest classes at steps 500, 1000 and 5000
  } cases[] = {{10, 20, 20}, {20, 20, 15}};
  for (const Case& c : cases) {
    for (uint32_t run = 1; run <= 2; ++run) {
      ClassLayer L;
      L.patterns = testing::FixtureDigits();
      L.hammingThreshold = ThresholdFromPercent(c.distance);
      L.noiseCells = NoiseCellsFromPercent(c.noise);
      rn::Random rng;
      StartTraining(L, rng, run, run * 31u);
      for (int step = 1; step <= kTrainingSteps;) {
        Present(L, rng, static_cast<uint32_t>(step) * 2654435761u + run);
        FinishPresentation(L, step);
        if (step - 1 == 500 || step - 1 == 1000 || step - 1 == kTrainingSteps) {
          EXPECT_GE(L.classCount, c.fewest) << c.distance << " % / " << c.noise << " %, run " << run
                                            << ", step " << step - 1;
        }
      }
    }
  }
}

}  // namespace
}  // namespace digcpn
