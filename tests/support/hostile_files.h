// Files that a reader must not wait for or read whole: a named pipe, a huge
// sparse file, a link out of the folder; and a way to run a reader so that
// one that blocks fails the test instead of hanging it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "common/safe_file.h"

namespace rn::testing {

// A fresh folder that is the current folder while the object lives (the
// programs' names are names of the current folder), with a sibling folder
// "elsewhere" beside it for what lies outside.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("rn-files-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root_ / "here");
    std::filesystem::create_directories(root_ / "elsewhere");
    std::filesystem::current_path(root_ / "here");
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(root_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // The folder beside the current one ("../elsewhere").
  std::filesystem::path Elsewhere() const { return root_ / "elsewhere"; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

// Runs check in a child process. nullopt when it has not ended within the
// time (it is then killed: it blocked); else what it returned.
inline std::optional<bool> EndsWithin(std::chrono::milliseconds limit,
                                      const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(check() ? 0 : 1);
  if (child < 0) return std::nullopt;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ::usleep(5000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return std::nullopt;
}

// A file's bytes as a test writes and reads them back ("<none>" when it
// cannot be read).
inline void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}
inline std::string ReadText(const std::filesystem::path& p) {
  return rn::ReadWholeFile(p, size_t{64} << 20).value_or("<none>");
}

inline bool MakeFifo(const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }

// A file of the given size without a byte on the disk; false where the
// file system cannot hold one.
inline bool MakeSparseFile(const std::filesystem::path& p, int64_t size) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  return ok;
}

inline constexpr int64_t kHugeFileSize = int64_t{64} << 30;  // 64 GiB

// Milliseconds that f takes.
inline double MillisecondsOf(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace rn::testing
