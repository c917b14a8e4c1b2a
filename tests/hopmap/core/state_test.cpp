// The count question's rule, the clearing of the tables before every
// question, and the index ranges of the tables.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "hopmap/core/state.h"
#include "hopmap/core/tables.h"

namespace hopmap {
namespace {

// An empty answer in a case means the text must be refused. 256 and 259 matter because the result
// is a uint8_t: narrowed before the range check they would wrap to 0 and 3, both acceptable
// counts. Leading blanks and a plus sign pass, a trailing blank does not.
TEST(CountAnswerTest, AcceptsZeroAndThreeToFifty) {
  struct Case {
    std::string typed;
    std::optional<int> answer;
  };
  const Case cases[] = {
      {"0", 0},          {"3", 3},          {"50", 50},       {"17", 17},
      {"  12", 12},      {"+5", 5},         {"1", std::nullopt},  {"2", std::nullopt},
      {"51", std::nullopt}, {"-1", std::nullopt}, {"-3", std::nullopt}, {"255", std::nullopt},
      {"256", std::nullopt}, {"259", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
      {"3.5", std::nullopt}, {"5 ", std::nullopt},  {"1e1", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<uint8_t> got = ParseCountAnswer(c.typed);
    if (c.answer) {
      // ASSERT rather than EXPECT, since the next line dereferences the optional.
      ASSERT_TRUE(got.has_value()) << '"' << c.typed << '"';
      EXPECT_EQ(*got, *c.answer) << '"' << c.typed << '"';
    } else {
      EXPECT_FALSE(got.has_value()) << '"' << c.typed << '"';
    }
  }
}

TEST(TablesTest, ClearTablesClearsWeightsBordersAndStatesButNotCountries) {
  MapState st;
  // The marks sit in the corners of each table, so a clearing loop that stops one short at either
  // end is caught.
  st.weights(-3, -3) = 5;
  st.weights(200, 200) = -7;
  st.weights(-3, 200) = 9;
  st.adjacency(0, 50) = 1;
  st.adjacency(50, 0) = 1;
  st.neurons[-3] = 1;
  st.neurons[200] = 1;
  st.countries[7].X = 123;
  st.countries[7].Colour = 3;
  ClearTables(st);
  for (int p = kFirstNeuron; p <= kLastNeuron; ++p) {
    EXPECT_EQ(st.neurons[p], 0) << p;
    for (int q = kFirstNeuron; q <= kLastNeuron; ++q) ASSERT_EQ(st.weights(p, q), 0) << p << "," << q;
  }
  for (int a = 0; a <= kMaxCountries; ++a)
    for (int b = 0; b <= kMaxCountries; ++b) ASSERT_EQ(st.adjacency(a, b), 0);
  // Countries outlive the clearing; the whole-run tests read their radii and labels after the
  // program is back at the question.
  EXPECT_EQ(st.countries[7].X, 123);
  EXPECT_EQ(st.countries[7].Colour, 3);
}

TEST(TablesTest, IndexRangesAreKeptAndCellsAreDistinct) {
  MapState st;
  // Neuron numbers -3 to 200, region numbers 0 to 50.
  EXPECT_EQ(NeuronOf(0, 1), -3);
  // The sea is region 0 and owns neurons -3 to 0, so 0 is an ordinary neuron number.
  EXPECT_EQ(NeuronOf(0, 4), 0);
  EXPECT_EQ(NeuronOf(50, 4), 200);
  EXPECT_EQ(LastNeuronOf(50), kLastNeuron);
  st.weights(-3, 200) = 1;
  st.weights(200, -3) = 2;
  EXPECT_EQ(st.weights(-3, 200), 1);
  EXPECT_EQ(st.weights(200, -3), 2);
  EXPECT_EQ(st.weights(-3, -3), 0);
  // The table does not mirror a border by itself; whoever sets one must write both cells.
  st.adjacency(3, 4) = 1;
  EXPECT_EQ(st.adjacency(4, 3), 0);
  EXPECT_THROW(st.neurons[-4], std::out_of_range);
  EXPECT_THROW(st.neurons[201], std::out_of_range);
  EXPECT_THROW(st.weights(-4, 0), std::out_of_range);
  // Each index is checked on its own. In a flat row-major table of 204 columns, (0, 201) would
  // otherwise land on (1, -3).
  EXPECT_THROW(st.weights(0, 201), std::out_of_range);
  EXPECT_THROW(st.adjacency(51, 0), std::out_of_range);
  EXPECT_THROW(st.adjacency(0, -1), std::out_of_range);
  EXPECT_THROW(st.countries[51], std::out_of_range);
  EXPECT_THROW(st.countries[-1], std::out_of_range);
}

TEST(TablesTest, FreshStateHoldsTheStartValues) {
  MapState st;
  EXPECT_EQ(st.countryCount, 0);
  EXPECT_EQ(st.xScale, Real6(1));
  // Entries 1 to 4 belong to the four colours a region can take.
  EXPECT_EQ(st.mapPalette[1], 14);
  EXPECT_EQ(st.mapPalette[2], 4);
  EXPECT_EQ(st.mapPalette[3], 1);
  EXPECT_EQ(st.mapPalette[4], 2);
  EXPECT_FALSE(st.running);
  EXPECT_EQ(st.stableSweeps, 0);
}

}  // namespace
}  // namespace hopmap
