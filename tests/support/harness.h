// What every program's tests need to run screens on the headless machine:
// a folder for screenshots, a fresh current folder (files.h), and scripted
// runs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "pc/headless.h"
#include "tests/support/files.h"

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

// Runs body on a headless machine fed with keys; returns the exit code.
inline int RunWith(pc::HeadlessMachine& hm, const pc::KeyScript& keys,
                   const std::function<void()>& body) {
  hm.Feed(keys);
  return hm.Run(body);
}

}  // namespace rn::testing
