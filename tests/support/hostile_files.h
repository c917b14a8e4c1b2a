// Files that a reader must not wait for or read whole: a named pipe, a huge
// sparse file, a link out of the folder (into TempFolder::Elsewhere); and a
// way to run a reader so that one that blocks fails the test instead of
// hanging it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "tests/support/files.h"

namespace rn::testing {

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
