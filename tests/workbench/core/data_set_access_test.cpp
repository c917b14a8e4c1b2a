// What the data-set reader does with files that are not what they seem: a
// pipe, a huge file, a file beyond the size that is read.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/hostile_files.h"
#include "workbench/core/data_set.h"

namespace sorvani {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Status = DataSetReadResult::Status;

TEST(DataSetFileAccess, APipeIsNotWaitedFor) {
  rn::testing::TempFolder folder;
  ASSERT_TRUE(rn::testing::MakeFifo("dados.trn"));
  const std::optional<bool> refused = rn::testing::EndsWithin(5s, [] {
    const DataSetReadResult r = ReadDataSetFile("dados.trn");
    return r.status == Status::OpenFailed && r.Message == "File access denied" && r.Samples.empty();
  });
  ASSERT_TRUE(refused.has_value()) << "the read waited for a writer";
  EXPECT_TRUE(*refused);
}

TEST(DataSetFileAccess, AFileBeyondTheLimitIsRefusedAtOnce) {
  rn::testing::TempFolder folder;
  if (!rn::testing::MakeSparseFile("huge.trn", rn::testing::kHugeFileSize)) GTEST_SKIP() << "no sparse files";
  DataSetReadResult r;
  EXPECT_LT(rn::testing::MillisecondsOf([&] { r = ReadDataSetFile("huge.trn"); }), 500.0);
  EXPECT_EQ(r.status, Status::OpenFailed);
  EXPECT_EQ(r.Message, "File too large");
  EXPECT_TRUE(r.Samples.empty());
  // At the limit the file is read; one byte more and it is not.
  std::string text = "1 2\n";
  text += std::string(kDataSetFileLimit - text.size(), ' ');
  std::ofstream("limite.trn", std::ios::binary) << text;
  const DataSetReadResult at = ReadDataSetFile("limite.trn");
  EXPECT_EQ(at.status, Status::Ok);
  ASSERT_FALSE(at.Samples.empty());
  EXPECT_EQ(at.Samples[0].Y, 2.0);
  std::ofstream("alem.trn", std::ios::binary) << text << ' ';
  EXPECT_EQ(ReadDataSetFile("alem.trn").Message, "File too large");
}

TEST(DataSetFileAccess, ALinkChosenInTheDialogIsFollowed) {
  rn::testing::TempFolder folder;
  std::ofstream(folder.Elsewhere() / "fora.trn", std::ios::binary) << "0.5 0.25\n";
  fs::create_symlink("../elsewhere/fora.trn", "atalho.trn");
  const DataSetReadResult r = ReadDataSetFile("atalho.trn");
  ASSERT_EQ(r.status, Status::Ok);
  ASSERT_EQ(r.Samples.size(), 1u);
  EXPECT_EQ(r.Samples[0].X, 0.5);
}

}  // namespace
}  // namespace sorvani
