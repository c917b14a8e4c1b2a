// The operation mode of digbp without its screen: presenting a digit with
// noise, the statistics of a run over whole sweeps of the ten digits, and
// the text of the "*.EST" block.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/random.h"
#include "digbp/core/network.h"
#include "digbp/core/training.h"

namespace digbp {

// The size of one block appended to a "*.EST" file.
inline constexpr int kStatisticsBlockSize = 224;

// Presents digit d (0..9): noisyPatterns[d] := the pattern of d with cells
// flipped (the generator is reseeded with the clock seed first, and every
// cell takes its draw), then a forward pass. Returns the network's answer.
std::optional<int> PresentDigit(Network& net, const PatternSet& patterns, int d, Real6 noisePercent,
                                rn::Random& rng, uint32_t clockSeed);

// The counts of a statistics run. Counters are wide enough for any run.
struct StatisticsRun {
  std::array<uint32_t, 10> digitHits{};  // hits per digit 0..9
  uint32_t presentations = 0;            // presentations made
  int nextDigit = 0;                     // the digit presented next
};
// Records one presentation of run.nextDigit with the given answer and moves
// to the next digit.
void RecordPresentation(StatisticsRun& run, std::optional<int> answer);
// The hit rate of each digit (rows 1..10 of the table: digit k - 1), as a
// fraction: hits / (presentations / 10). Meant for a run of whole sweeps;
// a run without presentations gives rates of 0.
void StoreRates(const StatisticsRun& run, PerformanceTable& table);
// The mean of the ten rates in percent: (the sum of the rates) * 10.
Real6 MeanRatePercent(const PerformanceTable& table);

// One "*.EST" block: "10", then for each digit the digit and its rate in
// the 17-character form; lines end with CR LF; 224 bytes.
std::string FormatStatisticsBlock(const PerformanceTable& table);

}  // namespace digbp
