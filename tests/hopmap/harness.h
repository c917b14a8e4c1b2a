// Running hopmap on the headless machine in tests: key scripts, runs that
// stop where the script ends, screenshots, and where to look on the map.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "hopmap/program.h"
#include "pc/headless.h"
#include "tests/support/harness.h"

namespace hopmap::testing {

inline std::filesystem::path OutputDir() { return rn::testing::OutputDir("hopmap-shots"); }

inline void Shot(const pc::HeadlessMachine& hm, const std::string& name) {
  hm.Screenshot(OutputDir() / (name + ".png"));
}

inline pc::HeadlessOptions Options(int driver) {
  pc::HeadlessOptions o;
  o.graph_driver = driver;
  o.graph_mode = -1;
  o.idle_limit = std::chrono::minutes(2);  // two minutes of polling without keys
  return o;
}

// Runs the whole program; returns its exit code.
inline int RunProgram(pc::HeadlessMachine& hm, const pc::KeyScript& keys, Program& p) {
  hm.Feed(keys);
  return hm.Run([&] { MapColouringMain(p); });
}

// Runs the program until the script runs out, leaving the screen as it
// stood then. False when the program ended before.
inline bool RunUntilKeysEnd(pc::HeadlessMachine& hm, const pc::KeyScript& keys, Program& p) {
  hm.Feed(keys);
  try {
    hm.Run([&] { MapColouringMain(p); });
  } catch (const pc::ScriptExhausted&) {
    return true;
  }
  return false;
}

// The y radius of a disc of x radius r as the graphics library draws it in
// a mode with the given aspect factor (Xasp / 10000).
inline int DrawnHeight(int r, int xasp) { return (r * xasp + 5000) / 10000; }

// A screen pixel well inside the disc of country i that no disc drawn after
// it covers and that lies clear of its letter; nullopt when there is none.
inline std::optional<std::pair<int, int>> VisiblePixel(const MapState& st, int i, int xasp) {
  const Country& c = st.countries[i];
  const int ry = DrawnHeight(c.Radius, xasp);
  auto inside = [&](const Country& d, int x, int y, double limit) {
    const double rx = d.Radius, dy_r = DrawnHeight(d.Radius, xasp);
    const double u = (x - d.X) / rx, v = (y - d.Y) / dy_r;
    return u * u + v * v <= limit;
  };
  for (int dy = -ry; dy <= ry; ++dy) {
    for (int dx = -c.Radius; dx <= c.Radius; ++dx) {
      const int x = c.X + dx, y = c.Y + dy;
      if (std::abs(dx) <= 6 && std::abs(dy) <= 6) continue;  // the letter
      if (dy == 0) continue;                                 // the hidden radius
      if (!inside(c, x, y, 0.6)) continue;
      bool covered = false;
      for (int j = i + 1; j <= st.countryCount && !covered; ++j) {
        covered = inside(st.countries[j], x, y, 1.4);
      }
      if (!covered) return std::make_pair(50 + x, 50 + y);
    }
  }
  return std::nullopt;
}

// A sea pixel of the map area: outside every disc, clear of the frame.
inline std::optional<std::pair<int, int>> SeaPixel(const MapState& st, int max_x, int max_y,
                                                   int xasp) {
  for (int y = 5; y < max_y - 105; y += 3) {
    for (int x = 5; x < max_x - 105; x += 3) {
      bool covered = false;
      for (int j = 1; j <= st.countryCount && !covered; ++j) {
        const Country& d = st.countries[j];
        const double u = (x - d.X) / double(d.Radius);
        const double v = (y - d.Y) / double(DrawnHeight(d.Radius, xasp));
        covered = u * u + v * v <= 1.4;
      }
      if (!covered) return std::make_pair(50 + x, 50 + y);
    }
  }
  return std::nullopt;
}

}  // namespace hopmap::testing
