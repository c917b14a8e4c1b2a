#include "common/safe_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh, empty folder per test under the test output folder.
class SafeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* out = std::getenv("RN_TEST_OUTPUT");
    const fs::path base = out ? fs::path(out) : fs::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = base / ("safe_file-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(fs::is_directory(dir_));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static void Put(const fs::path& p, const std::string& data) { ASSERT_TRUE(rn::WriteFileSafely(p, data)); }

  fs::path dir_;
};

TEST_F(SafeFile, WritesAndReplaces) {
  const fs::path p = dir_ / "REDE.RED";
  const std::string first("one\0two\r\n\x1A", 11);
  std::string error;
  ASSERT_TRUE(rn::WriteFileSafely(p, first, &error)) << error;
  EXPECT_EQ(rn::ReadWholeFile(p), first);
  ASSERT_TRUE(rn::WriteFileSafely(p, "second", &error)) << error;
  EXPECT_EQ(rn::ReadWholeFile(p), "second");
  ASSERT_TRUE(rn::WriteFileSafely(p, "", &error)) << error;
  EXPECT_EQ(rn::ReadWholeFile(p), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"REDE.RED"});  // no temporary left behind
}

TEST_F(SafeFile, LargeFileReadsBackWhole) {
  std::string big(300000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 256);
  Put(dir_ / "big.bin", big);
  EXPECT_EQ(rn::ReadWholeFile(dir_ / "big.bin"), big);
}

TEST_F(SafeFile, ReplacedFileKeepsItsPermissions) {
  const fs::path p = dir_ / "a.koh";
  Put(p, "old");
  ::chmod(p.c_str(), 0640);
  Put(p, "new");
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SafeFile, FailuresKeepTheOldFileAndLeaveNoTemporary) {
  Put(dir_ / "keep.txt", "old data");
  fs::create_directory(dir_ / "folder");
  Put(dir_ / "folder" / "inside", "x");
  struct Case {
    fs::path path;
    const char* why;
  };
  const Case cases[] = {
      {dir_ / "folder", "the path is a folder"},
      {dir_ / "missing" / "f.txt", "the folder does not exist"},
      {dir_ / "keep.txt" / "f.txt", "the folder is a file"},
      {dir_ / "", "no file name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(rn::WriteFileSafely(c.path, "new data", &error)) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
    EXPECT_FALSE(rn::WriteFileSafely(c.path, "new data")) << c.why;  // no error text wanted
  }
  EXPECT_EQ(rn::ReadWholeFile(dir_ / "keep.txt"), "old data");
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(rn::ReadWholeFile(dir_ / "folder" / "inside"), "x");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "keep.txt"}));
}

TEST_F(SafeFile, FailedWriteKeepsTheOldFile) {
  // A file-size limit makes the write fail halfway, as a full disk would.
  const fs::path p = dir_ / "REDE.RED";
  Put(p, "old network");
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool ok = rn::WriteFileSafely(p, std::string(100000, 'n'), &error);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(rn::ReadWholeFile(p), "old network");
  EXPECT_EQ(Names(), std::vector<std::string>{"REDE.RED"});
}

TEST_F(SafeFile, ReadWholeFileRefusesWhatIsNotAPlainFile) {
  EXPECT_FALSE(rn::ReadWholeFile(dir_ / "none").has_value());
  EXPECT_FALSE(rn::ReadWholeFile(dir_).has_value());
  Put(dir_ / "empty", "");
  EXPECT_EQ(rn::ReadWholeFile(dir_ / "empty"), "");
}

TEST(IsPlainFileName, Table) {
  struct Case {
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {"REDE.RED", true},     {"a.koh", true},       {"digitos", true},     {"x", true},
      {"nome com espaco.pad", true}, {"a..b", true},  {".hidden", true},     {"ação.txt", true},
      {std::string(255, 'a'), true},
      {"", false},            {".", false},          {"..", false},         {"...", false},
      {"../x.koh", false},    {"dir/x.koh", false},  {"/etc/passwd", false}, {"dir\\x.koh", false},
      {"C:REDE.RED", false},  {"c:", false},         {"*.pad", false},      {"a?.pad", false},
      {"a\tb", false},        {"a\nb", false},       {std::string("a\0b", 3), false},
      {"a\x7f", false},       {std::string(256, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(rn::IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
}

}  // namespace
