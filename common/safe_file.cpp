#include "common/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "common/warnings.h"

namespace rn {
namespace {

std::string Describe(const std::string& what, const std::filesystem::path& p, int err) {
  return what + " '" + p.string() + "': " + std::strerror(err);
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// A name that no other writer picks at the same moment: process id, a
// counter and random letters; O_EXCL refuses a clash, and then another name
// is tried.
std::string TempSuffix(unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::string s = ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-";
  for (int i = 0; i < 6; ++i) s += kLetters[(rd() + attempt) % (sizeof kLetters - 1)];
  return s;
}

}  // namespace

bool WriteFileSafely(const std::filesystem::path& path, std::string_view data, std::string* error) {
  if (path.filename().empty()) return Fail(error, "no file name in '" + path.string() + "'");
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

  // The target must be a plain file or not exist; a rename over a folder
  // fails, but say so before writing anything.
  struct stat old_stat {};
  const bool exists = ::stat(path.c_str(), &old_stat) == 0;
  if (exists && !S_ISREG(old_stat.st_mode)) return Fail(error, Describe("cannot replace", path, EISDIR));

  std::filesystem::path temp;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    RN_GCC12_FALSE_RESTRICT(temp = folder / ("." + path.filename().string() + TempSuffix(attempt));)
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(error, Describe("cannot create a file in", folder, errno));

  auto give_up = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, Describe(what, path, err));
  };

  if (exists) (void)::fchmod(fd, old_stat.st_mode & 07777);  // best effort
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return give_up("cannot write", errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) return give_up("cannot write", errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return give_up("cannot write", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return give_up("cannot replace", errno);
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  if (name.find_first_not_of('.') == std::string_view::npos) return false;  // ".", "..", ...
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) return false;
    if (ch == '/' || ch == '\\' || ch == ':' || ch == '*' || ch == '?') return false;
  }
  return true;
}

}  // namespace rn
