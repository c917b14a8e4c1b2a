// Running the toolkit on the headless machine in tests.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "pc/headless.h"

namespace digitkit::testing {

// Where screenshots go: $RN_TEST_OUTPUT, or a folder in the temp dir.
inline std::filesystem::path OutputDir() {
  const char* env = std::getenv("RN_TEST_OUTPUT");
  std::filesystem::path dir =
      env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "digitkit-shots";
  std::filesystem::create_directories(dir);
  return dir;
}

// A fresh folder that is the current folder while the object lives.
class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("digitkit-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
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

}  // namespace digitkit::testing
