// Running the toolkit on the headless machine in tests.
#pragma once

#include <filesystem>

#include "pc/headless.h"
#include "tests/support/harness.h"

namespace digitkit::testing {

inline std::filesystem::path OutputDir() { return rn::testing::OutputDir("digitkit-shots"); }
using rn::testing::RunWith;
using rn::testing::TempFolder;

}  // namespace digitkit::testing
