/*
 * Checks the text form of a set-up in both directions, mostly in memory and at the end on disk.
 * Two sample states and the exact texts they must produce serve as fixtures: the writer is
 * compared with them byte for byte, and the reader is fed those texts, variants of them and
 * damaged ones. Clusters 1 to n occupy slots 3 to n + 2, after the two hidden slots, while classes
 * are indexed by cluster number. A load either takes effect as a whole or leaves the state as it
 * was, which the refusal tests verify by comparing a textual snapshot from before and after.
 */
#include "velt/core/setup_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/safe_file.h"
#include "tests/support/files.h"
#include "velt/core/clusters.h"

namespace velt {
namespace {

namespace fs = std::filesystem;

// One cluster of each shape, since the two differ in their second geometry line: a circle has a
// radius there, a rectangle a width and a height. The weight and probability flags are left unset,
// so the file has no optional blocks.
State TwoClusterSetup() {
  State st;
  ClusterSet& c = st.clusters;
  c.count = 2;
  c.shape[3] = Shape::Circle;
  c.circleX[3] = 0.5;
  c.circleY[3] = -0.25;
  c.circleRadius[3] = 0.1;
  c.shape[4] = Shape::Rectangle;
  c.rectX[4] = -0.5;
  c.rectY[4] = 0.75;
  c.rectWidth[4] = 0.2;
  c.rectHeight[4] = 0.3;
  // Classes go by cluster number, the geometry above by slot: classOf[1] belongs to the circle in
  // slot 3.
  c.classOf[1] = 1;
  c.classOf[2] = 2;
  st.flags.clustersDefined = true;
  st.flags.countChosen = true;
  return st;
}

// Line order: count; the flags for probabilities, synapses and biases; all shapes; two geometry
// lines per cluster; all classes. A real has a sign or a blank, one digit, ten decimals and an
// exponent, and a further blank separates two on one line.
const char kPlainFile[] =
    "2\r\n"
    "FALSE\r\n"
    "FALSE\r\n"
    "FALSE\r\n"
    "circulo\r\n"
    "retangulo\r\n"
    " 5.0000000000E-01 -2.5000000000E-01\r\n"
    " 1.0000000000E-01\r\n"
    "-5.0000000000E-01  7.5000000000E-01\r\n"
    " 2.0000000000E-01  3.0000000000E-01\r\n"
    "1\r\n"
    "2\r\n";

State FullSetup() {
  State st = TwoClusterSetup();
  st.flags.probabilitiesEntered = true;
  st.flags.synapsesEntered = true;
  st.flags.biasesEntered = true;
  st.clusters.probability[3] = 40;
  st.clusters.probability[4] = 60;
  st.clusters.classOf[2] = 1;
  // The weights cover n + 2 = 4 slots, hidden ones included. Each value differs by slot and by
  // kind, so a swapped slot or block shows up in the text: slot 3 gives 0.375, -1.5 and 3000.
  for (int i = 1; i <= 4; ++i) {
    st.net.initialWx[i] = 0.125 * i;
    st.net.initialWy[i] = -0.5 * i;
    st.net.initialW0[i] = 1000.0 * i;
  }
  return st;
}

// The optional blocks stand between geometry and classes, one line per slot 1 to 4: probabilities
// (0 for the hidden slots), then Wx and Wy together, then W0. Their order is not that of the
// flags, and the probabilities depend on the biases flag, not on their own.
const char kFullFile[] =
    "2\r\n"
    "TRUE\r\n"
    "TRUE\r\n"
    "TRUE\r\n"
    "circulo\r\n"
    "retangulo\r\n"
    " 5.0000000000E-01 -2.5000000000E-01\r\n"
    " 1.0000000000E-01\r\n"
    "-5.0000000000E-01  7.5000000000E-01\r\n"
    " 2.0000000000E-01  3.0000000000E-01\r\n"
    " 0.0000000000E+00\r\n"
    " 0.0000000000E+00\r\n"
    " 4.0000000000E+01\r\n"
    " 6.0000000000E+01\r\n"
    " 1.2500000000E-01 -5.0000000000E-01\r\n"
    " 2.5000000000E-01 -1.0000000000E+00\r\n"
    " 3.7500000000E-01 -1.5000000000E+00\r\n"
    " 5.0000000000E-01 -2.0000000000E+00\r\n"
    " 1.0000000000E+03\r\n"
    " 2.0000000000E+03\r\n"
    " 3.0000000000E+03\r\n"
    " 4.0000000000E+03\r\n"
    "1\r\n"
    "1\r\n";

int CountLines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Everything a load may change, as text, to see that a refused file
// changes nothing.
std::string Snapshot(const State& st) {
  // Covers all slots and class entries, not just those within count, so that a refused load that
  // touched an unused one is noticed too.
  std::string s;
  const ClusterSet& c = st.clusters;
  s += std::to_string(c.count) + "/" + std::to_string(c.classCounter) + ":";
  for (int k = 1; k <= kMaxClusters; ++k) s += std::to_string(c.classOf[k]) + ",";
  for (int i = 1; i <= kSlots; ++i) {
    for (Real6 v : {c.rectX[i], c.rectY[i], c.rectWidth[i], c.rectHeight[i], c.circleX[i],
                    c.circleY[i], c.circleRadius[i], c.probability[i], st.net.initialWx[i],
                    st.net.initialWy[i], st.net.initialW0[i]}) {
      s += std::to_string(v.Value()) + ",";
    }
    s += c.shape[i] == Shape::Circle ? "c" : "r";
  }
  const SetupFlags& f = st.flags;
  for (bool b : {f.simulationHasRun, f.countChosen, f.clustersDefined, f.probabilitiesEntered,
                 f.synapsesEntered, f.biasesEntered, f.saved}) {
    s += b ? "1" : "0";
  }
  return s;
}

TEST(VeltSetupFile, LayoutByteForByte) {
  EXPECT_EQ(FormatSetupFile(TwoClusterSetup()), kPlainFile);
  EXPECT_EQ(FormatSetupFile(FullSetup()), kFullFile);
  // Right after start: four lines.
  EXPECT_EQ(FormatSetupFile(State()), "0\r\nFALSE\r\nFALSE\r\nFALSE\r\n");
}

TEST(VeltSetupFile, LineCountsByFlags) {
  // The base is the count, three flags and, per cluster, a shape, two geometry lines and a class.
  // Synapses add one line per slot, biases two (probability and W0). With n = 5 and both set: 4 +
  // 20 + 3 * 7 = 45.
  struct Case {
    bool synapses, biases;
    int extra;  // lines beyond 4 + 4n
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
  for (int n = 1; n <= 5; ++n) {
    for (const Case& c : cases) {
      State st;
      st.clusters.count = static_cast<uint8_t>(n);
      st.flags.synapsesEntered = c.synapses;
      st.flags.biasesEntered = c.biases;
      EXPECT_EQ(CountLines(FormatSetupFile(st)), 4 + 4 * n + c.extra * (n + 2)) << n;
    }
  }
}

TEST(VeltSetupFile, RoundTrip) {
  State full = FullSetup();
  // Written as 1.2345678901E-01, so the value loaded is not the one saved. The comparison is
  // therefore made on the text, which must come out the same from the second save on.
  full.clusters.circleX[3] = 0.123456789012345;  // kept to 11 digits
  const std::string text = FormatSetupFile(full);
  State st;
  // Both are set away from their start values, so that the checks at the end can tell a field the
  // load resets from one it leaves alone.
  st.flags.simulationHasRun = true;
  st.clusters.classCounter = 4;
  ASSERT_EQ(ParseSetupFile(text, st), SetupFileError::None);
  EXPECT_EQ(FormatSetupFile(st), text);
  EXPECT_NEAR(st.clusters.circleX[3].Value(), 0.12345678901, 1e-12);
  EXPECT_EQ(st.clusters.probability[4], Real6(60));
  EXPECT_EQ(st.net.initialW0[4], Real6(4000));
  EXPECT_TRUE(st.flags.clustersDefined);
  EXPECT_TRUE(st.flags.countChosen);
  EXPECT_TRUE(st.flags.saved);
  EXPECT_FALSE(st.flags.simulationHasRun);
  EXPECT_EQ(st.clusters.classCounter, 4);  // not part of a set-up
}

TEST(VeltSetupFile, AcceptedVariants) {
  struct Case {
    const char* name;
    std::string text;
    // A flag is true when its line begins with the four letters TRUE in either case: TRUEISH
    // counts, TRU and an empty line do not. A true probabilities flag adds no lines by itself, so
    // the lower-case example holds just the four weight pairs of the synapses.
    bool probabilities, synapses, biases;
    // Class of the second cluster. Without class lines, or when the first is no whole number,
    // cluster k gets class k, hence 2 even where a line with 1 follows the unreadable one.
    int class2;
  } cases[] = {
      {"plain", kPlainFile, false, false, false, 2},
      {"lower-case flags", "2\r\ntrue\r\nTrue\r\nFALSE\r\ncirculo\r\nretangulo\r\n"
                           "0.5 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n"
                           "0.1 0.2\r\n0.1 0.2\r\n0.1 0.2\r\n0.1 0.2\r\n1\r\n2\r\n",
       true, true, false, 2},
      {"flag with more after it", "2\r\nTRUEISH\r\nfalse\r\nfalse\r\ncirculo\r\nretangulo\r\n"
                                  "0.5 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n1\r\n2\r\n",
       true, false, false, 2},
      {"short and empty flag lines", "2\r\nTRU\r\n\r\nX\r\ncirculo\r\nretangulo\r\n"
                                     "0.5 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n1\r\n2\r\n",
       false, false, false, 2},
      {"no class lines", "2\r\nFALSE\r\nFALSE\r\nFALSE\r\ncirculo\r\nretangulo\r\n"
                         "0.5 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n",
       false, false, false, 2},
      {"LF line ends, blanks after the last line", "2\nFALSE\nFALSE\nFALSE\ncirculo\nretangulo\n"
                                                   "0.5 -0.25\n0.1\n-0.5 0.75\n0.2 0.3\n1\n1\n\n  \n",
       false, false, false, 1},
      {"Ctrl-Z after the text", std::string(kPlainFile) + "\x1a garbage", false, false, false, 2},
      // A first class that is no whole number: the classes 1 to n, whatever
      // follows it.
      {"first class text", "2\r\nFALSE\r\nFALSE\r\nFALSE\r\ncirculo\r\nretangulo\r\n"
                           "0.5 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\none\r\n1\r\n",
       false, false, false, 2},
      {"first class a real", "2\r\nFALSE\r\nFALSE\r\nFALSE\r\ncirculo\r\nretangulo\r\n"
                             "0.5 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n1.0\r\n1\r\n",
       false, false, false, 2},
      {"text after the numbers of a line", "2 clusters\r\nFALSE\r\nFALSE\r\nFALSE\r\ncirculo\r\n"
                                           "retangulo\r\n0.5 -0.25 centre\r\n0.1 r\r\n-0.5 0.75\r\n"
                                           "0.2 0.3\r\n1 one\r\n2\r\n",
       false, false, false, 2},
  };
  // Every variant describes the same two clusters. If an odd line made the reader lose its place,
  // the later geometry would come out wrong, which is why a field of each shape is checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State st;
    ASSERT_EQ(ParseSetupFile(c.text, st), SetupFileError::None);
    EXPECT_EQ(st.clusters.count, 2);
    EXPECT_EQ(st.flags.probabilitiesEntered, c.probabilities);
    EXPECT_EQ(st.flags.synapsesEntered, c.synapses);
    EXPECT_EQ(st.flags.biasesEntered, c.biases);
    EXPECT_EQ(st.clusters.shape[3], Shape::Circle);
    EXPECT_EQ(st.clusters.shape[4], Shape::Rectangle);
    EXPECT_EQ(st.clusters.circleRadius[3], Real6(0.1));
    EXPECT_EQ(st.clusters.rectHeight[4], Real6(0.3));
    EXPECT_EQ(st.clusters.classOf[1], 1);
    EXPECT_EQ(st.clusters.classOf[2], c.class2);
  }
}

TEST(VeltSetupFile, ShapeLineMustBeExactlyCirculo) {
  for (const char* shape : {"Circulo", "circulo ", "circle", "", "retangulo"}) {
    // The second geometry line has two numbers, so it can be read either way. Taken as a circle's,
    // 0.3 would become the radius and the 0.4 would be skipped as trailing text; the width of 0.3
    // proves the rectangle.
    const std::string text = std::string("1\r\nFALSE\r\nFALSE\r\nFALSE\r\n") + shape +
                             "\r\n0.1 0.2\r\n0.3 0.4\r\n1\r\n";
    State st;
    ASSERT_EQ(ParseSetupFile(text, st), SetupFileError::None) << shape;
    EXPECT_EQ(st.clusters.shape[3], Shape::Rectangle) << shape;
    EXPECT_EQ(st.clusters.rectWidth[3], Real6(0.3));
  }
}

// Probabilities are stored in the part of the file governed by the biases flag. With that flag
// FALSE the file holds none, so the flag is taken over while the values 12 and 88 remain those of
// the state before the load.
TEST(VeltSetupFile, ProbabilitiesTrueWithoutBiasesKeepsTheOldOnes) {
  State st;
  st.clusters.probability[3] = 12;
  st.clusters.probability[4] = 88;
  const std::string text =
      "2\r\nTRUE\r\nFALSE\r\nFALSE\r\ncirculo\r\nretangulo\r\n"
      "0.5 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n1\r\n2\r\n";
  ASSERT_EQ(ParseSetupFile(text, st), SetupFileError::None);
  EXPECT_TRUE(st.flags.probabilitiesEntered);
  EXPECT_EQ(st.clusters.probability[3], Real6(12));
  EXPECT_EQ(st.clusters.probability[4], Real6(88));
}

TEST(VeltSetupFile, OtherShapeFieldsAndInitialWeightsKept) {
  State st;
  st.clusters.rectX[3] = 0.9;      // slot 3 becomes a circle: its rectangle stays
  st.net.initialWx[2] = -3;        // synapses FALSE: kept
  st.net.initialW0[1] = 7;         // biases FALSE: kept
  ASSERT_EQ(ParseSetupFile(kPlainFile, st), SetupFileError::None);
  EXPECT_EQ(st.clusters.rectX[3], Real6(0.9));
  EXPECT_EQ(st.net.initialWx[2], Real6(-3));
  EXPECT_EQ(st.net.initialW0[1], Real6(7));
}

// What a save writes before any cluster was defined loads again: as no
// clusters defined and no count chosen, whatever was defined before.
TEST(VeltSetupFile, CountZeroLoadsAsNoClusters) {
  const std::string empty = FormatSetupFile(State());
  ASSERT_EQ(empty, "0\r\nFALSE\r\nFALSE\r\nFALSE\r\n");
  State st = FullSetup();
  st.flags.simulationHasRun = true;
  // The expectation starts as a copy of the old state and changes just the count and the flags.
  // The final comparison thus proves that geometry, weights, probabilities and classes survive a
  // file that does not mention them.
  State expected = st;
  ASSERT_EQ(ParseSetupFile(empty, st), SetupFileError::None);
  expected.clusters.count = 0;
  expected.flags = SetupFlags{};
  expected.flags.saved = true;
  EXPECT_TRUE(st == expected);  // the rest of the set-up kept
  EXPECT_EQ(FormatSetupFile(st), empty);

  // A file of count 0 with the blocks of the two hidden slots.
  const std::string withBlocks =
      "0\r\nTRUE\r\nTRUE\r\nTRUE\r\n0\r\n0\r\n 1.0E-01  2.0E-01\r\n 3.0E-01  4.0E-01\r\n 5.0E-01\r\n 6.0E-01\r\n";
  // Count 0 still leaves n + 2 = 2 slots in the blocks: two probabilities, two weight pairs, two
  // biases. There are no shape, geometry or class lines, and slot 2 ends up with Wy 0.4 and W0
  // 0.6.
  State other = FullSetup();
  ASSERT_EQ(ParseSetupFile(withBlocks, other), SetupFileError::None);
  EXPECT_FALSE(other.flags.clustersDefined);
  EXPECT_FALSE(other.flags.countChosen);
  EXPECT_TRUE(other.flags.synapsesEntered);
  EXPECT_EQ(other.net.initialWy[2], Real6(0.4));
  EXPECT_EQ(other.net.initialW0[2], Real6(0.6));
  // The target already equals what was saved, so the load must change nothing at all, flags
  // included.
  State again = other;
  ASSERT_EQ(ParseSetupFile(FormatSetupFile(other), again), SetupFileError::None);
  EXPECT_TRUE(again == other);
}

// A count chosen without clusters entered (classes never handed out, 0)
// is saved as it stands and loads again as such: the count chosen, the
// clusters not defined.
TEST(VeltSetupFile, CountWithoutClustersLoadsAsNoClusters) {
  State chosen;
  SetClusterCount(chosen, 3);
  chosen.flags.saved = true;
  const std::string text = FormatSetupFile(chosen);
  // The pattern asks for three whole lines of a bare 0, the classes. Geometry zeros cannot match,
  // being written with decimals and an exponent.
  EXPECT_NE(text.find("\r\n0\r\n0\r\n0\r\n"), std::string::npos) << text;
  // Begins with clustersDefined set, so the false below has to come from the load, which clears it
  // when a class is 0. Class 0 is thus accepted, unlike -1 or 6.
  State st = FullSetup();
  ASSERT_EQ(ParseSetupFile(text, st), SetupFileError::None);
  EXPECT_EQ(st.clusters.count, 3);
  EXPECT_FALSE(st.flags.clustersDefined);
  EXPECT_TRUE(st.flags.countChosen);
  EXPECT_EQ(st.clusters.classOf[3], 0);
  EXPECT_EQ(FormatSetupFile(st), text);
  // One class given and two not (the count raised afterwards): the same.
  State raised = TwoClusterSetup();
  SetClusterCount(raised, 4);
  State st2 = FullSetup();
  ASSERT_EQ(ParseSetupFile(FormatSetupFile(raised), st2), SetupFileError::None);
  EXPECT_FALSE(st2.flags.clustersDefined);
  EXPECT_EQ(st2.clusters.classOf[1], raised.clusters.classOf[1]);
  EXPECT_EQ(st2.clusters.classOf[4], 0);
}

TEST(VeltSetupFile, RefusedFilesChangeNothing) {
  const std::string head = "2\r\nFALSE\r\nFALSE\r\nFALSE\r\ncirculo\r\nretangulo\r\n";
  // Head and geometry together already load without class lines, so in the class cases it is the
  // class lines alone that decide.
  const std::string geometry = "0.5 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n";
  struct Case {
    const char* name;
    std::string text;
    // Truncated means the text ended before a required item; the other codes mean an item was
    // there but unusable. For classes the first line matters: text there selects the classes 1 to
    // n, but once a whole number has been read all n are required, so later text is BadClass and a
    // missing line Truncated.
    SetupFileError want;
  } cases[] = {
      {"empty", "", SetupFileError::Truncated},
      {"only blanks", " \r\n\r\n", SetupFileError::Truncated},
      {"count 6", "6\r\n", SetupFileError::BadCount},
      {"count -1", "-1\r\n", SetupFileError::BadCount},
      {"count text", "two\r\n", SetupFileError::BadCount},
      {"count real", "2.0\r\n", SetupFileError::BadCount},
      {"ends after count", "2\r\n", SetupFileError::Truncated},
      {"ends in flags", "2\r\nFALSE\r\nFALSE\r\n", SetupFileError::Truncated},
      {"ends in shapes", "2\r\nFALSE\r\nFALSE\r\nFALSE\r\ncirculo\r\n", SetupFileError::Truncated},
      {"ends in geometry", head + "0.5 -0.25\r\n0.1\r\n-0.5\r\n", SetupFileError::Truncated},
      {"text for a centre", head + "0.5 abc\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n1\r\n2\r\n",
       SetupFileError::BadNumber},
      {"comma decimal", head + "0,5 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n1\r\n2\r\n",
       SetupFileError::BadNumber},
      {"beyond a Real6", head + "1E+39 -0.25\r\n0.1\r\n-0.5 0.75\r\n0.2 0.3\r\n1\r\n2\r\n",
       SetupFileError::BadNumber},
      {"class -1", head + geometry + "-1\r\n2\r\n", SetupFileError::BadClass},
      {"class 6", head + geometry + "1\r\n6\r\n", SetupFileError::BadClass},
      {"later class text", head + geometry + "1\r\ntwo\r\n", SetupFileError::BadClass},
      {"class missing", head + geometry + "1\r\n", SetupFileError::Truncated},
      {"synapse block short",
       "1\r\nFALSE\r\nTRUE\r\nFALSE\r\ncirculo\r\n0 0\r\n0.1\r\n0.1 0.2\r\n0.3 0.4\r\n",
       SetupFileError::Truncated},
      {"bias block short",
       "1\r\nFALSE\r\nFALSE\r\nTRUE\r\ncirculo\r\n0 0\r\n0.1\r\n0\r\n0\r\n100\r\n0.1\r\n",
       SetupFileError::Truncated},
      {"probability not a number",
       "1\r\nFALSE\r\nFALSE\r\nTRUE\r\ncirculo\r\n0 0\r\n0.1\r\n0\r\nx\r\n100\r\n0.1\r\n0.1\r\n0.1\r\n",
       SetupFileError::BadNumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State st = FullSetup();
    // A successful load would clear this flag and set saved. Starting both the other way round
    // lets the snapshot reveal even a load that changed nothing but flags.
    st.flags.simulationHasRun = true;
    st.flags.saved = false;
    const std::string before = Snapshot(st);
    EXPECT_EQ(ParseSetupFile(c.text, st), c.want);
    EXPECT_EQ(Snapshot(st), before);
  }
}

TEST(VeltSetupFile, EveryCutOfAGoodFileIsRefusedOrComplete) {
  // A file cut after any line: only the cut after the weight blocks (no
  // class lines, classes 1 to n) and the whole file load.
  const std::string text = kFullFile;
  size_t pos = 0;
  int accepted = 0;
  // Each pass parses the text up to and including one more line end; stepping past the newline
  // also keeps find from returning the same one again. Of the 24 lines, the cuts after 22 (weights
  // complete) and 24 load, while 23 has one class of two.
  while ((pos = text.find('\n', pos)) != std::string::npos) {
    ++pos;
    State st;
    const SetupFileError e = ParseSetupFile(text.substr(0, pos), st);
    if (e == SetupFileError::None) {
      ++accepted;
    } else {
      EXPECT_EQ(e, SetupFileError::Truncated) << pos;
    }
  }
  EXPECT_EQ(accepted, 2);
}

TEST(VeltSetupFile, Names) {
  struct Case {
    // What the user types is a bare name, and the extension is always added. Path and drive
    // separators, wildcards, blanks, dots and control characters are refused rather than stripped;
    // letter case and bytes above 127 pass through unchanged.
    const char* typed;
    const char* want;  // nullptr: refused
  } cases[] = {
      {"teste", "teste.vlt"}, {"A1", "A1.vlt"},  {"", nullptr},     {"a?", nullptr},
      {"*", nullptr},         {"../x", nullptr}, {"a/b", nullptr},  {"c:x", nullptr},
      {"a\\b", nullptr}, {"x\ty", nullptr},
      // no DOS name once the extension is added
      {"a b", nullptr},       {"x.y", nullptr},  {".", nullptr},    {"0.", nullptr},
      {" ", nullptr},         {"a;b", nullptr},  {"TR\x89S", "TR\x89S.vlt"},
  };
  for (const Case& c : cases) {
    const auto name = SetupFileName(c.typed);
    if (c.want) {
      // ASSERT leaves the test here when there is no name, so the optional is not dereferenced
      // empty.
      ASSERT_TRUE(name.has_value()) << c.typed;
      EXPECT_EQ(*name, c.want);
    } else {
      EXPECT_FALSE(name.has_value()) << c.typed;
    }
  }
}

// Every code, None included, must give exactly 33 characters, with blanks as padding: the 22
// letters and spaces of the text below have 5 blanks before them and 6 after.
TEST(VeltSetupFile, MessagesFitTheBox) {
  for (SetupFileError e :
       {SetupFileError::None, SetupFileError::NotFound, SetupFileError::BadCount,
        SetupFileError::BadNumber, SetupFileError::BadClass, SetupFileError::Truncated,
        SetupFileError::WriteFailed, SetupFileError::BadName}) {
    EXPECT_EQ(SetupFileMessage(e).size(), 33u) << static_cast<int>(e);
  }
  EXPECT_EQ(SetupFileMessage(SetupFileError::NotFound), "     Arquivo nao encontrado      ");
}

// A fresh folder for each test; its files are named by their paths.
class VeltSetupFileDisk : public ::testing::Test {
 protected:
  // Must stay declared before dir_, because members are initialised in declaration order and dir_
  // takes its path from this one. The tests use full paths built on dir_, not the current folder.
  rn::testing::TempFolder folder_{rn::testing::TempFolder::Current::kKeep};
  const fs::path dir_ = folder_.path();
};

TEST_F(VeltSetupFileDisk, WriteThenReadMarksSavedOnlyOnSuccess) {
  State st = FullSetup();
  const fs::path path = dir_ / "teste.vlt";
  ASSERT_EQ(WriteSetupFile(st, path), SetupFileError::None);
  EXPECT_TRUE(st.flags.saved);
  // Compares the raw bytes on disk instead of loading them, so changed line ends would show. A
  // failed read becomes an empty string and fails the comparison.
  EXPECT_EQ(rn::ReadWholeFile(path, 1 << 20).value_or(""), kFullFile);

  State other;
  ASSERT_EQ(ReadSetupFile(other, path), SetupFileError::None);
  EXPECT_TRUE(other.flags.saved);
  EXPECT_EQ(FormatSetupFile(other), kFullFile);

  // A fresh state is needed, since the write above has already marked st as saved and would hide a
  // flag wrongly set on failure.
  State failed = FullSetup();
  EXPECT_EQ(WriteSetupFile(failed, dir_ / "missing" / "x.vlt"), SetupFileError::WriteFailed);
  EXPECT_FALSE(failed.flags.saved);

  State missing = FullSetup();
  const std::string before = Snapshot(missing);
  EXPECT_EQ(ReadSetupFile(missing, dir_ / "none.vlt"), SetupFileError::NotFound);
  EXPECT_EQ(ReadSetupFile(missing, dir_), SetupFileError::NotFound);  // a folder
  EXPECT_EQ(Snapshot(missing), before);

  // A bad file on disk: refused, the state as it was, not marked saved.
  ASSERT_TRUE(rn::WriteFileSafely(dir_ / "bad.vlt", "9\r\n"));
  EXPECT_EQ(ReadSetupFile(missing, dir_ / "bad.vlt"), SetupFileError::BadCount);
  EXPECT_EQ(Snapshot(missing), before);
}

}  // namespace
}  // namespace velt
