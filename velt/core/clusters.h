// The cluster set: the random set, and the rules of the cluster dialog
// (count key, flags of a new count, classes handed out, the probability
// remainder) and of the parameters dialog's layer field.
//
// Usage (DefineClusters):
//   if (auto n = velt::CountFromKey(key)) velt::SetClusterCount(st, *n);
//     // (call velt::MarkCountChosen(st) for every count key read, valid or not)
//   T: velt::BeginClusterEntry(st);
//      for k = 1..n: uint8_t c = velt::OfferClass(st, k);   // class[k] = counter
//        digit d: if (velt::ClassFromDigit(st, d)) st.clusters.classOf[k] = d;
//        N:       st.clusters.classOf[k] = velt::NextClass(st, st.clusters.classOf[k]);
//        R/C:     st.clusters.shape[SlotOfCluster(k)] = ...; value fields ...
//        velt::EndCluster(st, k);
//   P: velt::BeginProbabilityEntry(st);
//      for i = 1..n-1: value field for probability[i + 2]
//      if (auto last = velt::FinishProbabilities(st)) show *last with "%";
//      else show "Percentuais Incorretos"
//   A: velt::RandomClusters(st, rn::ClockSeed(h, m, s, hs));
//
// Menu S with no clusters: velt::RandomClusters(st, clock seed) as well.
#pragma once

#include <cstdint>
#include <optional>

#include "velt/core/state.h"

namespace velt {

// Reseeds st.rng with clockSeed (the only reseeding of the program); n =
// Random(3) + 2 and count chosen when no count was chosen (or the count is
// not 1 to 5); classes: first
// class 1, each later cluster with Random(5) = 0 one of the classes already
// given (1 + Random(counter - 1)), else a new one; shape circle when
// Random(100) is odd; sizes 0.07 * random real + 0.03 (circle: radius;
// rectangle: height, then width); centre x, y = 0.9 - 1.8 * random real
// until it lies at least 0.3 from the centre of every slot 1 to i - 1
// (slots 1 and 2 at the origin). Sets clusters defined, clears saved;
// probabilities, synapses and biases are not touched.
void RandomClusters(State& st, uint32_t clockSeed);

// Count prompt: the key '1' to '5' gives the count; every other key nullopt.
std::optional<uint8_t> CountFromKey(uint8_t key);
// Every key read at the count prompt sets count chosen.
void MarkCountChosen(State& st);
// A new count n (1 to 5): count chosen; clears simulation has run, saved,
// clusters defined, probabilities entered, synapses entered, biases entered.
void SetClusterCount(State& st, uint8_t n);

// Key T: clusters defined, class counter = 1.
void BeginClusterEntry(State& st);
// Start of cluster k: class[k] = class counter; returns it.
uint8_t OfferClass(State& st, int k);
// A digit key '1' to '9' chooses that class when it lies from 1 to the
// class counter; nullopt otherwise (the key is ignored).
std::optional<uint8_t> ClassFromDigit(const State& st, uint8_t key);
// Key N: class + 1, or 1 when that passes the class counter.
uint8_t NextClass(const State& st, uint8_t cls);
// End of cluster k: if k < n and class[k] equals the counter, counter + 1.
void EndCluster(State& st, int k);

// Key P: clears probabilities entered.
void BeginProbabilityEntry(State& st);
// The remainder 100 - probabilities of slots 3 to n + 1 (held to the
// largest Real6 of its sign when it leaves the range).
Real6 ProbabilityRemainder(const State& st);
// When the remainder is 0 or more: slot n + 2 gets it, probabilities
// entered is set and the remainder is returned; otherwise ("Percentuais
// Incorretos", also for a remainder beyond the range of a Real6) nothing
// changes (the flag stays cleared) and nullopt is returned.
std::optional<Real6> FinishProbabilities(State& st);

// Parameters dialog, layer field: a typed value is taken when -1 < v < 3
// (else the field is asked again: false). The new two-layer choice: for
// 0 < v < 3 true exactly when v = 2; otherwise (nothing typed, or
// -1 < v <= 0) unchanged.
bool LayerFieldAccepts(Real6 v);
bool LayerChoiceAfter(Real6 v, bool typed, bool current);

}  // namespace velt
