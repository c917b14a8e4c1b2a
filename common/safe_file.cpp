/*
 * Opens, reads and replaces plain files by name. Reads meet in OpenPlainFile, whose descriptor
 * FileReader then owns; ReadWholeFile loops over such a reader, while IsReadableFile closes the
 * descriptor at once. WriteFileSafely resolves the name with the same ResolveInFolder, checks what
 * it would replace, and then passes the data through the exchangeable calls of
 * SafeWriteSystemCalls in a fixed order: open, write, fsync, close, rename. Failures are reported
 * as a ReadFailure on the reading side and as a text on the writing side.
 */
#include "common/safe_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "common/warnings.h"

namespace rn {
namespace {

std::string Describe(const std::string& what, const std::filesystem::path& p, int err) {
  return what + " '" + p.string() + "': " + std::strerror(err);
}

// Returns false whether or not a text is wanted, so that a caller can report and leave in one
// statement.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// A name that no other writer picks at the same moment: process id, a
// counter and random letters; O_EXCL refuses a clash, and then another name
// is tried.
std::string TempSuffix(unsigned attempt) {
  // Atomic, so that two threads writing at once take different numbers.
  static std::atomic<unsigned> counter{0};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::string s = ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-";
  // The - 1 leaves out the literal's closing zero byte: 36 characters, indexes 0 to 35. A zero in
  // the name would cut it short in the system calls.
  for (int i = 0; i < 6; ++i) s += kLetters[(rd() + attempt) % (sizeof kLetters - 1)];
  return s;
}

// With a null buffer realpath allocates the result itself, so it is copied into a path and then
// freed here. It fails when a part of the path does not exist, which is how a link to nothing
// becomes nullopt.
std::optional<std::filesystem::path> RealPath(const std::filesystem::path& p) {
  char* real = ::realpath(p.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::filesystem::path out(real);
  std::free(real);
  return out;
}

bool InGroup(gid_t gid) {
  // The effective group is asked separately because getgroups need not list it.
  if (::getegid() == gid) return true;
  const int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(n));
  const int got = ::getgroups(n, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// Opens a plain file for reading: what the name is, is asked first (stat
// does not block), then it is opened without blocking and fstat confirms
// that the same plain file was opened. -1 and *why otherwise.
int OpenPlainFile(const std::filesystem::path& path, Links links, ReadFailure& why,
                  struct stat& st) {
  std::filesystem::path target = path;
  // Should the name become a pipe between the stat and the open, O_NONBLOCK keeps the open from
  // waiting for a writer.
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (links == Links::kStayInFolder) {
    const std::optional<std::filesystem::path> inside = ResolveInFolder(path);
    if (!inside) {
      why = {ReadFailure::Kind::kOutOfFolder, 0};
      return -1;
    }
    // From here on the resolved file is opened, not the link; otherwise O_NOFOLLOW would refuse
    // even a link that the rule allows.
    target = *inside;
    flags |= O_NOFOLLOW;  // a link put there since is not followed
  }
  if (::stat(target.c_str(), &st) != 0) {
    why = {ReadFailure::Kind::kMissing, errno};
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    why = {ReadFailure::Kind::kNotPlainFile, S_ISDIR(st.st_mode) ? EISDIR : 0};
    return -1;
  }
  const int fd = ::open(target.c_str(), flags);
  if (fd < 0) {
    const int err = errno;
    // ELOOP is what O_NOFOLLOW gives when the last part of the name is a link, so a link that
    // appeared after the resolving is reported like one that leads out.
    why = {err == ENOENT ? ReadFailure::Kind::kMissing
           : err == ELOOP ? ReadFailure::Kind::kOutOfFolder
                          : ReadFailure::Kind::kOpen,
           err};
    return -1;
  }
  struct stat opened {};
  // Device and inode together identify a file: another file put under the name between the two
  // calls differs in one of them and is refused.
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
      opened.st_ino != st.st_ino) {
    ::close(fd);
    why = {ReadFailure::Kind::kNotPlainFile, 0};
    return -1;
  }
  // The caller gets the state of the opened descriptor, so the size that FileReader reports
  // belongs to the file it reads.
  st = opened;
  return fd;
}

}  // namespace

SafeWriteCalls::SafeWriteCalls()
    : open([](const char* p, int flags, mode_t mode) { return ::open(p, flags, mode); }),
      write([](int fd, const void* data, size_t size) { return ::write(fd, data, size); }),
      fsync([](int fd) { return ::fsync(fd); }),
      close([](int fd) { return ::close(fd); }),
      rename([](const char* from, const char* to) { return ::rename(from, to); }) {}

// One set for the whole process, built at the first call; a member replaced here affects every
// later WriteFileSafely until it is put back.
SafeWriteCalls& SafeWriteSystemCalls() {
  static SafeWriteCalls calls;
  return calls;
}

std::optional<std::filesystem::path> ResolveInFolder(const std::filesystem::path& path) {
  struct stat st {};
  // lstat looks at the link itself, where stat would look through it. A name that does not exist
  // passes unchanged, which lets WriteFileSafely create new files.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  const std::optional<std::filesystem::path> target = RealPath(path);
  if (!target) return std::nullopt;  // leads to nothing, or round in a loop
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::optional<std::filesystem::path> real_folder = RealPath(folder);
  // Both sides are in real form, so links higher up in the path do not matter. In /d, a link to
  // b.txt gives the parent /d and is taken; one to sub/b.txt gives /d/sub and is refused.
  if (!real_folder || target->parent_path() != *real_folder) return std::nullopt;
  return target;
}

bool IsWriteProtected(const struct stat& st) {
  const uid_t uid = ::geteuid();
  // The first class that fits decides alone: an owner facing mode 0066 is refused although group
  // and others may write. Root as owner is judged here too, so its own 0444 file counts as
  // protected.
  if (uid == st.st_uid) return (st.st_mode & S_IWUSR) == 0;
  if (uid == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  if (InGroup(st.st_gid)) return (st.st_mode & S_IWGRP) == 0;
  return (st.st_mode & S_IWOTH) == 0;
}

bool WriteFileSafely(const std::filesystem::path& path, std::string_view data, std::string* error) {
  if (path.filename().empty()) return Fail(error, "no file name in '" + path.string() + "'");
  const std::optional<std::filesystem::path> inside = ResolveInFolder(path);
  if (!inside) {
    return Fail(error, "cannot write '" + path.string() + "': a link that leads out of its folder");
  }
  // The rename goes to the resolved file, which is why a link survives; the messages mostly name
  // path, as the caller gave it.
  const std::filesystem::path& target = *inside;
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

  // The target must be a plain file that may be written, or not exist. A
  // rename would replace a write-protected file (only the folder's
  // permission counts for it) and fails over a folder: say so before
  // writing anything.
  struct stat old_stat {};
  const bool exists = ::stat(target.c_str(), &old_stat) == 0;
  if (exists && !S_ISREG(old_stat.st_mode)) {
    return Fail(error,
                Describe("cannot replace", path, S_ISDIR(old_stat.st_mode) ? EISDIR : EINVAL));
  }
  if (exists && IsWriteProtected(old_stat))
    return Fail(error, Describe("cannot replace", path, EACCES));

  SafeWriteCalls& calls = SafeWriteSystemCalls();
  std::filesystem::path temp;
  int fd = -1;
  // Only a name clash (EEXIST) leads to another try, at most 100 in all; any other error would
  // come back with each name and ends the loop.
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The temporary must lie in the target's folder, because rename cannot move a file to another
    // file system.
    RN_GCC12_FALSE_RESTRICT(temp = folder /
                                   ("." + target.filename().string() + TempSuffix(attempt));)
    fd = calls.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(error, Describe("cannot create a file in", folder, errno));

  // Closes the descriptor if it is still open and removes the temporary. The error number comes in
  // as a value, since close and unlink may change errno before the text is made.
  auto give_up = [&](const std::string& what, int err) {
    if (fd >= 0) calls.close(fd);
    ::unlink(temp.c_str());
    return Fail(error, Describe(what, path, err));
  };

  // The mask drops the file type and keeps the permission bits. A new file has no old mode and
  // keeps what open gave it, 0666 less the umask.
  if (exists) (void)::fchmod(fd, old_stat.st_mode & 07777);  // best effort
  const char* p = data.data();
  size_t left = data.size();
  // A write may take only part of the data: of 10 bytes with 4 taken, 6 go into the next call.
  // Empty data skips the loop and gives an empty file.
  while (left > 0) {
    const ssize_t n = calls.write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return give_up("cannot write", errno);
    }
    if (n == 0) return give_up("cannot write", ENOSPC);  // no progress: the disk is full
    p += n;
    left -= static_cast<size_t>(n);
  }
  // EINVAL and ENOTSUP mean that the file system cannot flush such a file, which is not a failed
  // write.
  if (calls.fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
    return give_up("cannot write", errno);
  const int closed = calls.close(fd);
  // Cleared even when the close failed, so that give_up does not close the number again; by then
  // it may belong to another file.
  fd = -1;
  if (closed != 0) return give_up("cannot write", errno);
  if (calls.rename(temp.c_str(), target.c_str()) != 0) return give_up("cannot replace", errno);
  return true;
}

std::optional<FileReader> FileReader::Open(const std::filesystem::path& path, Links links,
                                           ReadFailure* why) {
  ReadFailure failure;
  struct stat st {};
  const int fd = OpenPlainFile(path, links, failure, st);
  if (fd < 0) {
    if (why) *why = failure;
    return std::nullopt;
  }
  return FileReader(fd, static_cast<size_t>(std::max<off_t>(st.st_size, 0)));
}

FileReader::FileReader(FileReader&& other) noexcept : fd_(other.fd_), size_(other.size_) {
  // The moved-from reader must give up the descriptor, or its destructor would close it under the
  // new owner.
  other.fd_ = -1;
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

// May give fewer bytes than asked before the end; only 0 means the end. A read broken off by a
// signal (EINTR) is repeated.
std::optional<size_t> FileReader::Read(char* data, size_t size, ReadFailure* why) {
  for (;;) {
    const ssize_t n = ::read(fd_, data, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno == EINTR) continue;
    if (why) *why = {ReadFailure::Kind::kRead, errno};
    return std::nullopt;
  }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t max_bytes,
                                         Links links, ReadFailure* why) {
  std::optional<FileReader> file = FileReader::Open(path, links, why);
  if (!file) return std::nullopt;
  std::string out;
  // The size is only a hint for the reservation; the loop goes by what the reads give, so a file
  // that has grown or shrunk since is still read correctly up to max_bytes.
  out.reserve(std::min(file->Size(), max_bytes));
  char buf[65536];
  while (out.size() < max_bytes) {
    // With max_bytes 70000 the first request is for 65536 bytes and, if that is filled, the second
    // for 4464.
    const size_t want = std::min(sizeof buf, max_bytes - out.size());
    const std::optional<size_t> n = file->Read(buf, want, why);
    if (!n) return std::nullopt;
    if (*n == 0) break;
    out.append(buf, *n);
  }
  return out;
}

bool IsReadableFile(const std::filesystem::path& path) {
  ReadFailure failure;
  struct stat st {};
  const int fd = OpenPlainFile(path, Links::kStayInFolder, failure, st);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  if (name.find_first_not_of('.') == std::string_view::npos) return false;  // ".", "..", ...
  for (const char ch : name) {
    // As a signed char, a byte from 128 up would be negative and fall under the test for control
    // characters; unsigned, such letters are accepted.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) return false;
    if (ch == '/' || ch == '\\' || ch == ':' || ch == '*' || ch == '?') return false;
  }
  return true;
}

}  // namespace rn
