// What digcpn's file routines do with files that are not what they seem: a
// pipe, a huge file, a link out of the folder, a file that may not be
// written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/safe_file.h"
#include "digcpn/core/network_file.h"
#include "tests/support/hostile_files.h"

namespace digcpn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rn::testing::ReadText;
using rn::testing::TempFolder;
using rn::testing::WriteText;

// One weight, one output and one lit cell differ from a blank layer, so a load that wrongly went
// through would change something that can be seen.
ClassLayer Sample() {
  ClassLayer L;
  L.block.weights[2][3] = Real6(0.5);
  L.block.patterns[2][3] = Real6(1);
  for (int d = 0; d <= 9; ++d) L.patterns[d] = Pattern::AllDark();
  L.patterns[4].Cell(9) = digitkit::kLit;
  return L;
}

// Compares by the bytes the two kinds of file would hold. Class count, ages, winner and rate are
// not compared.
bool SameAsSample(const ClassLayer& L) {
  const ClassLayer s = Sample();
  return FormatNetworkFile(L.block) == FormatNetworkFile(s.block) &&
         L.patterns.ToBytes() == s.patterns.ToBytes();
}

TEST(DigcpnNetworkFileAccess, APipeIsNotWaitedFor) {
  TempFolder folder;
  ASSERT_TRUE(rn::testing::MakeFifo("x.red"));
  ASSERT_TRUE(rn::testing::MakeFifo("x.pad"));
  // Opening a pipe for reading normally blocks until a writer appears, so the calls run under a
  // limit of 5 s and an empty result means they hung. The layer is made inside the lambda, which
  // shares nothing with the test if it is still running.
  const std::optional<bool> refused = rn::testing::EndsWithin(5s, [] {
    ClassLayer L = Sample();
    return LoadPatternsOrPrototypes(L, "x.red") == FileResult::NotFound &&
           LoadPatternsOrPrototypes(L, "x.pad") == FileResult::NotFound &&
           SavePatternsOrPrototypes(L, "x.red") == FileResult::WriteFailed && SameAsSample(L);
  });
  ASSERT_TRUE(refused.has_value()) << "the load waited for a writer";
  EXPECT_TRUE(*refused);
  // A refused save must not have put a regular file in the pipe's place.
  EXPECT_TRUE(fs::is_fifo("x.red"));
}

TEST(DigcpnNetworkFileAccess, AHugeFileIsAnsweredAtOnce) {
  TempFolder folder;
  if (!rn::testing::MakeSparseFile("h.red", rn::testing::kHugeFileSize) ||
      !rn::testing::MakeSparseFile("h.pad", rn::testing::kHugeFileSize)) {
    GTEST_SKIP() << "no sparse files";
  }
  ClassLayer L = Sample();
  FileResult red{}, pad{};
  EXPECT_LT(rn::testing::MillisecondsOf([&] {
              red = LoadPatternsOrPrototypes(L, "h.red");
              pad = LoadPatternsOrPrototypes(L, "h.pad");
            }),
            500.0);
  EXPECT_EQ(red, FileResult::BadNetwork);
  // Only the network is compared here: the pattern load succeeds and replaces the sample's
  // patterns, since the holes of a sparse file read as zero bytes.
  EXPECT_EQ(FormatNetworkFile(L.block), FormatNetworkFile(Sample().block));
  // Patterns are read in the first 540 bytes, whatever follows.
  EXPECT_EQ(pad, FileResult::Ok);
}

TEST(DigcpnNetworkFileAccess, ANetworkFileOneByteLongerIsRefused) {
  TempFolder folder;
  WriteText("longa.red", FormatNetworkFile(Sample().block) + "x");
  ClassLayer L;
  EXPECT_EQ(LoadPatternsOrPrototypes(L, "longa.red"), FileResult::BadNetwork);
  // The same bytes without the extra one are taken, so the length alone decides.
  WriteText("certa.red", FormatNetworkFile(Sample().block));
  EXPECT_EQ(LoadPatternsOrPrototypes(L, "certa.red"), FileResult::Ok);
}

TEST(DigcpnNetworkFileAccess, ALinkOutOfTheFolderIsNeitherReadNorWritten) {
  TempFolder folder;
  // A block of zeros differs from the sample's, so following the link would show both ways: a read
  // would change the layer, a write would change the file outside.
  const std::string outside = FormatNetworkFile(PrototypeBlock{});
  WriteText(folder.Elsewhere() / "f.red", outside);
  fs::create_symlink("../elsewhere/f.red", "f.red");
  ClassLayer L = Sample();
  EXPECT_EQ(LoadPatternsOrPrototypes(L, "f.red"), FileResult::NotFound);
  EXPECT_EQ(SavePatternsOrPrototypes(L, "f.red"), FileResult::WriteFailed);
  EXPECT_TRUE(SameAsSample(L));
  // The link itself must also survive; a save that renames a new file over it would leave the
  // target intact but lose the link.
  EXPECT_TRUE(fs::is_symlink("f.red"));
  EXPECT_EQ(ReadText(folder.Elsewhere() / "f.red"), outside);
}

TEST(DigcpnNetworkFileAccess, AWriteProtectedFileStaysAsItWas) {
  TempFolder folder;
  for (const char* name : {"p.red", "p.pad"}) {
    WriteText(name, "protegido");
    // On POSIX a rename over a file needs write permission on the folder only, so a save that goes
    // through a temporary file has to respect these bits itself.
    fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(SavePatternsOrPrototypes(Sample(), name), FileResult::WriteFailed) << name;
    EXPECT_EQ(ReadText(name), "protegido") << name;
  }
}

}  // namespace
}  // namespace digcpn
