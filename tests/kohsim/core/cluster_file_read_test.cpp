// Reading a cluster file as a DOS program reads a text file: lines of any
// length, the file read only as far as the clusters need, and no number
// taken from a part of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>

#include "common/text_reader.h"
#include "kohsim/core/cluster_file.h"
#include "tests/support/hostile_files.h"

namespace kohsim {
namespace {

using rn::testing::WriteText;

// Lines ending in CR LF, the last one too.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// Two rectangles, as a state that a refused read must leave alone.
State Defined() {
  State st;
  EXPECT_EQ(LoadClusterText(st, Lines({"2", "TRUE", "rectangle", "rectangle", " 0.1 0.1", " 0.1 0.1",
                                       "-0.1 0.1", " 0.1 0.1", " 40", " 60"})),
            ClusterFileError::None);
  st.dataFileUsed = false;
  return st;
}

TEST(KohsimClusterFileRead, ALongCountLineDoesNotCutTheRadius) {
  rn::testing::ScratchFolder folder;
  const std::string text = Lines({"1" + Blanks(7680), "FALSE", "circle", " 0.5 0", " 0.25"});
  ASSERT_EQ(text.size(), 7713u);
  WriteText("longa.koh", text);
  State st;
  ASSERT_EQ(ReadClusterFile(st, "longa.koh"), ClusterFileError::None);
  EXPECT_EQ(st.clusters.circleRadius[1], Real6(0.25));
}

TEST(KohsimClusterFileRead, LongLinesAnywhereBeforeTheLastNumber) {
  rn::testing::ScratchFolder folder;
  const std::string mib = Blanks(size_t{1} << 20);
  const std::string junk(100000, 'x');
  struct Case {
    const char* what;
    std::string text;
    ClusterKind kind;  // of the second cluster
  };
  // Two clusters with their percentages; the last number of each file is
  // the second percentage, 70.
  const Case cases[] = {
      {"count line", Lines({"2" + mib, "TRUE", "circle", "rectangle", " 0.5 0", " 0.25", "-0.5 0",
                            " 0.2 0.1", " 30", " 70"}),
       ClusterKind::Rectangle},
      {"flag line", Lines({"2", "TRUE" + junk, "circle", "rectangle", " 0.5 0", " 0.25", "-0.5 0",
                           " 0.2 0.1", " 30", " 70"}),
       ClusterKind::Rectangle},
      {"kind line", Lines({"2", "TRUE", "circle", "circle" + mib, " 0.5 0", " 0.25", "-0.5 0",
                           " 0.2 0.1", " 30", " 70"}),
       ClusterKind::Rectangle},  // not exactly "circle"
      {"after a number", Lines({"2", "TRUE", "circle", "circle", " 0.5 0 " + junk, " 0.25", "-0.5 0",
                                " 0.2" + mib + junk, " 30", " 70"}),
       ClusterKind::Circle},
      {"blank lines", Lines({"2", "TRUE", "circle", "circle", " 0.5 0", " 0.25", "-0.5 0", " 0.2",
                             " 30" + Lines({"", ""}) + mib + Lines({"", "", ""}), " 70"}),
       ClusterKind::Circle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.text.size(), 100000u);
    WriteText("longa.koh", c.text);
    State st;
    ASSERT_EQ(ReadClusterFile(st, "longa.koh"), ClusterFileError::None);
    EXPECT_EQ(st.clusters.count, 2);
    EXPECT_EQ(st.clusters.circleRadius[1], Real6(0.25));
    EXPECT_EQ(st.clusters.kind[2], c.kind);
    EXPECT_EQ(st.clusters.probability[1], Real6(30));
    EXPECT_EQ(st.clusters.probability[2], Real6(70));
    // Read whole, the same text gives the same clusters.
    EXPECT_EQ(ParseClusterFile(c.text, ClusterTable{}).table, st.clusters);
  }
}

TEST(KohsimClusterFileRead, AFileNotCompleteWithinTheLimitIsRefused) {
  rn::testing::ScratchFolder folder;
  const std::string head = Lines({"1", "FALSE", "circle", " 0.5 0"});
  const std::string body = head + " 0.25";  // no line end after the radius
  const size_t at = body.size();
  struct Case {
    const char* what;
    std::string text;
    size_t limit;
    bool read;
  };
  const Case cases[] = {
      {"the file ends at the limit", body, at, true},
      {"the limit one byte short", body, at - 1, false},
      {"the end of the radius beyond the limit", body + "\r\n", at, false},
      {"what follows the radius is not read", body + "\r\n" + std::string(100000, 'x'), at + 1, true},
      {"one blank more pushes the radius across", " " + body, at, false},
      {"blanks up to the limit", Blanks(at + 1), at, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText("corte.koh", c.text);
    State st = Defined();
    const ClusterFileError e = ReadClusterFile(st, "corte.koh", c.limit);
    if (c.read) {
      ASSERT_EQ(e, ClusterFileError::None);
      EXPECT_EQ(st.clusters.circleRadius[1], Real6(0.25));
      EXPECT_TRUE(st.dataFileUsed);
    } else {
      EXPECT_EQ(e, ClusterFileError::Truncated);
      EXPECT_EQ(st, Defined());
    }
  }
}

TEST(KohsimClusterFileRead, TheLimitOfAFileIs16MiB) {
  rn::testing::ScratchFolder folder;
  ASSERT_EQ(rn::kTextFileLimit, size_t{16} << 20);
  const std::string text = Lines({"1", "FALSE", "circle", " 0.5 0", " 0.25"});
  // NUL bytes are blanks to the reader: the count comes after them.
  struct Case {
    size_t zeros;
    bool read;
  };
  const Case cases[] = {{rn::kTextFileLimit - text.size(), true}, {rn::kTextFileLimit - 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zeros);
    if (!rn::testing::MakeSparseFile("zeros.koh", static_cast<int64_t>(c.zeros))) {
      GTEST_SKIP() << "no sparse files";
    }
    std::ofstream("zeros.koh", std::ios::binary | std::ios::app) << text;
    State st = Defined();
    const ClusterFileError e = ReadClusterFile(st, "zeros.koh");
    if (c.read) {
      ASSERT_EQ(e, ClusterFileError::None);
      EXPECT_EQ(st.clusters.circleRadius[1], Real6(0.25));
    } else {
      EXPECT_EQ(e, ClusterFileError::Truncated);
      EXPECT_EQ(st, Defined());
    }
  }
}

}  // namespace
}  // namespace kohsim
