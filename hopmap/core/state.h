// hopmap's whole state in one object, made fresh for every run of the
// program: the tables of tables.h, the country count, the two scale factors
// and the colouring's progress.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/real6.h"
#include "hopmap/core/tables.h"

namespace hopmap {

struct MapState {
  CountryTable countries;   // 0 the sea, 1 to N the countries of the map
  AdjacencyTable adjacency;
  NeuronStates neurons;
  WeightMatrix weights;
  uint8_t countryCount = 0;  // N: 3 to 50 for a map, 0 ends the program
  Real6 xScale = 1;          // factor of horizontal pixel distances
  Real6 yScale = 1;          // of vertical ones: Xasp / Yasp, set at every graphics start
  // The colours of palette entries 1 to 4 (entry 0 unused): Yellow, Red,
  // Blue, Green.
  std::array<uint16_t, kColours + 1> mapPalette{0, 14, 4, 1, 2};
  uint16_t stableSweeps = 0;  // consecutive sweeps that changed no neuron
  bool running = false;       // true while the current map is being coloured
};

// Sets every weight, every border and every neuron state to 0 (before every
// count question). The countries are not touched.
void ClearTables(MapState& st);

// The count question's rule on the typed line: the whole number 0 (end) or
// 3 to 50 is an answer; anything else (1, 2, above 50, negative, a text
// that is not a whole number) gives nullopt and is asked again.
std::optional<uint8_t> ParseCountAnswer(std::string_view typed);

}  // namespace hopmap
