/*
 * Checks how data-set text becomes samples and how a test file's name is derived from a training
 * file's. Tables of literal text go through ParseDataSetText, which needs no disk; the cases that
 * need a real path go through ReadDataSetFile. Both return a DataSetReadResult, whose status,
 * Message, Line and Samples are checked together, since a failed read must also leave Samples
 * empty. PairsOf turns the samples into plain pairs for comparison.
 */
#include "workbench/core/data_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace sorvani {
namespace {

namespace fs = std::filesystem;
using Status = DataSetReadResult::Status;
using Pairs = std::vector<std::pair<double, double>>;
using rn::testing::TempFolder;
using rn::testing::WriteText;

// Standard pairs already have ==, so a whole result is compared at once, in order and without
// tolerance.
Pairs PairsOf(const DataSetReadResult& r) {
  Pairs out;
  for (const TSample& s : r.Samples) out.emplace_back(s.X, s.Y);
  return out;
}

struct ReadCase {
  const char* what;
  std::string text;
  Pairs pairs;
};

// A pair is not tied to one line, but what follows its y on that line is dropped. In "1\n2 3\n4
// 5\n" x is 1, y is the 2 from the next line, the 3 is skipped, and the next pair is (4, 5).
TEST(DataSetFile, ReadsPairsAsTheFileFormatSays) {
  // 72 characters in all, so a reader that cut numbers at 64 would take the rest as a second
  // number.
  const std::string longNumber = "0." + std::string(70, '1');
  // Literals are split after \x1A and \x01 because a hex escape takes in any hex digits that
  // follow it, such as "abc" or "4".
  const ReadCase cases[] = {
      {"two lines", "0.5 0.25\n-1 1\n", {{0.5, 0.25}, {-1, 1}}},
      {"no line end at the end", "0.5 0.25\n-1 1", {{0.5, 0.25}, {-1, 1}}},
      {"empty file", "", {}},
      {"only blank lines", "\n\n  \t\r\n", {}},
      {"CRLF and tabs", "0.5\t0.25\r\n-1\t1\r\n", {{0.5, 0.25}, {-1, 1}}},
      {"number forms", ".5 1.\n1e-3 +2\n-2.5E-3 12\n", {{0.5, 1}, {0.001, 2}, {-0.0025, 12}}},
      {"third number ignored", "1 2 3\n4 5 junk\n", {{1, 2}, {4, 5}}},
      {"one number takes y from the next line", "1\n2 3\n4 5\n", {{1, 2}, {4, 5}}},
      {"blank lines between pairs", "1 2\n\n\n   \n3 4\n", {{1, 2}, {3, 4}}},
      {"a y that is not there is 0", "1 2\n3", {{1, 2}, {3, 0}}},
      {"code 26 ends the file", "0.5 0.25\n-1 1\x1A", {{0.5, 0.25}, {-1, 1}}},
      {"text after code 26 is not read", "0.5 0.25\n\x1A" "abc 1\n", {{0.5, 0.25}}},
      // Separators after the last pair give no phantom (0, 0) pair.
      {"empty last line", "0.5 0.25\n-1 1\n\n", {{0.5, 0.25}, {-1, 1}}},
      {"trailing blanks", "0.5 0.25\n-1 1\n   ", {{0.5, 0.25}, {-1, 1}}},
      {"trailing blanks on the last line", "0.5 0.25\n-1 1   ", {{0.5, 0.25}, {-1, 1}}},
      // A carriage return alone ends a line.
      {"CR line ends", "1 2\r3 4\r", {{1, 2}, {3, 4}}},
      {"CR line end skips the rest", "1 2 9\r3 4 9\r", {{1, 2}, {3, 4}}},
      // A number longer than 64 characters is read whole.
      {"long number", longNumber + " 2\n", {{0.11111111111111111, 2}}},
      {"other control characters separate", "1\v2\f\n3\x01" "4\n", {{1, 2}, {3, 4}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DataSetReadResult r = ParseDataSetText(c.text);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(PairsOf(r), c.pairs);
    EXPECT_EQ(r.Message, "");
  }
}

struct BadCase {
  const char* what;
  std::string text;
  int line;
};

TEST(DataSetFile, MalformedNumberCommitsNothingAndNamesTheLine) {
  const BadCase cases[] = {
      {"comma as separator", "1,5 2\n", 1},
      {"comma on line 2", "0.5 0.25\n1,5 2\n", 2},
      {"bad y after blank lines", "1 2\n\n\n3 x\n", 4},
      {"y from the next line", "1 2\n3\nfoo 4\n", 3},
      {"CR alone counts as a line end", "1 2\r3 abc\r", 2},
      {"CRLF counts once", "1 2\r\n3 4\r\nq 1\r\n", 3},
      {"too large for a double", "1e400 1\n", 1},
      {"lone point", ". 1\n", 1},
      {"hex", "$10 1\n", 1},
      {"point and comma", "0.5.1 2\n", 1},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DataSetReadResult r = ParseDataSetText(c.text);
    EXPECT_EQ(r.status, Status::BadNumber);
    EXPECT_TRUE(r.Samples.empty());
    EXPECT_EQ(r.Line, c.line);
    EXPECT_EQ(r.Message, "Invalid numeric input (line " + std::to_string(c.line) + ")");
  }
}

TEST(DataSetFile, ReadsAFileFromDisk) {
  TempFolder dir(TempFolder::Current::kKeep);
  const fs::path p = WriteText(dir.path() / "dados.trn", "0.5 0.25\r\n-1 1\r\n\r\n");
  const DataSetReadResult r = ReadDataSetFile(p);
  EXPECT_EQ(r.status, Status::Ok);
  EXPECT_EQ(PairsOf(r), (Pairs{{0.5, 0.25}, {-1, 1}}));

  const DataSetReadResult bad =
      ReadDataSetFile(WriteText(dir.path() / "bad.trn", "1 2\n3 4\n1,5 2\n"));
  EXPECT_EQ(bad.status, Status::BadNumber);
  EXPECT_EQ(bad.Line, 3);
  EXPECT_TRUE(bad.Samples.empty());
}

TEST(DataSetFile, BigFileIsReadWhole) {
  TempFolder dir(TempFolder::Current::kKeep);
  std::string text;
  // About 1.28 million characters, so a reader working in blocks must join numbers that cross a
  // block edge.
  for (int i = 0; i < 100000; ++i) text += std::to_string(i) + " " + std::to_string(-i) + "\n";
  const DataSetReadResult r = ReadDataSetFile(WriteText(dir.path() / "big.trn", text));
  // Must stop here on failure: back() on an empty vector is undefined.
  ASSERT_EQ(r.status, Status::Ok);
  ASSERT_EQ(r.Samples.size(), 100000u);
  EXPECT_EQ(r.Samples.back().X, 99999.0);
  EXPECT_EQ(r.Samples.back().Y, -99999.0);
}

TEST(DataSetFile, MissingFileOrFolderIsIgnoredSilently) {
  TempFolder dir(TempFolder::Current::kKeep);
  // The second path is the folder itself, which exists but counts as Missing.
  for (const fs::path& p : {dir.path() / "nothing.trn", dir.path()}) {
    const DataSetReadResult r = ReadDataSetFile(p);
    EXPECT_EQ(r.status, Status::Missing);
    EXPECT_EQ(r.Message, "");
    EXPECT_TRUE(r.Samples.empty());
  }
}

TEST(DataSetFile, UnreadableFileReportsAccessDenied) {
  // Permission bits do not stop root, so the read would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFolder dir(TempFolder::Current::kKeep);
  const fs::path p = WriteText(dir.path() / "locked.trn", "1 2\n");
  fs::permissions(p, fs::perms::none);
  const DataSetReadResult r = ReadDataSetFile(p);
  EXPECT_EQ(r.status, Status::OpenFailed);
  EXPECT_EQ(r.Message, "File access denied");
  EXPECT_TRUE(r.Samples.empty());
}

TEST(DataSetFile, ReadErrorIsReportedAndCommitsNothing) {
  // A file that opens but cannot be read (reading this one fails at offset
  // 0, for root as well).
  const fs::path p = "/proc/self/mem";
  if (!fs::exists(p)) GTEST_SKIP() << "no " << p;
  const DataSetReadResult r = ReadDataSetFile(p);
  EXPECT_EQ(r.status, Status::OpenFailed);
  // The status is the same as for a locked file; only the message tells them apart.
  EXPECT_EQ(r.Message, "Disk read error");
  EXPECT_TRUE(r.Samples.empty());
}

// If the reader did start on the device, this test would hang rather than fail.
TEST(DataSetFile, DeviceIsNotRead) {
  // Reading /dev/zero would never end.
  const fs::path p = "/dev/zero";
  if (!fs::exists(p)) GTEST_SKIP() << "no " << p;
  const DataSetReadResult r = ReadDataSetFile(p);
  EXPECT_EQ(r.status, Status::OpenFailed);
  EXPECT_EQ(r.Message, "File access denied");
}

// The cut ignores the dot: "a.data" keeps "a.d" and becomes "a.dtst". Names of three characters or
// fewer become just "tst". In UTF-8 "ã" takes two bytes, so cutting three bytes from "dados.trã"
// would give "dados.ttst".
TEST(AutoTestFileName, ReplacesTheLastThreeCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"dados.trn", "dados.tst"},
      {"dados.txt", "dados.tst"},
      {"a.data", "a.dtst"},
      {"/home/aluno/seno.trn", "/home/aluno/seno.tst"},
      {"SENO.TRN", "SENO.tst"},
      {"abc", "tst"},
      {"ab", "tst"},
      {"", "tst"},
      {"dados.trã", "dados.tst"},      // characters, not bytes
      {"função.trn", "função.tst"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(AutoTestFileName(in), out) << in;
}

}  // namespace
}  // namespace sorvani
