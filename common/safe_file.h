// Reading and writing the files that the programs name: a read learns what
// a name is before it opens anything and reads no more than its format can
// hold; a write never leaves a damaged file (the data goes to a new file
// beside the old one, which is then renamed into place), never replaces a
// write-protected one, and neither follows a symbolic link out of its
// folder.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The DOS form of a name typed in the DOS programs (rn::IsDosFileName) goes
// with the rule of IsPlainFileName below.
#include "common/dos_names.h"

struct stat;

namespace rn {

// What a name that is a symbolic link may lead to.
enum class Links {
  // Names typed in the DOS programs: a link is followed only to a file of
  // the folder that holds the link; a link that leads out of that folder,
  // or to nothing, is neither read nor written.
  kStayInFolder,
  // Names chosen in a desktop file dialog: followed wherever they lead.
  kFollow,
};

// Where a name leads under kStayInFolder: the name itself when it is no
// symbolic link (whether or not it exists); the file at the end of its
// links when that lies in the same folder; nullopt when a link leads out of
// the folder (a subfolder counts as out), to nothing, or round in a loop.
std::optional<std::filesystem::path> ResolveInFolder(const std::filesystem::path& path);

// True when a file may not be written, decided from its permission bits as
// DOS decides from the read-only attribute, the same for every user, root
// included: the owner's write bit for the owner, the group's for a member
// of its group, the others' for anyone else; for root (when not the owner)
// no write bit at all.
bool IsWriteProtected(const struct stat& st);

// Writes data to path through a temporary file in the same folder (a hidden
// ".<name>.tmp<random>") and a rename. The data is flushed to the disk and
// the close checked before the rename, so a full disk or a failed write is
// seen. A file replaced keeps its permissions. A name that is a symbolic
// link to a file of the same folder writes that file (the link stays); one
// leading elsewhere is refused (Links::kStayInFolder). A plain file that is
// write-protected (IsWriteProtected) is refused, and so is anything that is
// not a plain file (a folder, a pipe). On failure the old file (if any) is
// untouched, no temporary is left, false is returned and *error (if given)
// says why.
bool WriteFileSafely(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);

// Why a read (FileReader, ReadWholeFile) gave nothing.
struct ReadFailure {
  enum class Kind {
    kMissing,       // no such file
    kNotPlainFile,  // a folder, a pipe, a device, a socket
    kOutOfFolder,   // a link leading out of its folder (Links::kStayInFolder)
    kOpen,          // there, but could not be opened (error says why)
    kRead,          // opened, but reading failed (error says why)
  };
  Kind kind = Kind::kMissing;
  int error = 0;  // errno of the failing call, 0 when none failed
};

// A plain file opened for reading: what the name is, is known before
// anything is opened, and the file is opened without blocking and confirmed
// to be that same plain file, so a pipe, a device or a folder is refused at
// once, never waited for. Read from its start piece by piece; closed with
// the object.
class FileReader {
 public:
  // nullopt (and *why, if given) when the name is no plain file, cannot be
  // opened, or is a link that the rule does not follow.
  static std::optional<FileReader> Open(const std::filesystem::path& path,
                                        Links links = Links::kStayInFolder,
                                        ReadFailure* why = nullptr);
  FileReader(FileReader&& other) noexcept;
  FileReader& operator=(FileReader&&) = delete;
  ~FileReader();

  // The file's size when it was opened.
  size_t Size() const { return size_; }
  // Reads the next bytes, at most size of them, into data: how many were
  // read, 0 at the end; nullopt (and *why, if given) when the read fails.
  std::optional<size_t> Read(char* data, size_t size, ReadFailure* why = nullptr);

 private:
  FileReader(int fd, size_t size) : fd_(fd), size_(size) {}
  int fd_;
  size_t size_;
};

// Reads at most max_bytes bytes from the start of a plain file; a longer
// file gives its first max_bytes bytes, so a reader that must tell a longer
// file from one of its size passes its size + 1. Opened as FileReader opens
// a file. nullopt (and *why, if given) when it is not a plain file, cannot
// be opened or read, or is a link that the rule does not follow.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t max_bytes,
                                         Links links = Links::kStayInFolder,
                                         ReadFailure* why = nullptr);

// True when ReadWholeFile would read the file: a plain file (a link only
// within its folder) that opens for reading. Opens it, reads nothing.
bool IsReadableFile(const std::filesystem::path& path);

// A name typed by the user that stays in the current folder: not empty, at
// most 255 bytes, not "." or ".." (nor any name of dots only), no folder
// separator ("/" or "\"), no drive (":"), no wildcard (* ?), no control
// characters.
bool IsPlainFileName(std::string_view name);

// The system calls through which WriteFileSafely writes, so that a test can
// make one of them fail (a full disk, an I/O error, a read-only medium).
// A test replaces members and puts the defaults back with
// `SafeWriteSystemCalls() = SafeWriteCalls{};`.
struct SafeWriteCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;  // the temporary
  std::function<ssize_t(int fd, const void* data, size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
  SafeWriteCalls();
};
SafeWriteCalls& SafeWriteSystemCalls();

}  // namespace rn
