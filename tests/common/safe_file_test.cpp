/*
 * Checks replacing file writes, bounded reads and file-name rules against real files in a folder
 * made for each test. The usual path is to write, then read back and list the folder, so that
 * damaged contents and a leftover temporary both show. The fault tests swap entries in one shared
 * table of system calls, and the real calls must be back before a helper writes again. Reads that
 * could block run in a child process with a time limit, while the name rules are plain tables that
 * need no disk.
 */
#include "common/safe_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

// Reads a file back whole (the tests' files are small).
std::optional<std::string> Read(const fs::path& p) { return rn::ReadWholeFile(p, 1 << 24); }

// A fresh, empty folder per test.
class SafeFile : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs against a
  // folder that is not there.
  void SetUp() override { ASSERT_TRUE(fs::is_directory(dir_)); }

  // Sorted because a directory listing comes in no fixed order and the tests compare it with a
  // literal list. Names of direct entries are returned, so what lies inside a subfolder is not
  // seen.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Uses the writer under test itself, so it works only while the real system calls are in place.
  // A failed ASSERT returns from this helper alone: the test is marked failed but goes on.
  static void Put(const fs::path& p, const std::string& data) { ASSERT_TRUE(rn::WriteFileSafely(p, data)); }

  // Must stay declared before dir_, since members are initialised in the order of their
  // declaration and dir_ takes its path from this one.
  rn::testing::TempFolder folder_{rn::testing::TempFolder::Current::kKeep};
  const fs::path dir_ = folder_.path();
};

TEST_F(SafeFile, WritesAndReplaces) {
  const fs::path p = dir_ / "REDE.RED";
  // The explicit length keeps the zero byte in the middle, where a plain literal would end. It
  // counts 3 + 1 + 3 + 2 + 1 characters and the literal's own closing zero, 11 in all.
  const std::string first("one\0two\r\n\x1A", 11);
  std::string error;
  ASSERT_TRUE(rn::WriteFileSafely(p, first, &error)) << error;
  EXPECT_EQ(Read(p), first);
  ASSERT_TRUE(rn::WriteFileSafely(p, "second", &error)) << error;
  EXPECT_EQ(Read(p), "second");
  // An empty write must leave an existing file of length 0: the read below has to give an empty
  // string, not an empty optional.
  ASSERT_TRUE(rn::WriteFileSafely(p, "", &error)) << error;
  EXPECT_EQ(Read(p), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"REDE.RED"});  // no temporary left behind
}

TEST_F(SafeFile, LargeFileReadsBackWhole) {
  std::string big(300000, '\0');
  // The first term repeats every 256 bytes and the second shifts it by one per block, so byte 0 is
  // 0 but byte 256 is 1792 + 1, which is 1 modulo 256. Neighbouring blocks differ, and a chunk
  // read twice or out of place would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 256);
  Put(dir_ / "big.bin", big);
  EXPECT_EQ(Read(dir_ / "big.bin"), big);
}

TEST_F(SafeFile, ReplacedFileKeepsItsPermissions) {
  const fs::path p = dir_ / "a.koh";
  Put(p, "old");
  ::chmod(p.c_str(), 0640);
  Put(p, "new");
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  // The mask drops the file-type bits of st_mode, which would otherwise make the comparison with
  // 0640 fail.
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
  // Each path fails for another reason. The last one ends in a separator, so its file-name part is
  // empty.
  const Case cases[] = {
      {dir_ / "folder", "the path is a folder"},
      {dir_ / "missing" / "f.txt", "the folder does not exist"},
      {dir_ / "keep.txt" / "f.txt", "the folder is a file"},
      {dir_ / "", "no file name"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that a text found in it comes from this call and not from the
    // case before.
    std::string error;
    EXPECT_FALSE(rn::WriteFileSafely(c.path, "new data", &error)) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
    EXPECT_FALSE(rn::WriteFileSafely(c.path, "new data")) << c.why;  // no error text wanted
  }
  EXPECT_EQ(Read(dir_ / "keep.txt"), "old data");
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(Read(dir_ / "folder" / "inside"), "x");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "keep.txt"}));
}

TEST_F(SafeFile, FailedWriteKeepsTheOldFile) {
  // A file-size limit makes the write fail halfway, as a full disk would.
  const fs::path p = dir_ / "REDE.RED";
  Put(p, "old network");
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets write
  // return an error that the writer can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // Lowers the soft limit alone. The hard limit stays as copied, so the old soft limit can be set
  // again without privileges. The 100000 bytes written below cannot fit in 4096.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  // The result is kept and checked later, because the limit and the signal setting hold for the
  // whole process and must be undone before anything else writes a file.
  const bool ok = rn::WriteFileSafely(p, std::string(100000, 'n'), &error);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(Read(p), "old network");
  EXPECT_EQ(Names(), std::vector<std::string>{"REDE.RED"});
}

TEST_F(SafeFile, ReadWholeFileRefusesWhatIsNotAPlainFile) {
  EXPECT_FALSE(Read(dir_ / "none").has_value());
  EXPECT_FALSE(Read(dir_).has_value());
  Put(dir_ / "empty", "");
  // An empty file is a successful read with no bytes, distinct from the two refusals above, which
  // give no value.
  EXPECT_EQ(Read(dir_ / "empty"), "");
}

// ---- faults injected into the write ------------------------------------------

// Puts the real system calls back when a test ends, whatever it did.
struct RestoreCalls {
  // Assigning a default-made table replaces every injected function at once, and with them the
  // counters they hold. It also runs when a failed ASSERT leaves the test early.
  ~RestoreCalls() { rn::SafeWriteSystemCalls() = rn::SafeWriteCalls{}; }
};

TEST_F(SafeFile, InjectedFaultsKeepTheOldFileReportAndLeaveNoTemporary) {
  struct Case {
    const char* what;
    // Changes just the calls its case is about. The table is reset before each use, so the others
    // are the real ones.
    std::function<void(rn::SafeWriteCalls&)> inject;
    const char* says;  // part of the error text
  };
  // Builds an injector whose write passes on the given number of bytes and then fails with err.
  // With 5000, a request for 100000 bytes first writes 5000 and reports that short count; the next
  // request fails. With 0 the first request fails already.
  auto failing_write_after = [](size_t bytes, int err) {
    // The counter is created when the injector runs, not when the table is built, so both runs of
    // a case start from 0. It is held by shared pointer because copies of the function must count
    // together.
    return [bytes, err](rn::SafeWriteCalls& c) {
      auto written = std::make_shared<size_t>(0);
      c.write = [bytes, err, written](int fd, const void* data, size_t size) -> ssize_t {
        if (*written >= bytes) {
          errno = err;
          return -1;
        }
        const size_t n = std::min(size, bytes - *written);  // a short write first
        const ssize_t got = ::write(fd, data, n);
        if (got > 0) *written += static_cast<size_t>(got);
        return got;
      };
    };
  };
  auto failing = [](int err) { return err; };
  const Case cases[] = {
      {"the disk fills up halfway", failing_write_after(5000, ENOSPC), "No space left"},
      {"the disk is full from the start", failing_write_after(0, ENOSPC), "No space left"},
      {"the quota runs out", failing_write_after(100, EDQUOT), "quota"},
      // (then an I/O error, so that a write that waited for progress for
      // ever would end, and with the wrong reason)
      {"a write makes no progress",
       [](rn::SafeWriteCalls& c) {
         auto calls = std::make_shared<int>(0);
         // Calls 1 to 999 report 0 bytes without setting errno, and call 1000 fails. The expected
         // text about space must therefore come from the writer's own handling of a write that
         // returns 0.
         c.write = [calls](int, const void*, size_t) -> ssize_t {
           if (++*calls < 1000) return 0;
           errno = EIO;
           return -1;
         };
       },
       "No space left"},
      {"an I/O error while writing", failing_write_after(10, EIO), "Input/output error"},
      {"the flush to the disk fails",
       [&](rn::SafeWriteCalls& c) { c.fsync = [e = failing(EIO)](int) { errno = e; return -1; }; },
       "Input/output error"},
      {"the close reports a late write error",
       [](rn::SafeWriteCalls& c) {
         // The descriptor is really closed first, so none leaks over the runs. errno is set
         // afterwards because the real close may change it.
         c.close = [](int fd) {
           ::close(fd);
           errno = EIO;
           return -1;
         };
       },
       "Input/output error"},
      {"the rename fails",
       [](rn::SafeWriteCalls& c) { c.rename = [](const char*, const char*) { errno = EIO; return -1; }; },
       "cannot replace"},
      {"the folder is on a read-only medium",
       [](rn::SafeWriteCalls& c) { c.open = [](const char*, int, mode_t) { errno = EROFS; return -1; }; },
       "Read-only file system"},
      {"the folder may not be written",
       [](rn::SafeWriteCalls& c) { c.open = [](const char*, int, mode_t) { errno = EACCES; return -1; }; },
       "Permission denied"},
      {"the folder has no room for a new entry",
       [](rn::SafeWriteCalls& c) { c.open = [](const char*, int, mode_t) { errno = ENOSPC; return -1; }; },
       "No space left"},
  };
  // Declared before the loop so that its destructor covers every way out of the test.
  RestoreCalls restore;
  const std::string big(100000, 'n');
  for (const Case& c : cases) {
    // Each fault meets both situations: an old file that must survive, and an empty folder in
    // which no partial file may appear.
    for (const bool old_file : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (old_file ? ", over an old file" : ", a new file"));
      const fs::path p = dir_ / "REDE.RED";
      // Clears what the previous round left. Removing a file that does not exist is no error here.
      fs::remove(p);
      // Has to come before the injection below, as Put would otherwise hit the fault itself.
      if (old_file) Put(p, "old network");
      // Starts from the real calls, so that the fault of one case does not add to that of another.
      rn::SafeWriteSystemCalls() = rn::SafeWriteCalls{};
      c.inject(rn::SafeWriteSystemCalls());
      std::string error;
      EXPECT_FALSE(rn::WriteFileSafely(p, big, &error));
      // The real calls return before the checks, and so before the next round's Put.
      rn::SafeWriteSystemCalls() = rn::SafeWriteCalls{};
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
      if (old_file) {
        EXPECT_EQ(Read(p), "old network");
        EXPECT_EQ(Names(), std::vector<std::string>{"REDE.RED"});
      } else {
        // With no old file, a failed write must leave neither the target nor a temporary.
        EXPECT_TRUE(Names().empty());
      }
    }
  }
  // With the real calls back, the same write goes through.
  ASSERT_TRUE(rn::WriteFileSafely(dir_ / "REDE.RED", big));
  EXPECT_EQ(Read(dir_ / "REDE.RED"), big);
}

// ---- write-protected files ----------------------------------------------------

TEST_F(SafeFile, WriteProtectedFileIsNotReplacedEvenByRoot) {
  // A rename needs write permission on the folder, not on the file it replaces. The file's own
  // bits therefore protect it only if the writer looks at them.
  struct Case {
    fs::perms perms;
    bool replaced;
  };
  using P = fs::perms;
  const Case cases[] = {
      {P::owner_read | P::group_read | P::others_read, false},  // 0444
      {P::owner_read, false},                                   // 0400
      {P::none, false},                                         // 0000
      {P::owner_read | P::owner_write, true},                   // 0600
      {P::owner_write, true},                                   // 0200: write only
      {P::owner_all | P::group_read | P::others_read, true},    // 0744
  };
  for (const Case& c : cases) {
    // The trace prints the mode in decimal: 0444 appears as 292.
    SCOPED_TRACE(static_cast<int>(c.perms));
    const fs::path p = dir_ / "a.koh";
    fs::remove(p);
    Put(p, "old");
    fs::permissions(p, c.perms);
    std::string error;
    EXPECT_EQ(rn::WriteFileSafely(p, "new", &error), c.replaced) << error;
    // Modes 0000 and 0200 deny reading to an ordinary user, so the file is made readable before
    // its contents are compared.
    fs::permissions(p, P::owner_read | P::owner_write);
    EXPECT_EQ(Read(p), c.replaced ? "new" : "old");
    if (!c.replaced) {
      EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"a.koh"});
  }
}

TEST(IsWriteProtected, DecidesFromTheBitsOfTheCallersClass) {
  // The structure is filled by hand, so the owner, group and mode can be combined freely without
  // creating files or needing another user.
  struct stat st {};
  st.st_uid = ::geteuid();
  // The group is the caller's own, so once the owner is changed below, an ordinary caller falls
  // into the group class.
  st.st_gid = ::getegid();
  st.st_mode = S_IFREG | 0444;
  EXPECT_TRUE(rn::IsWriteProtected(st));
  st.st_mode = S_IFREG | 0244;
  EXPECT_FALSE(rn::IsWriteProtected(st));
  st.st_mode = S_IFREG | 0466;  // the owner's bit counts for the owner
  EXPECT_TRUE(rn::IsWriteProtected(st));
  // Another user's file in our group: for root any write bit makes it
  // writable; for anyone else the group's bit decides, as on Unix.
  const bool root = ::geteuid() == 0;
  // Any other user id will do. From here on the caller is not the owner.
  st.st_uid = ::geteuid() + 1;
  st.st_mode = S_IFREG | 0644;
  // In 0644 the owner alone may write: the group's 4 protects the file from an ordinary caller,
  // while root finds a write bit and passes.
  EXPECT_EQ(rn::IsWriteProtected(st), !root);
  st.st_mode = S_IFREG | 0464;
  EXPECT_FALSE(rn::IsWriteProtected(st));
  st.st_mode = S_IFREG | 0446;
  // In 0446 the write bit belongs to the others. A member of the group is judged by the group's
  // bits and does not fall through to it.
  EXPECT_EQ(rn::IsWriteProtected(st), !root);
  st.st_mode = S_IFREG | 0444;
  // Without a write bit in any class, the file is protected from root too.
  EXPECT_TRUE(rn::IsWriteProtected(st));
}

TEST_F(SafeFile, ReadOnlyFolderStopsTheWrite) {
  // Root writes into a folder without write permission (the case of a
  // read-only medium is the injected one above, which holds for root too).
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  Put(dir_ / "keep.txt", "old data");
  // Read and search permission still let the writer find and examine the old file, but no new
  // entry, and so no temporary, can be created.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  const bool ok = rn::WriteFileSafely(dir_ / "keep.txt", "new", &error);
  const bool ok_new = rn::WriteFileSafely(dir_ / "new.txt", "new");
  // Permission comes back before the checks, so that whatever they find, the folder can be changed
  // again afterwards.
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(ok_new);
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(Read(dir_ / "keep.txt"), "old data");
  EXPECT_EQ(Names(), std::vector<std::string>{"keep.txt"});
}

// ---- symbolic links --------------------------------------------------------------

TEST_F(SafeFile, LinksAreFollowedOnlyWithinTheirFolder) {
  // The folder the rule is tested from; its sibling holds data that must stay out of reach.
  // Relative link targets below are resolved from here.
  const fs::path here = dir_ / "here";
  fs::create_directories(here / "sub");
  fs::create_directories(dir_ / "elsewhere");
  Put(dir_ / "elsewhere" / "secret.est", "outside data");
  Put(here / "target.est", "inside data");
  Put(here / "sub" / "deep.est", "deeper data");
  fs::create_symlink("target.est", here / "in.est");
  // A link to a link: both steps must be followed to reach target.est.
  fs::create_symlink("in.est", here / "chain.est");
  fs::create_symlink("../elsewhere/secret.est", here / "out.est");
  fs::create_symlink(dir_ / "elsewhere" / "secret.est", here / "absolute.est");
  fs::create_symlink("sub/deep.est", here / "down.est");
  fs::create_symlink("nothing.est", here / "dangling.est");
  fs::create_symlink("loop.est", here / "loop.est");
  struct Case {
    const char* name;
    const char* reads;  // nullptr: refused
  };
  // The accepted names end at a file directly in the same folder. A target in a subfolder is
  // refused as well, and so are a link to nothing and a link to itself.
  const Case cases[] = {
      {"target.est", "inside data"}, {"in.est", "inside data"}, {"chain.est", "inside data"},
      {"out.est", nullptr},          {"absolute.est", nullptr}, {"down.est", nullptr},
      {"dangling.est", nullptr},     {"loop.est", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = here / c.name;
    rn::ReadFailure why;
    const std::optional<std::string> got = rn::ReadWholeFile(p, 1000, rn::Links::kStayInFolder, &why);
    if (c.reads) {
      EXPECT_EQ(got, c.reads);
      EXPECT_TRUE(rn::IsReadableFile(p));
    } else {
      EXPECT_FALSE(got.has_value());
      // Every refused link gives this one kind, including the dangling link and the loop, whose
      // targets cannot be found at all.
      EXPECT_EQ(why.kind, rn::ReadFailure::Kind::kOutOfFolder);
      EXPECT_FALSE(rn::IsReadableFile(p));
      std::string error;
      EXPECT_FALSE(rn::WriteFileSafely(p, "written", &error));
      EXPECT_NE(error.find("leads out of its folder"), std::string::npos) << error;
      // A rename onto the path would put a plain file in place of the link, so a refused write
      // must stop before that step.
      EXPECT_TRUE(fs::is_symlink(p)) << "the link stays";
    }
  }
  EXPECT_EQ(Read(dir_ / "elsewhere" / "secret.est"), "outside data");
  EXPECT_EQ(Read(here / "sub" / "deep.est"), "deeper data");
  // Writing through the dangling link must not create the file that it names.
  EXPECT_FALSE(fs::exists(here / "nothing.est"));
  // Followed anywhere when asked (a name chosen in a file dialog).
  EXPECT_EQ(rn::ReadWholeFile(here / "out.est", 1000, rn::Links::kFollow), "outside data");
  // Writing through a link within the folder writes the file it leads to.
  ASSERT_TRUE(rn::WriteFileSafely(here / "chain.est", "new inside"));
  // The write went to the end of the chain: both links are still links and only the contents of
  // target.est changed.
  EXPECT_TRUE(fs::is_symlink(here / "chain.est"));
  EXPECT_TRUE(fs::is_symlink(here / "in.est"));
  EXPECT_EQ(Read(here / "target.est"), "new inside");
  EXPECT_EQ(Read(dir_ / "elsewhere" / "secret.est"), "outside data");
  // This folder is full of entries by design, so leftovers are looked for by name. Names() would
  // list its parent.
  for (const auto& e : fs::directory_iterator(here)) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

// ---- what a read does not wait for or read ------------------------------------------

// Runs f in a child process; true when it ended within the time.
bool EndsWithin(int seconds, const std::function<bool()>& f, bool* result) {
  // A process can be killed while it is stuck in a system call. It has its own copy of the memory,
  // so what f assigns is lost to the parent and its answer travels as the exit code, 0 for true.
  const pid_t child = ::fork();
  // Leaves without exit handlers or flushing of buffers, which would repeat output that the parent
  // still holds.
  if (child == 0) ::_exit(f() ? 0 : 1);
  // Polls every 10 ms: 5 seconds make 500 rounds. The time is a lower limit, since each round also
  // costs a little.
  for (int i = 0; i < seconds * 100; ++i) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      *result = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      // True says just that the child ended. If it crashed or f returned false, that shows in
      // *result.
      return true;
    }
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // *result is left untouched here, so callers must check the return value first.
  return false;
}

TEST_F(SafeFile, APipeIsRefusedAtOnceNeverWaitedFor) {
  const fs::path fifo = dir_ / "x.koh";
  // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
  // here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  bool refused = false;
  ASSERT_TRUE(EndsWithin(5, [&] {
    rn::ReadFailure why;
    const bool none = !rn::ReadWholeFile(fifo, 1000, rn::Links::kStayInFolder, &why).has_value();
    // All the conditions are joined into one answer, because an expectation that failed in the
    // child would not reach the parent's test result.
    return none && why.kind == rn::ReadFailure::Kind::kNotPlainFile && !rn::IsReadableFile(fifo) &&
           !rn::ReadWholeFile(fifo, 1000, rn::Links::kFollow).has_value();
  }, &refused)) << "the read waited for a writer";
  EXPECT_TRUE(refused);
  // A link to the pipe, within the folder, is no file either.
  fs::create_symlink("x.koh", dir_ / "y.koh");
  ASSERT_TRUE(EndsWithin(5, [&] { return !rn::ReadWholeFile(dir_ / "y.koh", 10).has_value(); }, &refused));
  EXPECT_TRUE(refused);
  // And a write does not replace it.
  std::string error;
  EXPECT_FALSE(rn::WriteFileSafely(fifo, "data", &error));
  EXPECT_TRUE(fs::is_fifo(fifo)) << error;
}

TEST_F(SafeFile, ReadsNoMoreThanItsBound) {
  struct Case {
    size_t size;
    size_t bound;
  };
  // The sizes lie just below, at and just above a bound, and include an empty file, a bound of 0
  // and a bound greater than the file.
  const Case cases[] = {{0, 540}, {539, 540}, {540, 540}, {541, 540}, {100000, 541},
                        {100000, 0}, {70000, 65537}, {200000, 200001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, bound " + std::to_string(c.bound));
    std::string data(c.size, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13 + i / 300);
    Put(dir_ / "f.pad", data);
    // substr stops at the end of the data, so one expression serves both outcomes: 541 bytes with
    // bound 540 give the first 540, and 539 bytes come back complete.
    EXPECT_EQ(rn::ReadWholeFile(dir_ / "f.pad", c.bound), data.substr(0, c.bound));
  }
}

TEST_F(SafeFile, AHugeFileIsAnsweredAtOnce) {
  // 64 GiB without a byte on the disk.
  const fs::path p = dir_ / "huge.pad";
  Put(p, "");
  // Growing a file this way leaves a hole that takes no data blocks. A file system that cannot do
  // it skips the test.
  if (::truncate(p.c_str(), off_t{64} << 30) != 0) GTEST_SKIP() << "no sparse files here";
  const auto start = std::chrono::steady_clock::now();
  const std::optional<std::string> head = rn::ReadWholeFile(p, 541);
  // One byte more than 16 MiB, 16777217, must still come back in full, although the file goes on
  // far beyond it.
  const std::optional<std::string> more = rn::ReadWholeFile(p, (size_t{16} << 20) + 1);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(head.has_value());
  // A hole reads as zero bytes.
  EXPECT_EQ(*head, std::string(541, '\0'));
  ASSERT_TRUE(more.has_value());
  EXPECT_EQ(more->size(), (size_t{16} << 20) + 1);
  // The time covers both reads together. Reading or reserving by the size of the file instead of
  // the bound would not end in a second.
  EXPECT_LT(ms, 1000.0);
}

// ---- DOS names --------------------------------------------------------------------

TEST(IsDosFileName, Table) {
  struct Case {
    // A std::string and not a C string, because one row has a zero byte inside its name and would
    // be cut short there.
    std::string name;
    bool dos;
  };
  // The accepted rows have one to eight characters, then optionally a single dot and one to three
  // more. Bytes from 0x80 up are allowed. Rows such as nine characters, a four-letter extension or
  // a trailing dot step just over one limit each.
  const Case cases[] = {
      {"DADOS.KOH", true},     {"x.koh", true},         {"a", true},            {"ABCDEFGH.PAD", true},
      {"TR\x89S.pad", true},   {"\x80\x87\x84.EST", true}, {"!#$%&'()", true},   {"-@^_`{}~.~~~", true},
      {"A.B", true},           {"12345678", true},      {"\xFF\xE5.RED", true},
      {"", false},             {".", false},            {"..", false},          {".koh", false},
      {"0..koh", false},       {"x.y.koh", false},      {"abc.", false},        {" .koh", false},
      {"a b.koh", false},      {"ABCDEFGHI.PAD", false}, {"A.PADX", false},      {"a/b.koh", false},
      {"a\\b.koh", false},     {"c:a.koh", false},      {"*.koh", false},       {"a?.koh", false},
      {"a\t.koh", false},      {std::string("a\0.koh", 6), false}, {"a\x7f.koh", false},
      {"a+b.koh", false},      {"a,b", false},          {"a;b", false},         {"a=b", false},
      {"[a].koh", false},      {"a<b", false},          {"a>b", false},         {"a|b", false},
      {"\"a\"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rn::IsDosFileName(c.name), c.dos) << '"' << c.name << '"';
    // Each name accepted here must pass the wider rule as well, so the two functions cannot drift
    // apart on these rows.
    if (c.dos) {
      EXPECT_TRUE(rn::IsPlainFileName(c.name)) << '"' << c.name << '"';
    }
  }
}

TEST(IsPlainFileName, Table) {
  struct Case {
    std::string name;
    bool plain;
  };
  // Spaces, a leading dot and letters beyond ASCII pass, while separators, drive prefixes,
  // wildcards and control characters do not. Two dots within a name are fine, but a name made of
  // dots alone is refused. The length limit is tested on both sides: 255 passes and 256 fails.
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
