// Damage of synapses and neurons.
#include "digbp/core/damage.h"

#include <cmath>

namespace digbp {

namespace {
const Real6 kOne(1.0);
const Real6 kHundred(100.0);

// A value times a damage factor, held within the largest value that a
// network may hold (kMaxNetworkValue) with its sign kept, so that damage
// done again and again never leaves a network that the program cannot
// compute with or read back. The product itself stays far inside the real's
// range: |v| is at most the bound and |f| at most 11.
Real6 Disturbed(Real6 v, Real6 f) {
  const Real6 limit(kMaxNetworkValue);
  const Real6 r = v * f;
  if (r > limit) return limit;
  if (r < -limit) return -limit;
  return r;
}

int ClampCount(Real6 v) {
  const int64_t n = rn::Trunc(v);
  return n < 0 ? 0 : static_cast<int>(n);
}
}  // namespace

bool DamagePercentAccepted(Real6 p) { return std::fabs(p.Value()) <= kMaxDamagePercent; }

int CutCountLayer1(const NetworkBlock& b, Real6 p) {
  return ClampCount(p / kHundred * Real6(55.0 * b.hiddenNeuronCount));
}

int CutCountLayer2(const NetworkBlock& b, Real6 p) {
  return ClampCount(p / kHundred * Real6(static_cast<double>(b.outputNeuronCount) * (b.hiddenNeuronCount + 1)));
}

bool IsCutInLayer1(const CutPair& last, uint8_t source, uint8_t neuron, int count) {
  return count != 0 && last.a == source && last.b == neuron;
}

bool IsCutInLayer2(const CutPair& last, uint8_t hidden, uint8_t output, int count) {
  return count != 0 && last.a == hidden && last.b == output;
}

CutPair CutLayer1(NetworkBlock& b, int n, rn::Random& rng, const ClockSeedSource& clock) {
  CutPair last;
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
    b.outputWeights[h][o] = Real6(0.0);
    ++k;
    last = {h, o};
  }
  return last;
}

Real6 DamageFactor(Real6 p, rn::Random& rng, uint32_t clockSeed) {
  rng.SetSeed(clockSeed);
  const Real6 e = Real6(rng.Real()) * p / kHundred;
  const uint32_t s = rng.Below(2);
  return s == 0 ? kOne - e : kOne + e;
}

void DisturbSynapses(NetworkBlock& b, Real6 p, rn::Random& rng, const ClockSeedSource& clock) {
  const int hidden = b.hiddenNeuronCount;
  const int outputs = b.outputNeuronCount;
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
  if (h < 1 || h > b.hiddenNeuronCount) return;
  b.hiddenLayerBias[h] = Real6(0.0);
  for (int j = 1; j <= kInputs; ++j) b.hiddenWeights[j][h] = Real6(0.0);
  for (int o = 1; o <= b.outputNeuronCount; ++o) b.outputWeights[h][o] = Real6(0.0);
}

std::pair<int, int> KillTwoRandomNeurons(NetworkBlock& b, rn::Random& rng, const ClockSeedSource& clock) {
  const uint32_t hidden = b.hiddenNeuronCount;
  rng.SetSeed(clock());
  const int first = static_cast<int>(rng.Below(hidden)) + 1;
  KillHiddenNeuron(b, first);
  if (hidden < 2) return {first, 0};
  rng.SetSeed(clock());
  int second = static_cast<int>(rng.Below(hidden)) + 1;
  while (second == first) second = static_cast<int>(rng.Below(hidden)) + 1;
  KillHiddenNeuron(b, second);
  return {first, second};
}

void DisturbNeurons(NetworkBlock& b, Real6 p, rn::Random& rng, const ClockSeedSource& clock) {
  const int hidden = b.hiddenNeuronCount;
  const int outputs = b.outputNeuronCount;
  for (int h = 1; h <= hidden; ++h) {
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
