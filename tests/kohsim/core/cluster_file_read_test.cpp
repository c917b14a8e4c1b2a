// Reading a cluster file as a DOS program reads a text file: lines of any
// length, the file read only as far as the clusters need, and no number
// taken from a part of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kohsim/core/cluster_file.h"
#include "tests/support/text_file_cases.h"

namespace kohsim {
namespace {

using rn::testing::CrLfLines;

// The clusters that a file of the text loads, checked to be those that the
// text held whole loads.
State ReadFromFile(const std::string& text) {
  return rn::testing::ReadAsTheWholeText<State>(
      text, ClusterFileError::None,
      [](State& st, const std::filesystem::path& file) { return ReadClusterFile(st, file); },
      LoadClusterText);
}

TEST(KohsimClusterFileRead, ALongCountLineDoesNotCutTheRadius) {
  rn::testing::TempFolder folder;
  const std::string text =
      CrLfLines({"1" + std::string(7680, ' '), "FALSE", "circle", " 0.5 0", " 0.25"});
  ASSERT_EQ(text.size(), 7713u);
  EXPECT_EQ(ReadFromFile(text).clusters.circleRadius[1], Real6(0.25));
}

TEST(KohsimClusterFileRead, LongLinesAnywhereBeforeTheLastNumber) {
  rn::testing::TempFolder folder;
  const std::string mib(size_t{1} << 20, ' ');
  const std::string junk(100000, 'x');
  struct Case {
    const char* what;
    std::string text;
    ClusterKind kind;  // of the second cluster
  };
  // Two clusters with their percentages; the last number of each file is
  // the second percentage, 70.
  const Case cases[] = {
      {"count line", CrLfLines({"2" + mib, "TRUE", "circle", "rectangle", " 0.5 0", " 0.25",
                                "-0.5 0", " 0.2 0.1", " 30", " 70"}),
       ClusterKind::Rectangle},
      {"flag line", CrLfLines({"2", "TRUE" + junk, "circle", "rectangle", " 0.5 0", " 0.25",
                               "-0.5 0", " 0.2 0.1", " 30", " 70"}),
       ClusterKind::Rectangle},
      {"kind line", CrLfLines({"2", "TRUE", "circle", "circle" + mib, " 0.5 0", " 0.25", "-0.5 0",
                               " 0.2 0.1", " 30", " 70"}),
       ClusterKind::Rectangle},  // not exactly "circle"
      {"after a number", CrLfLines({"2", "TRUE", "circle", "circle", " 0.5 0 " + junk, " 0.25",
                                    "-0.5 0", " 0.2" + mib + junk, " 30", " 70"}),
       ClusterKind::Circle},
      {"blank lines",
       CrLfLines({"2", "TRUE", "circle", "circle", " 0.5 0", " 0.25", "-0.5 0", " 0.2",
                  " 30" + CrLfLines({"", ""}) + mib + CrLfLines({"", "", ""}), " 70"}),
       ClusterKind::Circle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.text.size(), 100000u);
    const ClusterTable t = ReadFromFile(c.text).clusters;
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.circleRadius[1], Real6(0.25));
    EXPECT_EQ(t.kind[2], c.kind);
    EXPECT_EQ(t.probability[1], Real6(30));
    EXPECT_EQ(t.probability[2], Real6(70));
  }
}

TEST(KohsimClusterFileRead, AFileNotCompleteWithinTheLimitIsRefused) {
  rn::testing::TempFolder folder;
  // Two rectangles, as a state that a refused read must leave alone.
  State before;
  ASSERT_EQ(LoadClusterText(before, CrLfLines({"2", "TRUE", "rectangle", "rectangle", " 0.1 0.1",
                                               " 0.1 0.1", "-0.1 0.1", " 0.1 0.1", " 40", " 60"})),
            ClusterFileError::None);
  before.dataFileUsed = false;
  // One circle, its radius the last number.
  const std::string body = CrLfLines({"1", "FALSE", "circle", " 0.5 0"}) + " 0.25";
  rn::testing::CheckLimitCases(
      body, before, ClusterFileError::None, ClusterFileError::Truncated,
      [](State& st, const std::filesystem::path& file, size_t limit) {
        return limit ? ReadClusterFile(st, file, limit) : ReadClusterFile(st, file);
      },
      [](const State& st) {
        EXPECT_EQ(st.clusters.count, 1);
        EXPECT_EQ(st.clusters.circleRadius[1], Real6(0.25));
        EXPECT_TRUE(st.dataFileUsed);
      });
}

}  // namespace
}  // namespace kohsim
