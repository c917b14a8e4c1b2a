// What the cluster-file reader and writer do with files that are not what
// they seem: a pipe, a huge file, a link out of the folder, a file that may
// not be written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/safe_file.h"
#include "kohsim/core/cluster_file.h"
#include "tests/support/hostile_files.h"

namespace kohsim {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rn::testing::ReadText;
using rn::testing::WriteText;

const char kOneCircle[] =
    "1\r\nFALSE\r\ncircle\r\n 5.0000000000E-01  0.0000000000E+00\r\n 2.5000000000E-01\r\n";

// Two rectangles, as a state that a refused load must leave alone.
State Defined() {
  State st;
  st.clusters.count = 2;
  st.clusters.kind[1] = ClusterKind::Rectangle;
  st.clusters.kind[2] = ClusterKind::Rectangle;
  st.clusters.rectWidth[1] = Real6(0.1);
  st.clusters.probability[1] = Real6(50);
  st.clusters.probability[2] = Real6(50);
  st.clustersDefined = true;
  st.probabilitiesDefined = true;
  return st;
}

void ExpectUnchanged(const State& st) {
  EXPECT_EQ(FormatClusterFile(st), FormatClusterFile(Defined()));
  EXPECT_FALSE(st.dataFileUsed);
}

TEST(KohsimClusterFileAccess, APipeIsNotWaitedFor) {
  rn::testing::TempFolder folder;
  ASSERT_TRUE(rn::testing::MakeFifo("x.koh"));
  const std::optional<bool> refused = rn::testing::EndsWithin(5s, [] {
    State st = Defined();
    return ReadClusterFile(st, "x.koh") == ClusterFileError::NotFound &&
           FormatClusterFile(st) == FormatClusterFile(Defined());
  });
  ASSERT_TRUE(refused.has_value()) << "the load waited for a writer";
  EXPECT_TRUE(*refused);
}

TEST(KohsimClusterFileAccess, AHugeFileIsAnsweredAtOnce) {
  rn::testing::TempFolder folder;
  if (!rn::testing::MakeSparseFile("huge.koh", rn::testing::kHugeFileSize)) GTEST_SKIP() << "no sparse files";
  State st = Defined();
  ClusterFileError e = ClusterFileError::None;
  EXPECT_LT(rn::testing::MillisecondsOf([&] { e = ReadClusterFile(st, "huge.koh"); }), 500.0);
  EXPECT_NE(e, ClusterFileError::None);
  ExpectUnchanged(st);
}

TEST(KohsimClusterFileAccess, WhatFollowsTheLongestFileIsNotRead) {
  rn::testing::TempFolder folder;
  // Seven rectangles with percentages in lines of 255 characters each (a
  // kind line other than "circle" is a rectangle's): the reader reads no
  // further than its last number; anything may follow it.
  auto line = [](const std::string& s) { return s + std::string(255 - s.size(), ' ') + "\r\n"; };
  std::string text = line("7") + line("TRUE");
  for (int k = 0; k < 7; ++k) text += line("rectangle");
  for (int k = 0; k < 7; ++k) {
    text += line(" 1.0000000000E-01  1.0000000000E-01") + line(" 1.0000000000E-01  1.0000000000E-01");
  }
  for (const char* p : {"10", "10", "10", "10", "20", "20", "20"}) text += line(std::string(" ") + p);
  ASSERT_EQ(text.size(), 30u * 257u);
  WriteText("longo.koh", text + std::string(100000, 'x'));
  State st;
  ASSERT_EQ(ReadClusterFile(st, "longo.koh"), ClusterFileError::None);
  EXPECT_EQ(st.clusters.count, 7);
  EXPECT_EQ(st.clusters.kind[7], ClusterKind::Rectangle);
  EXPECT_EQ(st.clusters.probability[7], Real6(20));
}

TEST(KohsimClusterFileAccess, ALinkOutOfTheFolderIsNeitherReadNorWritten) {
  rn::testing::TempFolder folder;
  WriteText(folder.Elsewhere() / "fora.koh", kOneCircle);
  fs::create_symlink("../elsewhere/fora.koh", "fora.koh");
  State st = Defined();
  EXPECT_EQ(ReadClusterFile(st, "fora.koh"), ClusterFileError::NotFound);
  ExpectUnchanged(st);
  EXPECT_EQ(WriteClusterFile(st, "fora.koh"), ClusterFileError::WriteFailed);
  EXPECT_FALSE(st.dataFileUsed);
  EXPECT_EQ(ReadText(folder.Elsewhere() / "fora.koh"), kOneCircle);
  EXPECT_TRUE(fs::is_symlink("fora.koh"));
  // A link to a file of the folder is followed.
  WriteText("dentro.koh", kOneCircle);
  fs::create_symlink("dentro.koh", "atalho.koh");
  ASSERT_EQ(ReadClusterFile(st, "atalho.koh"), ClusterFileError::None);
  EXPECT_EQ(st.clusters.circleRadius[1], Real6(0.25));
}

TEST(KohsimClusterFileAccess, AWriteProtectedFileStaysAsItWas) {
  rn::testing::TempFolder folder;
  WriteText("prot.koh", kOneCircle);
  fs::permissions("prot.koh", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  State st = Defined();
  EXPECT_EQ(WriteClusterFile(st, "prot.koh"), ClusterFileError::WriteFailed);
  EXPECT_FALSE(st.dataFileUsed);
  EXPECT_EQ(ReadText("prot.koh"), kOneCircle);
}

}  // namespace
}  // namespace kohsim
