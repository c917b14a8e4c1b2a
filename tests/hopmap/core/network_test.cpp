// The colouring network: the weights from a hand-made border table, the
// update rule of a sweep, the decoding of colours and the error count.
#include <gtest/gtest.h>

#include <vector>

#include "hopmap/core/network.h"
#include "hopmap/core/state.h"

namespace hopmap {
namespace {

void Border(AdjacencyTable& a, int i, int j) {
  a(i, j) = 1;
  a(j, i) = 1;
}

// Three countries, the sea bordering all of them, and the borders 1-2 and
// 2-3 (but not 1-3) when chain is set.
MapState ThreeCountries(bool chain) {
  MapState st;
  st.countryCount = 3;
  for (int c = 1; c <= 3; ++c) Border(st.adjacency, 0, c);
  if (chain) {
    Border(st.adjacency, 1, 2);
    Border(st.adjacency, 2, 3);
  }
  return st;
}

std::vector<int> OnNeurons(const NeuronStates& s, int n) {
  std::vector<int> on;
  for (int q = kFirstNeuron; q <= LastNeuronOf(n); ++q)
    if (s[q] == 1) on.push_back(q);
  return on;
}

TEST(WeightsTest, HandMadeBordersGiveTheFourKindsOfWeight) {
  MapState st = ThreeCountries(true);
  BuildWeights(3, st.weights, st.adjacency);
  for (int c1 = 0; c1 <= 3; ++c1) {
    for (int k1 = 1; k1 <= 4; ++k1) {
      for (int c2 = 0; c2 <= 3; ++c2) {
        for (int k2 = 1; k2 <= 4; ++k2) {
          int expected = -2;
          if (c1 == c2 && k1 != k2) expected = -3;                        // one region, two colours
          if (c1 != c2 && k1 == k2 && st.adjacency(c1, c2)) expected = -3;  // bordering, same colour
          EXPECT_EQ(st.weights(NeuronOf(c1, k1), NeuronOf(c2, k2)), expected)
              << c1 << "/" << k1 << " - " << c2 << "/" << k2;
        }
      }
    }
  }
  // A few by number: a neuron with itself, 1 and 3 (no border), 1 and 2.
  EXPECT_EQ(st.weights(5, 5), -2);
  EXPECT_EQ(st.weights(1, 9), -2);
  EXPECT_EQ(st.weights(1, 5), -3);
  EXPECT_EQ(st.weights(-3, 1), -3) << "the sea borders country 1";
  EXPECT_EQ(st.weights(-3, -2), -3);
  // Rows and columns beyond 4N are left alone.
  EXPECT_EQ(st.weights(13, 13), 0);
  EXPECT_EQ(st.weights(-3, 13), 0);
}

TEST(SweepTest, FirstSweepOfTheThreeCountryChain) {
  MapState st = ThreeCountries(true);
  BuildWeights(3, st.weights, st.adjacency);
  EXPECT_EQ(NetInput(3, -3, st.weights, st.neurons), 8) << "the bias alone, 2 (N + 1)";
  EXPECT_TRUE(UpdateNetwork(3, st.weights, st.neurons, st.countries));
  EXPECT_EQ(OnNeurons(st.neurons, 3), (std::vector<int>{-3, -2, -1, 1}));
  // Neurons 8 and 12 see exactly 0 and stay off.
  EXPECT_EQ(NetInput(3, 8, st.weights, st.neurons), 0);
  EXPECT_EQ(NetInput(3, 12, st.weights, st.neurons), 0);
  EXPECT_EQ(st.countries[0].Colour, 0) << "three sea neurons on";
  EXPECT_EQ(st.countries[1].Colour, 1);
  EXPECT_EQ(st.countries[2].Colour, 0);
  EXPECT_EQ(st.countries[3].Colour, 0);
  EXPECT_EQ(ErrorCount(3, st.countries, st.adjacency), 3);
}

// Sweeps until one changes nothing; returns the number of that sweep.
int SweepsToSettle(MapState& st, int limit = 100) {
  for (int sweep = 1; sweep <= limit; ++sweep) {
    BuildWeights(st.countryCount, st.weights, st.adjacency);
    if (!UpdateNetwork(st.countryCount, st.weights, st.neurons, st.countries)) return sweep;
  }
  return 0;
}

TEST(SweepTest, ThreeCountryMapsSettleOnAValidColouring) {
  MapState chain = ThreeCountries(true);
  for (int sweep = 1; sweep <= 4; ++sweep) {
    BuildWeights(3, chain.weights, chain.adjacency);
    ASSERT_TRUE(UpdateNetwork(3, chain.weights, chain.neurons, chain.countries)) << sweep;
  }
  BuildWeights(3, chain.weights, chain.adjacency);
  EXPECT_TRUE(UpdateNetwork(3, chain.weights, chain.neurons, chain.countries)) << "fifth sweep";
  EXPECT_EQ(chain.countries[0].Colour, 3);
  EXPECT_EQ(chain.countries[1].Colour, 2);
  EXPECT_EQ(chain.countries[2].Colour, 4);
  EXPECT_EQ(chain.countries[3].Colour, 1);
  EXPECT_EQ(ErrorCount(3, chain.countries, chain.adjacency), 0);
  BuildWeights(3, chain.weights, chain.adjacency);
  EXPECT_FALSE(UpdateNetwork(3, chain.weights, chain.neurons, chain.countries)) << "sixth sweep";

  MapState loose = ThreeCountries(false);
  EXPECT_EQ(SweepsToSettle(loose), 7);
  EXPECT_EQ(loose.countries[0].Colour, 3);
  EXPECT_EQ(loose.countries[1].Colour, 2);
  EXPECT_EQ(loose.countries[2].Colour, 4);
  EXPECT_EQ(loose.countries[3].Colour, 1);
  EXPECT_EQ(ErrorCount(3, loose.countries, loose.adjacency), 0);
}

TEST(SweepTest, UpdateRuleIsAsynchronousAndZeroKeepsTheState) {
  // Two countries without borders: bias 6. All weights -2 or -3.
  MapState st;
  st.countryCount = 2;
  BuildWeights(2, st.weights, st.adjacency);
  // A neuron that is on with net exactly 0 stays on: sea colour 1, countries
  // 1 and 2 colour 2 and 3 (all unrelated pairs, -2 each): the net of an on
  // neuron is 6 - 2 (itself) - 4 = 0.
  st.neurons[NeuronOf(0, 1)] = 1;
  st.neurons[NeuronOf(1, 2)] = 1;
  st.neurons[NeuronOf(2, 3)] = 1;
  EXPECT_EQ(NetInput(2, NeuronOf(0, 1), st.weights, st.neurons), 0);
  EXPECT_FALSE(UpdateNetwork(2, st.weights, st.neurons, st.countries)) << "a stable colouring";
  EXPECT_EQ(st.countries[0].Colour, 1);
  EXPECT_EQ(st.countries[1].Colour, 2);
  EXPECT_EQ(st.countries[2].Colour, 3);

  // The new state of a neuron is used by the ones after it in the same
  // sweep: from all off, -3 turns on (net 6), then -2 sees 6 - 3 = 3 and
  // turns on, -1 sees 0 and stays off.
  MapState fresh;
  fresh.countryCount = 2;
  BuildWeights(2, fresh.weights, fresh.adjacency);
  EXPECT_TRUE(UpdateNetwork(2, fresh.weights, fresh.neurons, fresh.countries));
  EXPECT_EQ(fresh.neurons[-3], 1);
  EXPECT_EQ(fresh.neurons[-2], 1);
  EXPECT_EQ(fresh.neurons[-1], 0);

  // A neuron with a negative net input is turned off.
  MapState over;
  over.countryCount = 2;
  BuildWeights(2, over.weights, over.adjacency);
  for (int q = -3; q <= 8; ++q) over.neurons[q] = 1;
  EXPECT_LT(NetInput(2, -3, over.weights, over.neurons), 0);
  EXPECT_TRUE(UpdateNetwork(2, over.weights, over.neurons, over.countries));
  EXPECT_EQ(over.neurons[-3], 0);
}

TEST(SweepTest, FiftyCountryMapStaysInsideTheTables) {
  // A full map: every country borders the next one and the sea.
  MapState st;
  st.countryCount = 50;
  for (int c = 1; c <= 50; ++c) {
    Border(st.adjacency, 0, c);
    if (c > 1) Border(st.adjacency, c - 1, c);
  }
  BuildWeights(50, st.weights, st.adjacency);
  EXPECT_EQ(st.weights(200, 200), -2);
  EXPECT_EQ(st.weights(196, 200), -3) << "the two colour-4 neurons of bordering 49 and 50";
  EXPECT_TRUE(UpdateNetwork(50, st.weights, st.neurons, st.countries));
  EXPECT_EQ(st.neurons[-3], 1) << "the first neuron always switches on";
}

TEST(DecodeTest, ColourIsTheOnlyActiveNeuron) {
  struct Case {
    std::vector<int> on;  // colours whose neurons are on
    int colour;
  };
  const Case cases[] = {{{}, 0}, {{1}, 1}, {{4}, 4}, {{2, 3}, 0}, {{1, 2, 3, 4}, 0}, {{3}, 3}};
  for (const Case& c : cases) {
    NeuronStates s;
    CountryTable t;
    t[1].Colour = 9;
    for (int k : c.on) s[NeuronOf(1, k)] = 1;
    DecodeColours(1, s, t);
    EXPECT_EQ(t[1].Colour, c.colour) << c.on.size();
    EXPECT_EQ(t[0].Colour, 0);
  }
}

TEST(ErrorCountTest, UncolouredRegionsAndSameColouredNeighbours) {
  struct Case {
    const char* what;
    std::vector<int> colours;                // sea, 1, 2, 3
    std::vector<std::pair<int, int>> borders;
    int errors;
  };
  const Case cases[] = {
      {"valid", {1, 2, 3, 4}, {{0, 1}, {1, 2}, {2, 3}}, 0},
      {"one region with no colour", {1, 2, 0, 4}, {{0, 1}}, 1},
      {"two bordering countries alike", {1, 2, 2, 3}, {{1, 2}}, 1},
      {"three in a row alike", {1, 2, 2, 2}, {{1, 2}, {2, 3}}, 2},
      {"alike without a border", {1, 2, 2, 2}, {{1, 3}}, 1},
      {"sea and a country alike", {3, 3, 1, 2}, {{0, 1}, {0, 2}}, 1},
      {"uncoloured neighbours are not alike", {0, 0, 0, 1}, {{0, 1}, {1, 2}}, 3},
  };
  for (const Case& c : cases) {
    CountryTable t;
    AdjacencyTable a;
    for (int i = 0; i <= 3; ++i) t[i].Colour = static_cast<uint16_t>(c.colours[i]);
    for (auto [i, j] : c.borders) Border(a, i, j);
    EXPECT_EQ(ErrorCount(3, t, a), c.errors) << c.what;
  }
  // Two neurons of one country on: decoded as 0, one error.
  MapState st = ThreeCountries(false);
  st.neurons[NeuronOf(0, 1)] = 1;
  st.neurons[NeuronOf(1, 2)] = 1;
  st.neurons[NeuronOf(1, 3)] = 1;
  st.neurons[NeuronOf(2, 3)] = 1;
  st.neurons[NeuronOf(3, 4)] = 1;
  DecodeColours(3, st.neurons, st.countries);
  EXPECT_EQ(st.countries[1].Colour, 0);
  EXPECT_EQ(ErrorCount(3, st.countries, st.adjacency), 1);
}

}  // namespace
}  // namespace hopmap
