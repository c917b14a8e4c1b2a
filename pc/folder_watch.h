// Whether a folder of the host has changed since a moment: what lets the
// directory search read a folder once and still see the files created or
// removed while a program goes through it (dos.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// Watches one folder from its construction on. A change is an entry
// created, removed, renamed in or out, written or given other permissions,
// or the folder itself moved or removed; reading the folder or its files
// is none. Changes made before the watch began do not count, so a folder
// read after the construction is read with every change it does not show
// still to come. Where the host cannot watch (no such folder, or its limit
// of watches reached), Changed always answers yes.
//
// All watches of a process share one host watch per folder, so that a
// watch costs a system call or two, not a file; they may live in several
// threads.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // True once the folder has changed since the construction, and from
  // then on.
  bool Changed();

 private:
  int wd_ = -1;              // the host's watch; -1 when there is none
  uint64_t start_ = 0;       // the folder's count of changes when the watch began
  uint64_t generation_ = 0;  // of the process's watches (a forked child has its own)
  bool changed_ = false;
};

}  // namespace pc
