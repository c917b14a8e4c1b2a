// Presentations of the operation mode and the statistics of a run.
#include "digbp/core/operation.h"

#include "common/numform.h"

namespace digbp {

// Reseeding first makes the flipped cells depend only on the seed, the digit and the percentage;
// the stored pattern stays unchanged.
std::optional<int> PresentDigit(Network& net, const PatternSet& patterns, int d, Real6 noisePercent,
                                rn::Random& rng, uint32_t clockSeed) {
  rng.SetSeed(clockSeed);
  net.noisyPatterns[d] = NoisyCopy(DigitPattern(patterns, d), noisePercent, rng);
  ForwardPass(net, net.noisyPatterns[d]);
  return AnswerOf(net);
}

// No answer counts as a miss but still as a presentation, and the digit moves on after 9 to 0.
void RecordPresentation(StatisticsRun& run, std::optional<int> answer) {
  if (answer && *answer == run.nextDigit) ++run.digitHits[run.nextDigit];
  ++run.presentations;
  run.nextDigit = (run.nextDigit + 1) % 10;
}

// Thirty presentations are 3 sweeps, so 2 hits give 0.667. Rows 11 to 50 keep their values.
void StoreRates(const StatisticsRun& run, PerformanceTable& table) {
  const Real6 sweeps = Real6(static_cast<double>(run.presentations)) / Real6(10.0);
  for (int k = 1; k <= 10; ++k) {
    table[k] = run.presentations == 0 ? Real6(0.0)
                                      : Real6(static_cast<double>(run.digitHits[k - 1])) / sweeps;
  }
}

// Dividing by 10 and multiplying by 100 leaves a factor of 10: ten rates of 0.8 give 80.
Real6 MeanRatePercent(const PerformanceTable& table) {
  Real6 sum(0.0);
  for (int k = 1; k <= 10; ++k) sum = sum + table[k];
  return sum * Real6(10.0);
}

// The size is 4 + 10 * (1 + 2 + 17 + 2) = 224.
std::string FormatStatisticsBlock(const PerformanceTable& table) {
  std::string out = "10\r\n";
  for (int k = 1; k <= 10; ++k) {
    out += rn::FormatInt(k - 1) + "\r\n";
    out += rn::Real17(table[k].Value()) + "\r\n";
  }
  return out;
}

}  // namespace digbp
