// What loading and saving by extension do with files and names that are
// not what they seem: a pipe, a huge file, a statistics file too long to
// append to, a link out of the folder, a name outside the current folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/safe_file.h"
#include "digitkit/core/by_extension.h"
#include "tests/support/hostile_files.h"

namespace digitkit {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rn::testing::ReadText;
using rn::testing::TempFolder;
using rn::testing::WriteText;

// What a program holds; every load that is refused leaves it so.
struct Held {
  PatternSet patterns;
  std::vector<uint8_t> network = std::vector<uint8_t>(kNetworkRecordSize, 7);
  // Digit 3 has one lit cell and every network byte is 7, so a load that cleared, zeroed or
  // replaced either of them would show in Untouched().
  Held() {
    for (Pattern& p : patterns.digits) p = Pattern::AllDark();
    patterns[3].Cell(5) = kLit;
  }
  // The result points into this object, through the address of patterns and the lambdas that
  // capture this, so the Held must outlive it. take_network_record accepts whatever it is given,
  // so a refused network comes from the loader and not from this callback.
  ByExtensionTargets Targets() {
    ByExtensionTargets t;
    t.patterns = &patterns;
    t.network_record = [this] { return network; };
    t.take_network_record = [this](std::span<const uint8_t> b) {
      network.assign(b.begin(), b.end());
      return true;
    };
    t.table_text = [] { return std::string("tabela\r\n"); };
    t.statistics_text = [] { return std::string("bloco\r\n"); };
    return t;
  }
  // Compares with a newly built Held, so the constructor must give the same values every time.
  bool Untouched() const {
    Held fresh;
    return patterns == fresh.patterns && network == fresh.network;
  }
};

TEST(ByExtensionAccess, APipeIsNotWaitedFor) {
  TempFolder folder;
  for (const char* name : {"x.pad", "x.red", "x.EST", "x.TAB"}) ASSERT_TRUE(rn::testing::MakeFifo(name));
  // The lambda captures nothing and builds its own Held, so it uses no local of the test. The
  // chain stops at the first unexpected result, and the value is true only when all five calls
  // answer as listed and the Held is unchanged.
  const std::optional<bool> refused = rn::testing::EndsWithin(5s, [] {
    Held h;
    PatternSet p = h.patterns;
    return LoadByExtension("x.pad", h.Targets()) == FileResult::kNotFound &&
           LoadByExtension("x.red", h.Targets()) == FileResult::kNotFound &&
           LoadPatternFile("x.pad", p) == FileResult::kNotFound &&
           // the statistics append reads the old file first
           SaveByExtension("x.EST", h.Targets()) == FileResult::kWriteFailed &&
           SaveByExtension("x.TAB", h.Targets()) == FileResult::kWriteFailed && h.Untouched();
  });
  ASSERT_TRUE(refused.has_value()) << "a load or the append waited for a writer";
  EXPECT_TRUE(*refused);
  // A save that put a regular file in place of the pipe would fail here.
  for (const char* name : {"x.pad", "x.red", "x.EST", "x.TAB"}) EXPECT_TRUE(fs::is_fifo(name)) << name;
}

TEST(ByExtensionAccess, AHugeFileIsAnsweredAtOnce) {
  TempFolder folder;
  for (const char* name : {"h.pad", "h.red", "h.EST"}) {
    if (!rn::testing::MakeSparseFile(name, rn::testing::kHugeFileSize)) GTEST_SKIP() << "no sparse files";
  }
  Held h;
  FileResult pad{}, red{}, est{};
  const double ms = rn::testing::MillisecondsOf([&] {
    // The pattern load comes last because it is the one call expected to succeed and change h.
    red = LoadByExtension("h.red", h.Targets());
    est = SaveByExtension("h.EST", h.Targets());
    pad = LoadByExtension("h.pad", h.Targets());
  });
  EXPECT_LT(ms, 500.0);
  EXPECT_EQ(red, FileResult::kBadSize);
  EXPECT_EQ(est, FileResult::kWriteFailed) << "too long to append to";
  EXPECT_EQ(fs::file_size("h.EST"), static_cast<uintmax_t>(rn::testing::kHugeFileSize));
  // A pattern file is read in its first 540 bytes, as long as it is.
  EXPECT_EQ(pad, FileResult::kOk);
  // Held starts with this cell dark, so only bytes read from the file can have lit it.
  EXPECT_EQ(h.patterns[0].Cell(1), kLit) << "a zero byte of a sparse file reads as a lit cell";
}

TEST(ByExtensionAccess, StatisticsAreAppendedUpToTheLimit) {
  TempFolder folder;
  Held h;
  // The limit applies to the old file's length, not to the result: exactly kStatisticsFileLimit
  // bytes still take the 7 bytes of the new block, while one byte more is refused and the file
  // keeps its length.
  const std::string full(kStatisticsFileLimit, 's');
  WriteText("cheio.EST", full);
  ASSERT_EQ(SaveByExtension("cheio.EST", h.Targets()), FileResult::kOk);
  EXPECT_EQ(ReadText("cheio.EST"), full + "bloco\r\n");
  WriteText("demais.EST", full + "t");
  EXPECT_EQ(SaveByExtension("demais.EST", h.Targets()), FileResult::kWriteFailed);
  EXPECT_EQ(fs::file_size("demais.EST"), kStatisticsFileLimit + 1);
}

TEST(ByExtensionAccess, ALinkOutOfTheFolderIsNeitherReadNorWritten) {
  TempFolder folder;
  const std::string outside = "conteudo de fora\r\n";
  for (const char* name : {"f.EST", "f.pad", "f.red", "f.TAB"}) {
    WriteText(folder.Elsewhere() / name, outside);
    // A relative link target is resolved from the folder that holds the link, so it must lead to
    // the same file that was just written through Elsewhere().
    fs::create_symlink(fs::path("..") / "elsewhere" / name, name);
  }
  Held h;
  EXPECT_EQ(LoadByExtension("f.pad", h.Targets()), FileResult::kNotFound);
  EXPECT_EQ(LoadByExtension("f.red", h.Targets()), FileResult::kNotFound);
  for (const char* name : {"f.EST", "f.pad", "f.red", "f.TAB"}) {
    // The link must neither be replaced by a regular file nor be followed to its target, so both
    // are checked after the failed save.
    EXPECT_EQ(SaveByExtension(name, h.Targets()), FileResult::kWriteFailed) << name;
    EXPECT_TRUE(fs::is_symlink(name)) << name;
    EXPECT_EQ(ReadText(folder.Elsewhere() / name), outside) << name;
  }
  EXPECT_TRUE(h.Untouched());
  // Nothing of the outside file came into the folder.
  for (const auto& e : fs::directory_iterator(".")) EXPECT_TRUE(fs::is_symlink(e.path())) << e.path();
}

TEST(ByExtensionAccess, NamesOutsideTheCurrentFolderAreRefused) {
  TempFolder folder;
  fs::create_directory("sub");
  // This file exists and has the full 540 bytes of a pattern file, so its refusal can only come
  // from the name.
  WriteText(folder.Elsewhere() / "p.pad", std::string(540, '\x01'));
  const std::vector<std::string> names = {
      "../elsewhere/p.pad", "sub/p.pad", (folder.Elsewhere() / "p.pad").string(),
      "../elsewhere/x.EST", "", ".", "*.pad", "sub/n.red"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Held h;
    // LoadPatternFile fills its argument directly instead of going through the targets, so it gets
    // a separate copy.
    PatternSet p = h.patterns;
    EXPECT_EQ(LoadByExtension(name, h.Targets()), FileResult::kBadName);
    EXPECT_EQ(SaveByExtension(name, h.Targets()), FileResult::kBadName);
    EXPECT_EQ(LoadPatternFile(name, p), FileResult::kBadName);
    EXPECT_EQ(SavePatternFile(name, p), FileResult::kBadName);
    EXPECT_TRUE(h.Untouched());
  }
  // A refused save must also leave nothing on disk: no file in the subfolder, no change to the
  // existing outside file and no new one beside it.
  EXPECT_TRUE(fs::is_empty("sub"));
  EXPECT_EQ(ReadText(folder.Elsewhere() / "p.pad"), std::string(540, '\x01'));
  EXPECT_FALSE(fs::exists(folder.Elsewhere() / "x.EST"));
}

}  // namespace
}  // namespace digitkit
