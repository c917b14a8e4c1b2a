// Damage of synapses and neurons.
#include "digbp/core/damage.h"

#include <algorithm>
#include <cmath>

namespace digbp {

namespace {
const Real6 kOne(1.0);
const Real6 kHundred(100.0);

// A value times a damage factor, held within the largest value that a
// network may hold (kMaxNetworkValue) with its sign kept. The percentage
// check keeps the product within that bound but for the rounding of the
// real at its edge; the clamp makes sure that what damage leaves is always
// a network that the program can compute with and read back.
Real6 Disturbed(Real6 v, Real6 f) {
  const Real6 limit(kMaxNetworkValue);
  const Real6 r = v * f;
  if (r > limit) return limit;
  if (r < -limit) return -limit;
  return r;
}

constexpr int kCountMax = 32767;

// Trunc(p / 100 * synapses) as a 16-bit count; 0 for a negative p, however
// large; nullopt when it would pass 32767. A first estimate in double keeps
// a huge percentage from overflowing the real before the count can be
// judged.
std::optional<int> CutCount(Real6 p, double synapses) {
  if (p < Real6(0.0)) return 0;
  // Twice the bound leaves a margin: the estimate rejects only what is far too large, and counts
  // near 32767 are judged by the Real6 result below. With 550 synapses, 5957.8 % gives 32767.9,
  // cut to 32767 and taken; 5958 % gives 32769 and is refused.
  if (p.Value() / 100.0 * synapses > 2.0 * kCountMax) return std::nullopt;
  const int64_t n = rn::Trunc(p / kHundred * Real6(synapses));
  if (n > kCountMax) return std::nullopt;
  return static_cast<int>(n);
}

void Widen(double& largest, Real6 v) { largest = std::max(largest, std::fabs(v.Value())); }
}  // namespace

std::optional<int> CutCountLayer1(const NetworkBlock& b, Real6 p) {
  // 55 for each hidden neuron is one more than the 54 input weights that CutLayer1 draws from: 100
  // % of 10 hidden neurons asks for 550 cuts among 540 weights.
  return CutCount(p, 55.0 * b.hiddenNeuronCount);
}

std::optional<int> CutCountLayer2(const NetworkBlock& b, Real6 p) {
  return CutCount(p, static_cast<double>(b.outputNeuronCount) * (b.hiddenNeuronCount + 1));
}

bool DisturbPercentAccepted(const NetworkBlock& b, Real6 p) {
  // Comes before the scan, so 0 % is accepted whatever values the network holds.
  if (p == Real6(0.0)) return true;
  // The caps keep the scan within kMaxHidden and kMaxOutputs whatever the counts in the block say.
  const int hidden = std::min<int>(b.hiddenNeuronCount, kMaxHidden);
  const int outputs = std::min<int>(b.outputNeuronCount, kMaxOutputs);
  double largest = 0;
  for (int h = 1; h <= hidden; ++h) {
    Widen(largest, b.hiddenLayerBias[h]);
    for (int j = 1; j <= kInputs; ++j) Widen(largest, b.hiddenWeights[j][h]);
    for (int o = 1; o <= outputs; ++o) Widen(largest, b.outputWeights[h][o]);
  }
  for (int o = 1; o <= outputs; ++o) Widen(largest, b.outputLayerBias[o]);
  // The sign of p does not matter, since DamageFactor draws both 1 - e and 1 + e. A largest value
  // of 2 at 50 % could reach 2 * 1.5 = 3, and that is compared with the bound.
  return largest * (1.0 + std::fabs(p.Value()) / 100.0) <= kMaxNetworkValue;
}

bool IsCutInLayer1(const CutPair& last, uint8_t source, uint8_t neuron, int count) {
  return count != 0 && last.a == source && last.b == neuron;
}

bool IsCutInLayer2(const CutPair& last, uint8_t hidden, uint8_t output, int count) {
  return count != 0 && last.a == hidden && last.b == output;
}

CutPair CutLayer1(NetworkBlock& b, int n, rn::Random& rng, const ClockSeedSource& clock) {
  CutPair last;
  // k grows only with a cut made, not with a repeated draw. A pair cut earlier than the last one
  // may come again and counts again: the draws A, B, A are three cuts but only two weights at 0.
  // With n of 0 or less nothing is cut and the pair returned is (0, 0).
  for (int k = 0; k < n;) {
    rng.SetSeed(clock());
    const auto a = static_cast<uint8_t>(rng.Below(kInputs) + 1);
    const auto h = static_cast<uint8_t>(rng.Below(b.hiddenNeuronCount) + 1);
    if (IsCutInLayer1(last, a, h, k)) continue;
    b.hiddenWeights[a][h] = Real6(0.0);
    ++k;
    last = {a, h};
  }
  return last;
}

CutPair CutLayer2(NetworkBlock& b, int n, rn::Random& rng, const ClockSeedSource& clock) {
  CutPair last;
  for (int k = 0; k < n;) {
    rng.SetSeed(clock());
    const auto h = static_cast<uint8_t>(rng.Below(b.hiddenNeuronCount) + 1);
    const auto o = static_cast<uint8_t>(rng.Below(b.outputNeuronCount) + 1);
    if (IsCutInLayer2(last, h, o, k)) continue;
    // Only weights are drawn, no output biases, although CutCountLayer2 counts hidden + 1 for each
    // output: with 10 hidden neurons and 3 outputs, 100 % is 33 cuts among 30 weights.
    b.outputWeights[h][o] = Real6(0.0);
    ++k;
    last = {h, o};
  }
  return last;
}

Real6 DamageFactor(Real6 p, rn::Random& rng, uint32_t clockSeed) {
  rng.SetSeed(clockSeed);
  // With p = 20 and a draw of 0.5, e is 0.1 and the factor 0.9 or 1.1. Above 100 % the factor can
  // turn negative and flip a value's sign: p = 300 with the same draw gives e = 1.5 and -0.5 or
  // 2.5. The size is drawn before the sign from one seed, so swapping the draws changes the
  // results.
  const Real6 e = Real6(rng.Real()) * p / kHundred;
  const uint32_t s = rng.Below(2);
  return s == 0 ? kOne - e : kOne + e;
}

void DisturbSynapses(NetworkBlock& b, Real6 p, rn::Random& rng, const ClockSeedSource& clock) {
  const int hidden = b.hiddenNeuronCount;
  const int outputs = b.outputNeuronCount;
  // Each value takes a clock reading of its own, so the order of these four passes decides which
  // value gets which factor.
  for (int h = 1; h <= hidden; ++h)
    b.hiddenLayerBias[h] = Disturbed(b.hiddenLayerBias[h], DamageFactor(p, rng, clock()));
  for (int o = 1; o <= outputs; ++o)
    b.outputLayerBias[o] = Disturbed(b.outputLayerBias[o], DamageFactor(p, rng, clock()));
  for (int h = 1; h <= hidden; ++h)
    for (int j = 1; j <= kInputs; ++j)
      b.hiddenWeights[j][h] = Disturbed(b.hiddenWeights[j][h], DamageFactor(p, rng, clock()));
  for (int o = 1; o <= outputs; ++o)
    for (int h = 1; h <= hidden; ++h)
      b.outputWeights[h][o] = Disturbed(b.outputWeights[h][o], DamageFactor(p, rng, clock()));
}

void KillHiddenNeuron(NetworkBlock& b, int h) {
  // A number outside the used neurons leaves the network unchanged.
  if (h < 1 || h > b.hiddenNeuronCount) return;
  b.hiddenLayerBias[h] = Real6(0.0);
  for (int j = 1; j <= kInputs; ++j) b.hiddenWeights[j][h] = Real6(0.0);
  // With its outgoing weights at 0 the neuron adds nothing to any used output, whatever it
  // computes itself.
  for (int o = 1; o <= b.outputNeuronCount; ++o) b.outputWeights[h][o] = Real6(0.0);
}

std::pair<int, int> KillTwoRandomNeurons(NetworkBlock& b, rn::Random& rng,
                                         const ClockSeedSource& clock) {
  const uint32_t hidden = b.hiddenNeuronCount;
  rng.SetSeed(clock());
  const int first = static_cast<int>(rng.Below(hidden)) + 1;
  KillHiddenNeuron(b, first);
  // With a single neuron each further draw would give the first one again, and the loop below
  // would not end.
  if (hidden < 2) return {first, 0};
  rng.SetSeed(clock());
  // A repeat is drawn again from the running generator without a new seed, so unlike the cuts this
  // does not wait for the clock to move on.
  int second = static_cast<int>(rng.Below(hidden)) + 1;
  while (second == first) second = static_cast<int>(rng.Below(hidden)) + 1;
  KillHiddenNeuron(b, second);
  return {first, second};
}

void DisturbNeurons(NetworkBlock& b, Real6 p, rn::Random& rng, const ClockSeedSource& clock) {
  const int hidden = b.hiddenNeuronCount;
  const int outputs = b.outputNeuronCount;
  for (int h = 1; h <= hidden; ++h) {
    // One factor for all that enters the neuron keeps the proportions among its weights and bias,
    // apart from rounding and values held at the bound; DisturbSynapses changes them.
    const Real6 f = DamageFactor(p, rng, clock());
    for (int j = 1; j <= kInputs; ++j) b.hiddenWeights[j][h] = Disturbed(b.hiddenWeights[j][h], f);
    b.hiddenLayerBias[h] = Disturbed(b.hiddenLayerBias[h], f);
  }
  for (int o = 1; o <= outputs; ++o) {
    const Real6 f = DamageFactor(p, rng, clock());
    for (int h = 1; h <= hidden; ++h) b.outputWeights[h][o] = Disturbed(b.outputWeights[h][o], f);
    b.outputLayerBias[o] = Disturbed(b.outputLayerBias[o], f);
  }
}

}  // namespace digbp
