// Files in tests: a fresh folder that is removed afterwards, and a file's
// bytes written and read back.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "common/safe_file.h"

namespace rn::testing {

// A fresh folder in the temp dir, removed with all it holds when the object
// goes, with a sibling folder "elsewhere" beside it for what lies outside.
// By default it is the current folder while the object lives (the programs'
// names are names of the current folder); Current::kKeep leaves the current
// folder as it is, for tests that name their files by path().
class TempFolder {
 public:
  enum class Current { kEnter, kKeep };

  explicit TempFolder(Current current = Current::kEnter) {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("rn-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    path_ = root_ / "here";
    std::filesystem::create_directories(path_);
    std::filesystem::create_directories(Elsewhere());
    if (current == Current::kEnter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (previous_) fs::current_path(*previous_, ec);
    // A folder that a test left without write or search permission would
    // keep what it holds.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
      }
    }
    fs::remove_all(root_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder beside this one ("../elsewhere").
  std::filesystem::path Elsewhere() const { return root_ / "elsewhere"; }

 private:
  std::filesystem::path root_;
  std::filesystem::path path_;
  std::optional<std::filesystem::path> previous_;
};

// Writes text as the whole file p; returns p.
inline std::filesystem::path WriteText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

// A file's bytes ("<none>" when it cannot be read).
inline std::string ReadText(const std::filesystem::path& p) {
  return rn::ReadWholeFile(p, size_t{64} << 20).value_or("<none>");
}

}  // namespace rn::testing
