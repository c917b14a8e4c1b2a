// Reading a set-up file as a DOS program reads a text file: lines of any
// length, the file read only as far as the set-up needs, and no number
// taken from a part of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/hostile_files.h"
#include "tests/support/text_file_cases.h"
#include "velt/core/setup_file.h"

namespace velt {
namespace {

using rn::testing::CrLfLines;
using rn::testing::WriteText;

// The set-up that a file of the text loads, checked to be the one that the
// text held whole loads.
State ReadFromFile(const std::string& text) {
  return rn::testing::ReadAsTheWholeText<State>(
      text, SetupFileError::None,
      [](State& st, const std::filesystem::path& file) { return ReadSetupFile(st, file); },
      [](State& st, const std::string& whole) { return ParseSetupFile(whole, st); });
}

TEST(VeltSetupFileRead, ALongCountLineDoesNotCutTheRadius) {
  rn::testing::TempFolder folder;
  const std::string text = CrLfLines({"1" + std::string(11520, ' '), "FALSE", "FALSE", "FALSE",
                                      "circulo", " 0.5 0", " 0.25", "1"});
  ASSERT_EQ(text.size(), 11571u);
  EXPECT_EQ(ReadFromFile(text).clusters.circleRadius[3], Real6(0.25));
}

TEST(VeltSetupFileRead, LongLinesAnywhereBeforeTheLastNumber) {
  rn::testing::TempFolder folder;
  const std::string mib(size_t{1} << 20, ' ');
  const std::string junk(100000, 'x');
  // Two clusters, the biases block (probabilities and W0 of slots 1 to 4)
  // and the classes; the last number of each file is the second class, 2.
  auto file = [](const std::string& count, const std::string& biases, const std::string& shape2,
                 const std::string& centre1, const std::string& size2, const std::string& w0) {
    return CrLfLines({count, "FALSE", "FALSE", biases, "circulo", shape2, centre1, " 0.25",
                      "-0.5 0", size2, " 0", " 0", " 40", " 60", " 1", " 2", " 3", w0, "1", "2"});
  };
  struct Case {
    const char* what;
    std::string text;
    Shape shape;  // of the second cluster
  };
  const Case cases[] = {
      {"count line", file("2" + mib, "TRUE", "retangulo", " 0.5 0", " 0.2 0.1", " 4"),
       Shape::Rectangle},
      {"flag line", file("2", "TRUE" + junk, "retangulo", " 0.5 0", " 0.2 0.1", " 4"),
       Shape::Rectangle},
      {"shape line", file("2", "TRUE", "circulo" + mib, " 0.5 0", " 0.2 0.1", " 4"),
       Shape::Rectangle},  // not exactly "circulo"
      {"after a number", file("2", "TRUE", "circulo", " 0.5 0 " + junk, " 0.2" + mib + junk, " 4"),
       Shape::Circle},
      {"before the classes", file("2", "TRUE", "circulo", " 0.5 0", " 0.2", " 4" + mib + junk),
       Shape::Circle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.text.size(), 100000u);
    const State st = ReadFromFile(c.text);
    EXPECT_EQ(st.clusters.count, 2);
    EXPECT_EQ(st.clusters.circleRadius[3], Real6(0.25));
    EXPECT_EQ(st.clusters.shape[4], c.shape);
    EXPECT_TRUE(st.flags.biasesEntered);
    EXPECT_EQ(st.clusters.probability[4], Real6(60));
    EXPECT_EQ(st.net.initialW0[4], Real6(4));
    EXPECT_EQ(st.clusters.classOf[1], 1);
    EXPECT_EQ(st.clusters.classOf[2], 2);
  }
}

TEST(VeltSetupFileRead, AFileNotCompleteWithinTheLimitIsRefused) {
  rn::testing::TempFolder folder;
  // Two rectangles, as a state that a refused read must leave alone.
  State before;
  ASSERT_EQ(ParseSetupFile(CrLfLines({"2", "FALSE", "FALSE", "FALSE", "retangulo", "retangulo",
                                      " 0.1 0.1", " 0.1 0.1", "-0.1 0.1", " 0.1 0.1", "1", "2"}),
                           before),
            SetupFileError::None);
  before.flags.saved = false;
  // One circle and its class, the last number.
  const std::string body =
      CrLfLines({"1", "FALSE", "FALSE", "FALSE", "circulo", " 0.5 0", " 0.25"}) + "1";
  rn::testing::CheckLimitCases(
      body, before, SetupFileError::None, SetupFileError::Truncated,
      [](State& st, const std::filesystem::path& file, size_t limit) {
        return limit ? ReadSetupFile(st, file, limit) : ReadSetupFile(st, file);
      },
      [](const State& st) {
        EXPECT_EQ(st.clusters.count, 1);
        EXPECT_EQ(st.clusters.circleRadius[3], Real6(0.25));
        EXPECT_TRUE(st.flags.saved);
      });
}

TEST(VeltSetupFileRead, AFileEndingAfterTheBlocksIsReadToItsEnd) {
  rn::testing::TempFolder folder;
  // Without class lines the reader looks for a class up to the end: a file
  // that ends at the limit is read (the classes 1 to n), blanks that run on
  // past it are not.
  const std::string body =
      CrLfLines({"1", "FALSE", "FALSE", "FALSE", "circulo", " 0.5 0", " 0.25"});
  WriteText("fim.vlt", body);
  State st;
  ASSERT_EQ(ReadSetupFile(st, "fim.vlt", body.size()), SetupFileError::None);
  EXPECT_EQ(st.clusters.classOf[1], 1);
  WriteText("fim.vlt", body + "    ");
  State refused;
  EXPECT_EQ(ReadSetupFile(refused, "fim.vlt", body.size() + 2), SetupFileError::Truncated);
  EXPECT_EQ(refused, State());
}

}  // namespace
}  // namespace velt
