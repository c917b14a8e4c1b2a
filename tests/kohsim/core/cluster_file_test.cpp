/*
 * Checks the text form of a cluster set in both directions: the exact bytes a state is formatted
 * to, and what the parser accepts, refuses and fills in. The first tests work on strings alone,
 * mostly by formatting a state or writing a text by hand and giving it to the parser with a table
 * whose unset fields must survive. Later ones go through real files in a temporary folder and
 * watch the state's flags, which may change only when a save or load succeeds. A sweep of clusters
 * near the unit circle ties the setters to the parser, so that what one takes the other takes too.
 * Table entries are counted from 1.
 */
#include "kohsim/core/cluster_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/numform.h"
#include "common/safe_file.h"
#include "kohsim/core/clusters.h"
#include "tests/support/files.h"

namespace kohsim {
namespace {

namespace fs = std::filesystem;

State MixedSet(bool withProbabilities) {
  State st;
  ClusterTable& t = st.clusters;
  t.count = 3;
  t.kind[1] = ClusterKind::Circle;
  t.circleX[1] = Real6(0.5);
  t.circleY[1] = Real6(0.5);
  t.circleRadius[1] = Real6(0.25);
  t.kind[2] = ClusterKind::Rectangle;
  t.rectX[2] = Real6(-0.25);
  t.rectY[2] = Real6(0.123456789012345);
  t.rectWidth[2] = Real6(0.2);
  t.rectHeight[2] = Real6(0.1);
  t.kind[3] = ClusterKind::Circle;
  t.circleX[3] = Real6(0);
  t.circleY[3] = Real6(-0.3);
  t.circleRadius[3] = Real6(1.0 / 3);
  t.probability[1] = Real6(20);
  t.probability[2] = Real6(33.3);
  t.probability[3] = Real6(46.7);
  st.probabilitiesDefined = withProbabilities;
  st.clustersDefined = true;
  return st;
}

// Counts line feeds, so a last line without its end would not be counted.
int CountLines(const std::string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// Pins the number format: a blank or a minus sign, one digit, ten decimals and a two-digit
// exponent. Any change here alters the files that a save produces.
TEST(KohsimClusterFile, OneCircleByteForByte) {
  State st;
  st.clusters.count = 1;
  st.clusters.kind[1] = ClusterKind::Circle;
  st.clusters.circleX[1] = Real6(0.5);
  st.clusters.circleY[1] = Real6(0.5);
  st.clusters.circleRadius[1] = Real6(0.25);
  st.clusters.probability[1] = Real6(100);
  st.probabilitiesDefined = true;
  EXPECT_EQ(FormatClusterFile(st),
            "1\r\n"
            "TRUE\r\n"
            "circle\r\n"
            " 5.0000000000E-01  5.0000000000E-01\r\n"
            " 2.5000000000E-01\r\n"
            " 1.0000000000E+02\r\n");
}

// All the kinds come first, then two lines of numbers for each cluster in the same order. A minus
// sign takes the place of the leading blank, which is why " 0.0000000000E+00 -3.0000000000E-01"
// has one blank between its numbers where two positive ones have two. The percentages in the table
// leave no trace, since the flag is false.
TEST(KohsimClusterFile, MixedSetLayout) {
  const std::string text = FormatClusterFile(MixedSet(false));
  EXPECT_EQ(text,
            "3\r\n"
            "FALSE\r\n"
            "circle\r\n"
            "rectangle\r\n"
            "circle\r\n"
            " 5.0000000000E-01  5.0000000000E-01\r\n"
            " 2.5000000000E-01\r\n"
            "-2.5000000000E-01  1.2345678901E-01\r\n"
            " 2.0000000000E-01  1.0000000000E-01\r\n"
            " 0.0000000000E+00 -3.0000000000E-01\r\n"
            " 3.3333333333E-01\r\n");
}

// Two lines hold the count and the flag; each cluster adds a kind and two lines of numbers, and
// one more for a percentage. Seven clusters with percentages thus give 2 + 4 * 7 = 30 lines,
// without them 2 + 3 * 7 = 23.
TEST(KohsimClusterFile, LineCountsAndNothingAfterTheLastLine) {
  for (int k = 1; k <= 7; ++k) {
    for (bool probs : {false, true}) {
      State st;
      st.clusters.count = static_cast<int16_t>(k);
      for (int i = 1; i <= k; ++i) {
        // Kinds alternate, yet the expected count does not depend on them: a circle's radius and a
        // rectangle's width and height each take one line.
        st.clusters.kind[i] = i % 2 ? ClusterKind::Circle : ClusterKind::Rectangle;
      }
      st.probabilitiesDefined = probs;
      const std::string text = FormatClusterFile(st);
      EXPECT_EQ(CountLines(text), probs ? 2 + 4 * k : 2 + 3 * k) << k;
      // As many carriage returns as line feeds; with the exact texts above, this guards against a
      // bare line feed slipping in.
      EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\r')), CountLines(text));
      EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
      EXPECT_NE(text.substr(text.size() - 4, 2), "\r\n");  // no empty line at the end
    }
  }
  State none;  // nothing ever defined: the count is written as 0
  EXPECT_EQ(FormatClusterFile(none), "0\r\nFALSE\r\n");
}

TEST(KohsimClusterFile, RoundTripTo11SignificantDigits) {
  const State src = MixedSet(true);
  State dst;
  // The parser starts from the table it is given. Cluster 1 is a circle in the file, so its
  // rectangle width is not in the text and must come through from here.
  dst.clusters.rectWidth[1] = Real6(0.77);  // the other kind's field of cluster 1
  const ClusterFileContents c = ParseClusterFile(FormatClusterFile(src), dst.clusters);
  ASSERT_EQ(c.error, ClusterFileError::None);
  EXPECT_TRUE(c.probabilitiesInFile);
  const ClusterTable& t = c.table;
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(t.kind[1], ClusterKind::Circle);
  EXPECT_EQ(t.kind[2], ClusterKind::Rectangle);
  EXPECT_EQ(t.kind[3], ClusterKind::Circle);
  // With 11 significant digits the rounding error is at most half a unit of the last one, a
  // relative 5e-11. For 1/3, written as 3.3333333333E-01, the error is about 3.3e-12 and the
  // tolerance about 1.7e-11. The tiny floor keeps the tolerance above zero when the expected value
  // is 0.
  auto near11 = [](Real6 a, Real6 b) {
    const double tol = std::max(std::abs(b.Value()) * 5e-11, 1e-300);
    return std::abs(a.Value() - b.Value()) <= tol;
  };
  EXPECT_TRUE(near11(t.circleX[1], src.clusters.circleX[1]));
  EXPECT_TRUE(near11(t.circleRadius[3], src.clusters.circleRadius[3]));
  EXPECT_TRUE(near11(t.rectY[2], src.clusters.rectY[2]));
  EXPECT_TRUE(near11(t.rectWidth[2], src.clusters.rectWidth[2]));
  EXPECT_TRUE(near11(t.probability[2], src.clusters.probability[2]));
  // Few enough digits to be written in full, so this one must come back exactly.
  EXPECT_EQ(t.circleY[3], Real6(-0.3));
  EXPECT_EQ(t.rectWidth[1], Real6(0.77));  // kept
}

TEST(KohsimClusterFile, ReaderCasesThatLoad) {
  struct Case {
    const char* name;
    std::string text;
    bool probsInFile;
    ClusterKind kind1;
    double prob1;
  };
  // The numbers of one circle: centre, then radius. It ends its line, so a percentage can be
  // appended; the rectangle cases need four numbers and spell out their own.
  const std::string body = "0.1 0.2\r\n0.3\r\n";
  // The flag is true when its line begins with the four letters of TRUE in any case, so "tRuEish"
  // counts and "TRU" does not. The kind is stricter: only exactly "circle" makes a circle, and a
  // capital or a trailing blank makes a rectangle. Numbers may be spread over lines, and what
  // follows a blank after the last number wanted on a line is skipped. With no percentages in the
  // file a single cluster gets the whole 100.
  const Case cases[] = {
      {"FALSE", "1\r\nFALSE\r\ncircle\r\n" + body, false, ClusterKind::Circle, 100},
      {"false", "1\r\nfalse\r\ncircle\r\n" + body, false, ClusterKind::Circle, 100},
      {"TRUE", "1\r\nTRUE\r\ncircle\r\n" + body + "42\r\n", true, ClusterKind::Circle, 42},
      {"tRuE and more", "1\r\ntRuEish\r\ncircle\r\n" + body + "42\r\n", true,
       ClusterKind::Circle, 42},
      {"TRU is not TRUE", "1\r\nTRU\r\ncircle\r\n" + body, false, ClusterKind::Circle, 100},
      {"empty line 2", "1\r\n\r\ncircle\r\n" + body, false, ClusterKind::Circle, 100},
      {"Circle is a rectangle", "1\r\nFALSE\r\nCircle\r\n0.1 0.2\r\n0.3 0.4\r\n", false,
       ClusterKind::Rectangle, 100},
      {"'circle ' is a rectangle", "1\r\nFALSE\r\ncircle \r\n0.1 0.2\r\n0.3 0.4\r\n", false,
       ClusterKind::Rectangle, 100},
      {"blanks before the count, rest of line skipped",
       "  \t\r\n  1 clusters\r\nFALSE\r\ncircle\r\n" + body, false, ClusterKind::Circle, 100},
      {"rest of number lines skipped", "1\r\nTRUE\r\ncircle\r\n0.1 0.2 junk\r\n0.3 x\r\n7 %\r\n",
       true, ClusterKind::Circle, 7},
      {"LF line ends", "1\nTRUE\ncircle\n0.1 0.2\n0.3\n42\n", true, ClusterKind::Circle, 42},
      {"Ctrl-Z at the end", "1\r\nFALSE\r\ncircle\r\n" + body + "\x1a garbage", false,
       ClusterKind::Circle, 100},
      {"numbers across lines", "1\r\nFALSE\r\ncircle\r\n0.1\r\n0.2\r\n0.3\r\n", false,
       ClusterKind::Circle, 100},
      {"no final line end", "1\r\nTRUE\r\ncircle\r\n" + body + "42", true, ClusterKind::Circle,
       42},
  };
  for (const Case& c : cases) {
    ClusterTable current;
    const ClusterFileContents r = ParseClusterFile(c.text, current);
    ASSERT_EQ(r.error, ClusterFileError::None) << c.name;
    EXPECT_EQ(r.probabilitiesInFile, c.probsInFile) << c.name;
    EXPECT_EQ(r.table.count, 1) << c.name;
    EXPECT_EQ(r.table.kind[1], c.kind1) << c.name;
    EXPECT_EQ(r.table.probability[1], Real6(c.prob1)) << c.name;
    if (c.kind1 == ClusterKind::Circle) {
      EXPECT_EQ(r.table.circleX[1], Real6(0.1)) << c.name;
      EXPECT_EQ(r.table.circleY[1], Real6(0.2)) << c.name;
      EXPECT_EQ(r.table.circleRadius[1], Real6(0.3)) << c.name;
    } else {
      EXPECT_EQ(r.table.rectWidth[1], Real6(0.3)) << c.name;
      EXPECT_EQ(r.table.rectHeight[1], Real6(0.4)) << c.name;
    }
  }
}

// The share is expected as a division of two Real6 values, not as a double rounded afterwards,
// because the comparison is exact.
TEST(KohsimClusterFile, WithoutProbabilitiesEachIsAnEqualShare) {
  const std::string text =
      "3\r\nFALSE\r\nrectangle\r\nrectangle\r\nrectangle\r\n"
      "0 0\r\n0.1 0.1\r\n0 0\r\n0.1 0.1\r\n0 0\r\n0.1 0.1\r\n";
  const ClusterFileContents r = ParseClusterFile(text, ClusterTable{});
  ASSERT_EQ(r.error, ClusterFileError::None);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(r.table.probability[k], Real6(100) / Real6(3));
    EXPECT_NEAR(r.table.probability[k].Value(), 33.333333333, 1e-9);
  }
}

TEST(KohsimClusterFile, RefusedFiles) {
  struct Case { const char* name; std::string text; ClusterFileError error; };
  // A valid rest for one circle, so that in the cases using it the count alone is at fault.
  const std::string ok1 = "FALSE\r\ncircle\r\n0.1 0.2\r\n0.3\r\n";
  // The count 65537 is 65536 + 1 and would pass as 1 if it were cut to 16 bits. "0.3x" is refused,
  // though "0.3 x" loads, because a number must end at a blank or a line end. The circle at (0.5,
  // 0.5) with radius 0.3 reaches 0.7071 + 0.3 = 1.0071; the first rectangle has its corner at
  // (0.8, 0.8), about 1.13 from the origin.
  const Case cases[] = {
      {"empty file", "", ClusterFileError::BadCount},
      {"count 8", "8\r\n" + ok1, ClusterFileError::BadCount},
      {"count -1", "-1\r\n" + ok1, ClusterFileError::BadCount},
      {"count 65537", "65537\r\n" + ok1, ClusterFileError::BadCount},
      {"count as text", "three\r\n" + ok1, ClusterFileError::BadCount},
      {"count as a real", "1.0\r\n" + ok1, ClusterFileError::BadCount},
      {"text for a centre", "1\r\nFALSE\r\ncircle\r\nabc 0.2\r\n0.3\r\n",
       ClusterFileError::BadNumber},
      {"comma as decimal sign", "1\r\nFALSE\r\ncircle\r\n0,1 0.2\r\n0.3\r\n",
       ClusterFileError::BadNumber},
      {"text for a radius", "1\r\nFALSE\r\ncircle\r\n0.1 0.2\r\n0.3x\r\n",
       ClusterFileError::BadNumber},
      {"text for a percentage", "1\r\nTRUE\r\ncircle\r\n0.1 0.2\r\n0.3\r\ncem\r\n",
       ClusterFileError::BadNumber},
      {"number beyond the real's range", "1\r\nFALSE\r\ncircle\r\n1E39 0.2\r\n0.3\r\n",
       ClusterFileError::BadNumber},
      {"file ends in the numbers", "1\r\nFALSE\r\ncircle\r\n0.1 0.2\r\n",
       ClusterFileError::Truncated},
      {"file ends after the kinds", "2\r\nFALSE\r\ncircle\r\ncircle\r\n",
       ClusterFileError::Truncated},
      {"file ends after the count", "3\r\n", ClusterFileError::Truncated},
      {"percentages missing", "2\r\nTRUE\r\ncircle\r\ncircle\r\n0.1 0.2\r\n0.1\r\n0 0\r\n0.1\r\n50\r\n",
       ClusterFileError::Truncated},
      {"circle outside the unit circle", "1\r\nFALSE\r\ncircle\r\n0.5 0.5\r\n0.3\r\n",
       ClusterFileError::OutOfCircle},
      {"rectangle outside", "1\r\nFALSE\r\nrectangle\r\n0.4 0.4\r\n0.8 0.8\r\n",
       ClusterFileError::OutOfCircle},
      {"second cluster outside",
       "2\r\nFALSE\r\ncircle\r\nrectangle\r\n0.1 0.1\r\n0.1\r\n-0.7 -0.7\r\n0.2 0.2\r\n",
       ClusterFileError::OutOfCircle},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseClusterFile(c.text, ClusterTable{}).error, c.error) << c.name;
  }
}

// What a save writes before any cluster was defined loads again: as no
// clusters defined, whatever was defined before the load.
TEST(KohsimClusterFile, CountZeroLoadsAsNoClusters) {
  const std::string empty = FormatClusterFile(State());
  EXPECT_EQ(empty, "0\r\nFALSE\r\n");
  // A count of 0 ends the matter: TRUE on the second line defines no percentages, and a missing
  // second line is not a truncated file.
  for (const std::string& text : {empty, std::string("0\r\nTRUE\r\n"), std::string("0")}) {
    State st = MixedSet(true);
    st.weightsDefined = true;
    // Copied before the load, then changed in just the four fields a load of no clusters may
    // touch; comparing whole states catches any other change.
    State expected = st;
    EXPECT_EQ(LoadClusterText(st, text), ClusterFileError::None) << text;
    expected.clusters.count = 0;
    expected.clustersDefined = false;
    expected.probabilitiesDefined = false;
    expected.dataFileUsed = true;
    EXPECT_TRUE(st == expected) << text;  // the rest of the table and the weights kept
    EXPECT_EQ(FormatClusterFile(st), empty);
  }
}

// A cluster that the dialog takes (typed or drawn) is taken again when its
// file is read, however close to the unit circle it comes: the test is made
// on the values as the file holds them.
TEST(KohsimClusterFile, EveryClusterTakenLoadsAgain) {
  // A rectangle whose corner lies on the circle to within the file's 11
  // digits, but whose written values put it just outside.
  State ex;
  ex.clusters.count = 1;
  // Rounding to 11 digits lifts x by 2e-12 and the width by 3e-12, which moves the right edge
  // outwards by 2e-12 + 1.5e-12 = 3.5e-12. The height is 0, so the corners lie level with the
  // centre. The setter must refuse what the parser below refuses in its written form.
  const bool taken = SetRectangle(ex, 1, rn::ParseReal6("0.678946773738").value(),
                                  rn::ParseReal6("0.094930120289").value(),
                                  rn::ParseReal6("0.633074329977").value(), Real6(0));
  EXPECT_FALSE(taken);
  EXPECT_EQ(ParseClusterFile("1\r\nFALSE\r\nrectangle\r\n 6.7894677374E-01  9.4930120289E-02\r\n"
                             " 6.3307432998E-01  0.0000000000E+00\r\n",
                             ClusterTable{})
                .error,
            ClusterFileError::OutOfCircle);

  // Many typed clusters of 12 digits around the boundary, both kinds: each
  // one taken is read back from its file, with the same test result.
  rn::Random rng(2024);
  // Goes through text, as a typed number does. Twelve decimals give a value between 0.1 and 1 one
  // digit more than the file keeps, so saving really rounds it.
  auto twelveDigits = [](double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.12f", v);
    return rn::ParseReal6(buf).value();
  };
  int takenCount = 0, refusedCount = 0;
  for (int i = 0; i < 4000; ++i) {
    State st;
    st.clusters.count = 1;
    const double a = rng.Real() * 6.283185307179586, d = rng.Real() * 0.9;
    const double x = d * std::cos(a), y = d * std::sin(a);
    // A shift in the region of the twelfth decimal, to either side, so that clusters fall just
    // inside and just outside the circle.
    const double wobble = (rng.Real() - 0.5) * 4e-12;
    bool ok;
    if (i % 2 == 0) {
      ok = SetCircle(st, 1, twelveDigits(x), twelveDigits(y), twelveDigits(1 - std::hypot(x, y) + wobble));
    } else {
      // Corner on the circle: |x| + w/2 = cos, |y| + h/2 = sin of some angle.
      const double ca = std::fabs(std::cos(a)), sa = std::fabs(std::sin(a));
      // The centre lies part of the way to the corner, and twice the remaining distance is the
      // side. With ca = 0.6 and cx = 0.2 the width is 0.8, and the right edge is back at 0.2 + 0.4
      // = 0.6. The absolute values keep the centre in the positive quadrant, where the upper right
      // corner is the farthest from the origin.
      const double cx = ca * rng.Real(), cy = sa * rng.Real();
      ok = SetRectangle(st, 1, twelveDigits(cx), twelveDigits(cy), twelveDigits(2 * (ca - cx) + wobble),
                        twelveDigits(2 * (sa - cy)));
    }
    (ok ? takenCount : refusedCount)++;
    // A refused cluster has no file to load, so the promise concerns only those taken.
    if (!ok) continue;
    const ClusterFileContents back = ParseClusterFile(FormatClusterFile(st), ClusterTable{});
    ASSERT_EQ(back.error, ClusterFileError::None) << FormatClusterFile(st);
    ASSERT_TRUE(ClusterInsideUnitCircle(back.table, 1));
  }
  // Both outcomes occur: the sweep does reach the boundary.
  EXPECT_GT(takenCount, 500);
  EXPECT_GT(refusedCount, 500);
}

// A fresh folder for each test; its files are named by their paths.
class KohsimClusterFileIo : public ::testing::Test {
 protected:
  rn::testing::TempFolder folder_{rn::testing::TempFolder::Current::kKeep};
  // Must stay below folder_: members are initialised in the order of their declaration, and this
  // one reads the other.
  const fs::path dir_ = folder_.path();
};

TEST_F(KohsimClusterFileIo, SaveThenLoadSetsDataFileUsedOnlyOnSuccess) {
  State src = MixedSet(true);
  const fs::path file = dir_ / "teste.koh";
  EXPECT_EQ(WriteClusterFile(src, file), ClusterFileError::None);
  EXPECT_TRUE(src.dataFileUsed);
  EXPECT_EQ(rn::ReadWholeFile(file, 1 << 20).value(), FormatClusterFile(src));

  State dst;
  // The weights flag and the neuron count are marks set beforehand, to show that a load replaces
  // the clusters and nothing of the neurons.
  dst.weightsDefined = true;
  dst.neurons.count = 4;
  EXPECT_EQ(ReadClusterFile(dst, file), ClusterFileError::None);
  EXPECT_TRUE(dst.clustersDefined);
  EXPECT_TRUE(dst.probabilitiesDefined);
  EXPECT_TRUE(dst.dataFileUsed);
  EXPECT_TRUE(dst.weightsDefined);  // a load leaves the weights alone
  EXPECT_EQ(dst.neurons.count, 4);
  EXPECT_EQ(dst.clusters.count, 3);

  State noProbs = MixedSet(false);
  ASSERT_EQ(WriteClusterFile(noProbs, file), ClusterFileError::None);
  State d2;
  ASSERT_EQ(ReadClusterFile(d2, file), ClusterFileError::None);
  // Defined although the file says FALSE, because the parser has filled in equal shares: 100 / 3
  // here, not the 20 that the saved table held.
  EXPECT_TRUE(d2.probabilitiesDefined);
  EXPECT_EQ(d2.clusters.probability[1], Real6(100) / Real6(3));
}

TEST_F(KohsimClusterFileIo, FailedLoadLeavesEverythingAsItWas) {
  State st = MixedSet(true);
  // Set against what a successful load would leave, so that a refused one that still touched the
  // flag would show. The same state goes through all the cases, and damage by any of them remains
  // to be seen in the checks at the end.
  st.probabilitiesDefined = false;
  const State before = st;
  struct Case { const char* name; const char* text; ClusterFileError error; };
  const Case cases[] = {
      {"minus.koh", "-1\r\nFALSE\r\n", ClusterFileError::BadCount},
      {"nine.koh", "9\r\nFALSE\r\n", ClusterFileError::BadCount},
      {"text.koh", "1\r\nFALSE\r\ncircle\r\nx y\r\nz\r\n", ClusterFileError::BadNumber},
      {"out.koh", "1\r\nFALSE\r\ncircle\r\n0.9 0.9\r\n0.1\r\n", ClusterFileError::OutOfCircle},
      {"short.koh", "2\r\nTRUE\r\ncircle\r\n", ClusterFileError::Truncated},
  };
  for (const Case& c : cases) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read. Binary mode keeps the line ends as written.
    std::ofstream(dir_ / c.name, std::ios::binary) << c.text;
    EXPECT_EQ(ReadClusterFile(st, dir_ / c.name), c.error) << c.name;
  }
  EXPECT_EQ(ReadClusterFile(st, dir_ / "missing.koh"), ClusterFileError::NotFound);
  // A folder bearing the right name is reported like a missing file.
  fs::create_directories(dir_ / "folder.koh");
  EXPECT_EQ(ReadClusterFile(st, dir_ / "folder.koh"), ClusterFileError::NotFound);
  EXPECT_FALSE(st.dataFileUsed);
  EXPECT_FALSE(st.probabilitiesDefined);
  EXPECT_EQ(st.clusters.count, before.clusters.count);
  EXPECT_EQ(st.clusters.kind, before.clusters.kind);
  EXPECT_EQ(st.clusters.circleX, before.clusters.circleX);
  EXPECT_EQ(st.clusters.rectY, before.clusters.rectY);
  EXPECT_EQ(st.clusters.probability, before.clusters.probability);
}

TEST_F(KohsimClusterFileIo, FailedSaveLeavesDataFileUsedFalse) {
  State st = MixedSet(true);
  // The parent folder does not exist, and a save does not create it.
  EXPECT_EQ(WriteClusterFile(st, dir_ / "no_such_folder" / "x.koh"),
            ClusterFileError::WriteFailed);
  EXPECT_FALSE(st.dataFileUsed);
  EXPECT_NE(std::string(ClusterFileMessage(ClusterFileError::WriteFailed)), "");
}

TEST(KohsimClusterFileName, PlainNamesOnly) {
  struct Case { const char* typed; const char* name; };
  // At most eight characters: "12345678" passes and "123456789" does not. Letters keep their case,
  // and a byte above 127 is accepted. Dots, blanks, wildcards, separators and the drive colon are
  // refused, so a typed name stays a single name without a path. A null name marks a refusal.
  const Case cases[] = {
      {"teste", "teste.koh"}, {"DADOS", "DADOS.koh"}, {"a", "a.koh"},
      {"12345678", "12345678.koh"}, {"x_1-2", "x_1-2.koh"}, {"TR\x89S", "TR\x89S.koh"},
      // no DOS name once the extension is added
      {"a.b", nullptr}, {"..", nullptr}, {".", nullptr}, {"0.", nullptr}, {" ", nullptr},
      {"a b", nullptr}, {"a+b", nullptr}, {"123456789", nullptr},
      {"", nullptr}, {"../x", nullptr}, {"..\\x", nullptr},
      {"/etc/x", nullptr}, {"a/b", nullptr}, {"c:x", nullptr}, {"*", nullptr},
      {"a?b", nullptr}, {"?", nullptr}, {"a\tb", nullptr},
  };
  for (const Case& c : cases) {
    const auto n = ClusterFileName(c.typed);
    if (c.name) {
      // Stops the test here if there is no name, since the next line reads the optional's value.
      ASSERT_TRUE(n.has_value()) << c.typed;
      EXPECT_EQ(*n, c.name);
    } else {
      EXPECT_FALSE(n.has_value()) << c.typed;
    }
  }
}

}  // namespace
}  // namespace kohsim
