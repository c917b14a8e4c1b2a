// Running digbp on the headless machine in tests: a temporary current
// folder, fixture files, whole runs from key scripts and screenshots.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/fixtures.h"
#include "digbp/core/network.h"
#include "digbp/program.h"
#include "pc/headless.h"

namespace digbp::testing {

// Where screenshots go: $RN_TEST_OUTPUT, or a folder in the temp dir.
inline std::filesystem::path OutputDir() {
  const char* env = std::getenv("RN_TEST_OUTPUT");
  std::filesystem::path dir =
      env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "digbp-shots";
  std::filesystem::create_directories(dir);
  return dir;
}

// A fresh folder that is the current folder while the object lives.
class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("digbp-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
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

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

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
  for (int r = 1; r <= 25; ++r) out += "|" + hm.Row(r) + "\n";
  return out;
}

inline pc::HeadlessOptions Quick() {
  pc::HeadlessOptions o;
  o.idle_limit_ns = 3'000'000'000;  // a run without keys ends after 3 s
  return o;
}

inline void Shot(pc::HeadlessMachine& hm, const std::string& name) {
  hm.Screenshot(OutputDir() / (name + ".png"));
}

}  // namespace digbp::testing
