// Running VELT's screens on the headless machine in tests.
#pragma once

#include <filesystem>
#include <string>

#include "pc/headless.h"
#include "tests/support/harness.h"
#include "velt/program.h"

namespace velt::testing {

inline std::filesystem::path OutputDir() { return rn::testing::OutputDir("velt-shots"); }
using rn::testing::RunWith;
using rn::testing::TempFolder;

// Fast scripted runs: a run that only polls ends 3 s of emulated time after
// its last key.
inline pc::HeadlessOptions Quick(int driver = 3) {
  pc::HeadlessOptions o;
  o.graph_driver = driver;
  o.idle_limit = std::chrono::seconds(3);
  return o;
}

// Runs the whole program to its end; returns the exit code.
inline int RunProgram(pc::HeadlessMachine& hm, const pc::KeyScript& keys, Program& p) {
  hm.Feed(keys);
  return hm.Run([&] { MainLoop(p); });
}

// Runs the program until its keys run out, leaving the screen as it stood
// then; false when the program ended before. A program that only polls (a
// running simulation) is stopped 3 s of emulated time later, wherever it
// stands, possibly in the middle of a frame.
inline bool RunUntilKeysEnd(pc::HeadlessMachine& hm, const pc::KeyScript& keys, Program& p) {
  hm.Feed(keys);
  try {
    hm.Run([&] { MainLoop(p); });
  } catch (const pc::ScriptExhausted&) {
    return true;
  }
  return false;
}

inline void Shot(const pc::HeadlessMachine& hm, const std::string& name) {
  hm.Screenshot(OutputDir() / (name + ".png"));
}

// The 1-based column where text starts on a row, 0 when it is not there.
inline int ColumnOf(const pc::HeadlessMachine& hm, int row, const std::string& text) {
  const std::string r = hm.Row(row);
  const size_t at = r.find(text);
  if (at == std::string::npos) return 0;
  int col = 1;
  for (size_t i = 0; i < at; ++i) {
    if ((static_cast<unsigned char>(r[i]) & 0xC0) != 0x80) ++col;
  }
  return col;
}

// Pixels of a colour in a rectangle of the screen (graphics mode).
inline int CountPixels(const pc::HeadlessMachine& hm, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += hm.Pixel(x, y) == colour;
  }
  return n;
}

}  // namespace velt::testing
