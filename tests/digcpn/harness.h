// Running digcpn on the headless machine in tests: a temp folder as the
// current folder, pattern and network fixtures, screenshots, and reading
// the three pattern panels of the operation screen.
#pragma once

#include <filesystem>
#include <string>

#include "digcpn/core/network_file.h"
#include "digcpn/program.h"
#include "digits_fixture.h"
#include "pc/headless.h"
#include "tests/support/harness.h"

namespace digcpn::testing {

inline std::filesystem::path OutputDir() { return rn::testing::OutputDir("digcpn-shots"); }
using rn::testing::ReadText;
using rn::testing::TempFolder;
using rn::testing::WriteText;

// The fixture digits as a pattern file.
inline void WriteFixturePad(const std::string& name) { WriteText(name, FixtureDigits().ToBytes()); }

inline pc::HeadlessOptions Options(int driver = 9) {
  pc::HeadlessOptions o;
  o.graph_driver = driver;
  o.idle_limit = std::chrono::seconds(3);  // a run that only polls ends 3 s after its last key
  return o;
}

// Runs the program to its end; returns the exit code.
inline int RunProgram(pc::HeadlessMachine& hm, const pc::KeyScript& keys, Program& p) {
  hm.Feed(keys);
  return hm.Run([&] { RunMainMenu(p); });
}

// Runs the program until the script runs out (the screen stays as it was
// then); false when the program ended before.
inline bool RunUntilKeysEnd(pc::HeadlessMachine& hm, const pc::KeyScript& keys, Program& p) {
  hm.Feed(keys);
  try {
    hm.Run([&] { RunMainMenu(p); });
  } catch (const pc::ScriptExhausted&) {
    return true;
  }
  return false;
}

inline void Shot(const pc::HeadlessMachine& hm, const std::string& name) {
  hm.Screenshot(OutputDir() / (name + ".png"));
}

// The pattern shown in panel 1, 2 or 3 of the operation screen, read back
// from the attributes of its cells (119 lit, 68 dark, 0 when neither).
inline digitkit::Pattern PanelPattern(const pc::HeadlessMachine& hm, int panel) {
  digitkit::Pattern p;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 6; ++c) {
      const uint8_t a = hm.Attr(17 * panel + 2 * c - 1, r + 8);
      const uint8_t b = hm.Attr(17 * panel + 2 * c, r + 8);
      p.At(r, c) = a != b ? 0 : a == 119 ? 1 : a == 68 ? -1 : 0;
    }
  }
  return p;
}

}  // namespace digcpn::testing
