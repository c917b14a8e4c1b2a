// Running digbp on the headless machine in tests: a temporary current
// folder, fixture files, whole runs from key scripts and screenshots.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/fixtures.h"
#include "common/warnings.h"
#include "digbp/core/network.h"
#include "digbp/program.h"
#include "pc/headless.h"
#include "tests/support/harness.h"

namespace digbp::testing {

inline std::filesystem::path OutputDir() { return rn::testing::OutputDir("digbp-shots"); }
using rn::testing::ReadText;
using rn::testing::TempFolder;
using rn::testing::WriteText;

// A network of 10 hidden and 10 outputs that knows the fixture digits
// exactly: hidden neuron h fires (+1 as a sign unit) only for the pattern
// of digit h - 1, and output o follows hidden neuron o.
inline NetworkBlock KnowingNetwork(const PatternSet& set) {
  NetworkBlock b;
  b.layerCount = 2;
  b.hiddenNeuronCount = 10;
  b.outputNeuronCount = 10;
  for (int h = 1; h <= 10; ++h) {
    for (int j = 1; j <= kInputs; ++j) b.hiddenWeights[j][h] = set[h - 1].Cell(j) == -1 ? -0.125 : 0.125;
    b.hiddenLayerBias[h] = -(54 - 1) * 0.125;  // only the full match reaches 0 or more
    b.outputWeights[h][h] = 1.0;
  }
  return b;
}

// Runs the whole program to its end; returns its exit code.
inline int RunProgram(pc::HeadlessMachine& hm, const pc::KeyScript& keys, Program& p) {
  hm.Feed(keys);
  return hm.Run([&] { MainProgram(p); });
}

// Runs the program until the script runs out, leaving the screen as it
// stood then. Fails the test if the program ends before.
inline void RunUntilKeysEnd(pc::HeadlessMachine& hm, const pc::KeyScript& keys, Program& p) {
  hm.Feed(keys);
  try {
    hm.Run([&] { MainProgram(p); });
    ADD_FAILURE() << "the program ended before its keys ran out";
  } catch (const pc::ScriptExhausted&) {
  }
}

// The whole text screen, one row a line, for failure messages.
inline std::string Screen(const pc::HeadlessMachine& hm) {
  std::string out;
  for (int r = 1; r <= 25; ++r) {
    RN_GCC12_FALSE_RESTRICT(out += "|" + hm.Row(r) + "\n";)
  }
  return out;
}

inline pc::HeadlessOptions Quick() {
  pc::HeadlessOptions o;
  o.idle_limit = std::chrono::seconds(3);  // a run without keys ends after 3 s
  return o;
}

inline void Shot(pc::HeadlessMachine& hm, const std::string& name) {
  hm.Screenshot(OutputDir() / (name + ".png"));
}

}  // namespace digbp::testing
