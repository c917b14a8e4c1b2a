// hopmap's tables: the regions of the map (the sea and the countries), the
// table of borders, the states of the neurons and their connection weights,
// with the index ranges the program works in.
//
// Indexing:
// - Regions are numbered 0 (the sea) to 50; a map of N countries uses 0 to N.
//   CountryTable and AdjacencyTable are indexed by region number directly.
// - Neurons are numbered -3 to 200: the neuron of region c and colour k
//   (1 to 4) is 4c + k - 4 (NeuronOf), so the sea's neurons are -3 to 0 and a
//   map of N countries uses -3 to 4N. NeuronStates and WeightMatrix take these
//   numbers as they are and keep the offset of 3 to themselves.
// Every accessor checks its index and throws std::out_of_range for one outside
// its range, so a stray index can never touch memory outside a table.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "common/real6.h"

namespace hopmap {

using rn::Real6;

inline constexpr int kMaxCountries = 50;
inline constexpr int kRegionCount = kMaxCountries + 1;      // 0 to 50
inline constexpr int kFirstNeuron = -3;
inline constexpr int kLastNeuron = 4 * kMaxCountries;       // 200
inline constexpr int kNeuronCount = kLastNeuron - kFirstNeuron + 1;  // 204
inline constexpr int kColours = 4;

// The neuron that says "region c has colour k".
constexpr int NeuronOf(int region, int colour) { return 4 * region + colour - 4; }
// The last neuron of a map of n countries.
constexpr int LastNeuronOf(int n) { return 4 * n; }

// One region. For the sea only Colour is used.
struct Country {
  int32_t X = 0;        // centre, pixels from the left edge of the map viewport
  int32_t Y = 0;        // centre, pixels from the top edge of the map viewport
  uint8_t Radius = 0;   // along x; the drawn disc is Radius * Xasp / Yasp high
  uint8_t Label = 0;    // the letter drawn at the centre
  uint16_t Colour = 0;  // 0: none (drawn black); 1 to 4: palette entries 1 to 4
};

namespace detail {
[[noreturn]] inline void OutOfRange(const char* what) { throw std::out_of_range(what); }
}  // namespace detail

// Regions 0 to 50.
class CountryTable {
 public:
  Country& operator[](int region) { return rows_[Check(region)]; }
  const Country& operator[](int region) const { return rows_[Check(region)]; }

 private:
  static size_t Check(int region) {
    if (region < 0 || region >= kRegionCount) detail::OutOfRange("region out of range");
    return static_cast<size_t>(region);
  }
  std::array<Country, kRegionCount> rows_{};
};

// 1 where two regions share a border; rows and columns 0 to 50.
class AdjacencyTable {
 public:
  uint8_t& operator()(int a, int b) { return cells_[Index(a, b)]; }
  uint8_t operator()(int a, int b) const { return cells_[Index(a, b)]; }
  void Clear() { cells_.fill(0); }

 private:
  static size_t Index(int a, int b) {
    if (a < 0 || a >= kRegionCount || b < 0 || b >= kRegionCount) {
      detail::OutOfRange("adjacency index out of range");
    }
    return static_cast<size_t>(a) * kRegionCount + static_cast<size_t>(b);
  }
  std::array<uint8_t, kRegionCount * kRegionCount> cells_{};
};

// The states (0 or 1) of neurons -3 to 200.
class NeuronStates {
 public:
  uint8_t& operator[](int n) { return states_[Check(n)]; }
  uint8_t operator[](int n) const { return states_[Check(n)]; }
  void Clear() { states_.fill(0); }

 private:
  static size_t Check(int n) {
    if (n < kFirstNeuron || n > kLastNeuron) detail::OutOfRange("neuron out of range");
    return static_cast<size_t>(n - kFirstNeuron);
  }
  std::array<uint8_t, kNeuronCount> states_{};
};

// The 16-bit connection weights, rows and columns -3 to 200, in one block
// on the heap (204 x 204 weights) allocated with the object.
class WeightMatrix {
 public:
  WeightMatrix() : w_(static_cast<size_t>(kNeuronCount) * kNeuronCount, 0) {}
  int16_t& operator()(int p, int q) { return w_[Index(p, q)]; }
  int16_t operator()(int p, int q) const { return w_[Index(p, q)]; }
  void Clear() { std::fill(w_.begin(), w_.end(), int16_t{0}); }

 private:
  static size_t Index(int p, int q) {
    if (p < kFirstNeuron || p > kLastNeuron || q < kFirstNeuron || q > kLastNeuron) {
      detail::OutOfRange("weight index out of range");
    }
    return static_cast<size_t>(p - kFirstNeuron) * kNeuronCount +
           static_cast<size_t>(q - kFirstNeuron);
  }
  std::vector<int16_t> w_;
};

}  // namespace hopmap
