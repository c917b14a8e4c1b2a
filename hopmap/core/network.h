// The colouring network: a Hopfield network of two-state neurons, four for
// every region (the sea and each country), one for each of the four map
// colours. The weights come from the borders; one asynchronous sweep updates
// every neuron in number order, and every region's colour is then read off
// its four neurons. All in whole numbers.
//
// Usage (one map of n countries, tables cleared, borders found):
//   do {
//     hopmap::BuildWeights(n, st.weights, st.adjacency);
//     changed = hopmap::UpdateNetwork(n, st.weights, st.neurons, st.countries);
//     errors = hopmap::ErrorCount(n, st.countries, st.adjacency);
//   } while (changed);
#pragma once

#include <cstdint>

#include "hopmap/core/tables.h"

namespace hopmap {

// 1 when a = b, else 0.
constexpr int SameIndex(int a, int b) { return a == b ? 1 : 0; }

// The constant input of every neuron: 2 (n + 1).
constexpr int BiasOf(int n) { return 2 * (n + 1); }

// The weights between all neurons -3 to 4n: for the neurons of region c1,
// colour k1 and region c2, colour k2,
//   -2 - S(c1,c2) (1 - S(k1,k2)) - Adjacency[c1][c2] (1 - S(c1,c2)) S(k1,k2):
// -2 for a neuron with itself and for unrelated pairs, -3 for two colours of
// one region and for one colour in two regions that share a border.
void BuildWeights(int n, WeightMatrix& w, const AdjacencyTable& adj);

// The net input of neuron q: 2 (n + 1) + the sum over m = -3 to 4n of
// state[m] * w[m][q], its own state included.
int NetInput(int n, int q, const WeightMatrix& w, const NeuronStates& s);

// One sweep, neurons -3 to 4n in increasing order, each new state used by
// the neurons after it: a net input above 0 turns a neuron on, below 0 off,
// exactly 0 keeps it. Then the colour of every region 0 to n is decoded
// (DecodeColours). True when at least one neuron changed.
bool UpdateNetwork(int n, const WeightMatrix& w, NeuronStates& s, CountryTable& t);

// Colour of region c := the k of its only neuron that is on; 0 when none or
// more than one of its four neurons is on.
void DecodeColours(int n, const NeuronStates& s, CountryTable& t);

// The regions (sea included) without a colour, plus the pairs of bordering
// regions i < j that have the same colour 1 to 4.
int ErrorCount(int n, const CountryTable& t, const AdjacencyTable& adj);

}  // namespace hopmap
