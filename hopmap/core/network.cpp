/*
 * Colours the map by letting neurons inhibit each other until a sweep changes nothing. Borders
 * become weights, a sweep updates the states in place, and the colours decoded from them are what
 * the error count reads. The weights must therefore be built before the first sweep.
 */
#include "hopmap/core/network.h"

namespace hopmap {

void BuildWeights(int n, WeightMatrix& w, const AdjacencyTable& adj) {
  for (int c1 = 0; c1 <= n; ++c1) {
    for (int k1 = 1; k1 <= kColours; ++k1) {
      const int p = NeuronOf(c1, k1);
      for (int c2 = 0; c2 <= n; ++c2) {
        const int a = adj(c1, c2);
        for (int k2 = 1; k2 <= kColours; ++k2) {
          const int q = NeuronOf(c2, k2);
          w(p, q) = static_cast<int16_t>(-2 - SameIndex(c1, c2) * (1 - SameIndex(k1, k2)) -
                                         a * (1 - SameIndex(c1, c2)) * SameIndex(k1, k2));
        }
      }
    }
  }
}

int NetInput(int n, int q, const WeightMatrix& w, const NeuronStates& s) {
  // Every neuron that is on subtracts 2, and 1 more if it conflicts with q. In a valid colouring
  // of n = 3, four neurons are on: 8 - 8 = 0 keeps each of them, while an off neuron gets -1 or
  // less and stays off.
  int net = BiasOf(n);
  for (int m = kFirstNeuron; m <= LastNeuronOf(n); ++m) net += s[m] * w(m, q);
  return net;
}

bool UpdateNetwork(int n, const WeightMatrix& w, NeuronStates& s, CountryTable& t) {
  bool changed = false;
  for (int q = kFirstNeuron; q <= LastNeuronOf(n); ++q) {
    const int net = NetInput(n, q, w, s);
    const uint8_t before = s[q];
    if (net > 0) {
      s[q] = 1;
    } else if (net < 0) {
      s[q] = 0;
    }
    if (s[q] != before) changed = true;
  }
  DecodeColours(n, s, t);
  return changed;
}

void DecodeColours(int n, const NeuronStates& s, CountryTable& t) {
  constexpr uint16_t kSeveral = 5;
  for (int c = 0; c <= n; ++c) {
    uint16_t colour = 0;
    for (int k = 1; k <= kColours; ++k) {
      // The marker 5 must outlast further neurons: 1, 2 and 3 on give 1, 5, 5 and finally 0,
      // whereas resetting to 0 at once would end with colour 3.
      if (s[NeuronOf(c, k)] == 1) colour = colour == 0 ? static_cast<uint16_t>(k) : kSeveral;
    }
    t[c].Colour = colour == kSeveral ? 0 : colour;
  }
}

int ErrorCount(int n, const CountryTable& t, const AdjacencyTable& adj) {
  int errors = 0;
  for (int i = 0; i <= n; ++i) {
    if (t[i].Colour == 0) ++errors;
  }
  for (int i = 0; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      const uint16_t ci = t[i].Colour;
      if (adj(i, j) == 1 && ci >= 1 && ci <= kColours && ci == t[j].Colour) ++errors;
    }
  }
  return errors;
}

}  // namespace hopmap
