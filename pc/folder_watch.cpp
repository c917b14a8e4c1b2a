#include "pc/folder_watch.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace pc {
namespace {

constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                              IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The process's one inotify instance and, for each folder watched (by the
// host's watch number), how many FolderWatch objects use it and how many
// changes it has seen. A forked child starts a fresh instance of its own:
// the queue of events would otherwise be read by both processes, each
// taking events from the other.
class Watcher {
 public:
  static Watcher& Get() {
    static Watcher* const watcher = new Watcher;  // never destroyed: a watch may outlive it
    return *watcher;
  }

  // Begins a watch of the folder: its host watch, or -1 when there is
  // none; `start` gets the folder's count of changes so far and
  // `generation` the instance's.
  int Add(const std::string& folder, uint64_t& start, uint64_t& generation) {
    std::lock_guard lock(mutex_);
    RenewAfterFork();
    if (fd_ < 0) return -1;
    const int wd = ::inotify_add_watch(fd_, folder.c_str(), kChanges);
    if (wd < 0) return -1;
    // The changes queued so far happened before the folder is read.
    Drain();
    if (fd_ < 0) return -1;
    Folder& f = folders_[wd];
    if (f.gone) {  // the number of a watch the host ended, given again
      f.gone = false;
      ++f.changes;
    }
    ++f.users;
    start = f.changes;
    generation = generation_;
    return wd;
  }

  bool Changed(int wd, uint64_t start, uint64_t generation) {
    std::lock_guard lock(mutex_);
    RenewAfterFork();
    if (generation != generation_) return true;
    Drain();
    const auto it = folders_.find(wd);
    return it == folders_.end() || it->second.changes != start;
  }

  void Release(int wd, uint64_t generation) {
    std::lock_guard lock(mutex_);
    RenewAfterFork();
    if (generation != generation_) return;
    const auto it = folders_.find(wd);
    if (it == folders_.end() || --it->second.users > 0) return;
    if (!it->second.gone && fd_ >= 0) ::inotify_rm_watch(fd_, wd);
    folders_.erase(it);
  }

 private:
  struct Folder {
    unsigned users = 0;
    uint64_t changes = 0;
    bool gone = false;  // the host ended the watch (the folder was removed)
  };

  Watcher() {
    Open();
    ::pthread_atfork([] { Get().mutex_.lock(); }, [] { Get().mutex_.unlock(); },
                     [] {
                       Get().forked_ = true;
                       Get().mutex_.unlock();
                     });
  }

  void Open() { fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

  // In a forked child: the parent's watches are not this process's.
  void RenewAfterFork() {
    if (!forked_) return;
    forked_ = false;
    if (fd_ >= 0) ::close(fd_);
    folders_.clear();
    ++generation_;
    Open();
  }

  // Counts every queued event against its folder; an overflow of the
  // queue, or a failing read, counts as a change of every folder.
  void Drain() {
    alignas(inotify_event) char events[4096];
    for (;;) {
      const ssize_t got = ::read(fd_, events, sizeof events);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (got <= 0) {
        for (auto& entry : folders_) ++entry.second.changes;
        ::close(fd_);
        fd_ = -1;
        return;
      }
      for (size_t at = 0; at + sizeof(inotify_event) <= static_cast<size_t>(got);) {
        inotify_event event;
        std::memcpy(&event, events + at, sizeof event);
        at += sizeof event + event.len;
        if (event.mask & IN_Q_OVERFLOW) {
          for (auto& entry : folders_) ++entry.second.changes;
          continue;
        }
        const auto it = folders_.find(event.wd);
        if (it == folders_.end()) continue;  // a watch already let go
        ++it->second.changes;
        if (event.mask & IN_IGNORED) it->second.gone = true;
      }
    }
  }

  std::mutex mutex_;
  int fd_ = -1;
  bool forked_ = false;
  uint64_t generation_ = 0;
  std::unordered_map<int, Folder> folders_;
};

}  // namespace

FolderWatch::FolderWatch(const std::string& folder) {
  wd_ = Watcher::Get().Add(folder, start_, generation_);
}

FolderWatch::~FolderWatch() {
  if (wd_ >= 0) Watcher::Get().Release(wd_, generation_);
}

bool FolderWatch::Changed() {
  if (changed_) return true;
  changed_ = wd_ < 0 || Watcher::Get().Changed(wd_, start_, generation_);
  if (changed_ && wd_ >= 0) {
    // Changed for good: the host's watch is no longer needed.
    Watcher::Get().Release(wd_, generation_);
    wd_ = -1;
  }
  return changed_;
}

}  // namespace pc
