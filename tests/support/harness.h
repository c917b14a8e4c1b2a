// What every program's tests need to run screens on the headless machine:
// a folder for screenshots, a fresh current folder, and scripted runs.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "pc/headless.h"

namespace rn::testing {

// Where screenshots go: $RN_TEST_OUTPUT (set by ctest), or a folder of the
// given name in the temp dir.
inline std::filesystem::path OutputDir(std::string_view fallback) {
  const char* env = std::getenv("RN_TEST_OUTPUT");
  std::filesystem::path dir = env && *env ? std::filesystem::path(env)
                                          : std::filesystem::temp_directory_path() / fallback;
  std::filesystem::create_directories(dir);
  return dir;
}

// A fresh folder that is the current folder while the object lives.
class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("rn-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Runs body on a headless machine fed with keys; returns the exit code.
inline int RunWith(pc::HeadlessMachine& hm, const pc::KeyScript& keys,
                   const std::function<void()>& body) {
  hm.Feed(keys);
  return hm.Run(body);
}

}  // namespace rn::testing
