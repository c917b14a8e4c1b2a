// Running kohsim's screens on the headless machine in tests.
#pragma once

#include <filesystem>

#include "pc/headless.h"
#include "tests/support/harness.h"

namespace kohsim::testing {

inline std::filesystem::path OutputDir() { return rn::testing::OutputDir("kohsim-shots"); }
using rn::testing::RunWith;
using rn::testing::TempFolder;

}  // namespace kohsim::testing
