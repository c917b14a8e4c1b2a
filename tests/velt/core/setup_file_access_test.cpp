// What the set-up file reader and writer do with files that are not what
// they seem: a pipe, a huge file, a link out of the folder, a file that may
// not be written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/safe_file.h"
#include "tests/support/hostile_files.h"
#include "velt/core/setup_file.h"

namespace velt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rn::testing::ReadText;
using rn::testing::WriteText;

// A complete set-up that loads on its own: one circle, no weight blocks, class 1. In the tests
// below a refusal therefore comes from how the file is reached, not from its text.
const char kOneCircle[] =
    "1\r\nFALSE\r\nFALSE\r\nFALSE\r\ncirculo\r\n 5.0000000000E-01  0.0000000000E+00\r\n"
    " 2.5000000000E-01\r\n1\r\n";

// Two rectangles, so that a stray load of kOneCircle would change the formatted text. A successful
// parse sets saved, and it is cleared here so that a later true can only come from the call under
// test.
State Defined() {
  State st;
  EXPECT_EQ(ParseSetupFile(
                "2\r\nFALSE\r\nFALSE\r\nFALSE\r\nretangulo\r\nretangulo\r\n"
                " 1.0000000000E-01  1.0000000000E-01\r\n 1.0000000000E-01  1.0000000000E-01\r\n"
                "-1.0000000000E-01  1.0000000000E-01\r\n 1.0000000000E-01  1.0000000000E-01\r\n1\r\n2\r\n",
                st),
            SetupFileError::None);
  st.flags.saved = false;
  return st;
}

TEST(VeltSetupFileAccess, APipeIsNotWaitedFor) {
  rn::testing::TempFolder folder;
  ASSERT_TRUE(rn::testing::MakeFifo("x.vlt"));
  // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
  // does here. The result stays empty when the time runs out, which keeps a hang apart from a
  // wrong answer. The lambda builds its own state and folds its checks into one bool.
  const std::optional<bool> refused = rn::testing::EndsWithin(5s, [] {
    State st = Defined();
    return ReadSetupFile(st, "x.vlt") == SetupFileError::NotFound &&
           FormatSetupFile(st) == FormatSetupFile(Defined()) && !st.flags.saved;
  });
  ASSERT_TRUE(refused.has_value()) << "the load waited for a writer";
  EXPECT_TRUE(*refused);
}

TEST(VeltSetupFileAccess, AHugeFileIsAnsweredAtOnce) {
  rn::testing::TempFolder folder;
  if (!rn::testing::MakeSparseFile("huge.vlt", rn::testing::kHugeFileSize)) GTEST_SKIP() << "no sparse files";
  State st = Defined();
  SetupFileError e = SetupFileError::None;
  // Which error comes back is left open. What counts is the time, an error of some kind and an
  // unchanged state.
  EXPECT_LT(rn::testing::MillisecondsOf([&] { e = ReadSetupFile(st, "huge.vlt"); }), 500.0);
  EXPECT_NE(e, SetupFileError::None);
  EXPECT_EQ(FormatSetupFile(st), FormatSetupFile(Defined()));
  EXPECT_FALSE(st.flags.saved);
}

TEST(VeltSetupFileAccess, WhatFollowsTheLongestFileIsNotRead) {
  rn::testing::TempFolder folder;
  // Five rectangles with every block, in lines of 255 characters each (a
  // shape line other than "circulo" is a rectangle's): the reader reads no
  // further than its last number; anything may follow it.
  auto line = [](const std::string& s) { return s + std::string(255 - s.size(), ' ') + "\r\n"; };
  // With n = 5 and every block present there are 4 + 5 + 10 + 3 * 7 + 5 = 45 lines: count and
  // flags, shapes, geometry, three blocks over slots 1 to 7, classes. Each takes 255 + 2 bytes,
  // 11565 in all.
  std::string text = line("5") + line("TRUE") + line("TRUE") + line("TRUE");
  for (int k = 0; k < 5; ++k) text += line("retangulo");
  for (int k = 0; k < 5; ++k) {
    text += line(" 1.0000000000E-01  1.0000000000E-01") + line(" 1.0000000000E-01  1.0000000000E-01");
  }
  for (const char* p : {"0", "0", "20", "20", "20", "20", "20"}) text += line(std::string(" ") + p);
  for (int i = 0; i < 7; ++i) text += line(" 2.5000000000E-01 -2.5000000000E-01");
  for (int i = 0; i < 7; ++i) text += line(" 5.0000000000E-01");
  for (const char* c : {"1", "2", "3", "4", "5"}) text += line(c);
  ASSERT_EQ(text.size(), 45u * 257u);
  WriteText("longo.vlt", text + std::string(100000, 'x'));
  State st;
  ASSERT_EQ(ReadSetupFile(st, "longo.vlt"), SetupFileError::None);
  EXPECT_EQ(st.clusters.count, 5);
  EXPECT_EQ(st.clusters.classOf[5], 5);
  EXPECT_EQ(st.net.initialW0[7], Real6(0.5));
}

TEST(VeltSetupFileAccess, ALinkOutOfTheFolderIsNeitherReadNorWritten) {
  rn::testing::TempFolder folder;
  WriteText(folder.Elsewhere() / "fora.vlt", kOneCircle);
  fs::create_symlink("../elsewhere/fora.vlt", "fora.vlt");
  State st = Defined();
  EXPECT_EQ(ReadSetupFile(st, "fora.vlt"), SetupFileError::NotFound);
  EXPECT_EQ(FormatSetupFile(st), FormatSetupFile(Defined()));
  // A write that followed the link would alter the file outside, and one that put a new file in
  // its place would leave no link. The two checks at the end tell these apart.
  EXPECT_EQ(WriteSetupFile(st, "fora.vlt"), SetupFileError::WriteFailed);
  EXPECT_FALSE(st.flags.saved);
  EXPECT_EQ(ReadText(folder.Elsewhere() / "fora.vlt"), kOneCircle);
  EXPECT_TRUE(fs::is_symlink("fora.vlt"));
}

TEST(VeltSetupFileAccess, AWriteProtectedFileStaysAsItWas) {
  rn::testing::TempFolder folder;
  WriteText("prot.vlt", kOneCircle);
  fs::permissions("prot.vlt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  State st = Defined();
  EXPECT_EQ(WriteSetupFile(st, "prot.vlt"), SetupFileError::WriteFailed);
  EXPECT_FALSE(st.flags.saved);
  EXPECT_EQ(ReadText("prot.vlt"), kOneCircle);
}

}  // namespace
}  // namespace velt
