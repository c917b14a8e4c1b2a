// The network record, the target codes, the initial weights, the activation
// and the forward pass.
#include "digbp/core/network.h"

#include <algorithm>
#include <cstring>

#include "common/rounding.h"

namespace digbp {

namespace {

const Real6 kOne(1.0);
const Real6 kMinusOne(-1.0);

// Overwrites six bytes in place and never grows the string, so out must already reach offset + 6.
void PutReal(std::string& out, size_t offset, Real6 v) {
  const Real6::Bytes b = v.ToBytes();
  std::memcpy(out.data() + offset, b.data(), b.size());
}

Real6 GetReal(std::string_view in, size_t offset) {
  Real6::Bytes b;
  std::memcpy(b.data(), in.data() + offset, b.size());
  return Real6::FromBytes(b);
}

// Turns the 1-based slots into a 0-based position. The row stride is kMaxHidden whatever the
// network's size, so a weight keeps its place in every record. The last slot, j = 54 and h = 30,
// starts at 3 + 1619 * 6 = 9717 and ends at 9723, exactly where the output weights begin.
size_t HiddenWeightOffset(int j, int h) {
  return kHiddenWeightsOffset + (static_cast<size_t>(j - 1) * kMaxHidden + (h - 1)) * 6;
}
// Same scheme with rows of kMaxOutputs: h = 30, o = 10 starts at 9723 + 299 * 6 = 11517, and its
// six bytes end where the hidden biases begin.
size_t OutputWeightOffset(int h, int o) {
  return kOutputWeightsOffset + (static_cast<size_t>(h - 1) * kMaxOutputs + (o - 1)) * 6;
}

// One weight's two draws: r below 1001, then the sign s below 2.
Real6 DrawWeight(rn::Random& rng, bool used) {
  // Both draws come before the test of used, so the generator advances equally for every network
  // size; returning earlier would shift all the weights drawn afterwards. For example, r = 1000
  // with s = 1 gives -0.5.
  const uint32_t r = rng.Below(1001);
  const uint32_t s = rng.Below(2);
  if (!used) return Real6(0.0);
  const Real6 v = Real6(static_cast<double>(r)) / Real6(2000.0);
  return s == 0 ? v : -v;
}

}  // namespace

std::string EncodeNetworkBlock(const NetworkBlock& b) {
  std::string out(kNetworkBlockSize, '\0');
  out[0] = static_cast<char>(b.layerCount);
  out[1] = static_cast<char>(b.outputNeuronCount);
  out[2] = static_cast<char>(b.hiddenNeuronCount);
  // All slots are written, including those of unused neurons, which keeps the record's length and
  // offsets independent of the counts.
  for (int j = 1; j <= kInputs; ++j)
    for (int h = 1; h <= kMaxHidden; ++h)
      PutReal(out, HiddenWeightOffset(j, h), b.hiddenWeights[j][h]);
  for (int h = 1; h <= kMaxHidden; ++h)
    for (int o = 1; o <= kMaxOutputs; ++o)
      PutReal(out, OutputWeightOffset(h, o), b.outputWeights[h][o]);
  for (int h = 1; h <= kMaxHidden; ++h)
    PutReal(out, kHiddenBiasOffset + (h - 1) * 6, b.hiddenLayerBias[h]);
  for (int o = 1; o <= kMaxOutputs; ++o)
    PutReal(out, kOutputBiasOffset + (o - 1) * 6, b.outputLayerBias[o]);
  PutReal(out, kMeanAbsHiddenOffset, b.meanAbsHidden);
  PutReal(out, kMinAbsHiddenOffset, b.minAbsHidden);
  PutReal(out, kSumAbsHiddenRunOffset, b.sumAbsHiddenRun);
  PutReal(out, kMinAbsHiddenRunOffset, b.minAbsHiddenRun);
  return out;
}

// The counts serve as loop bounds over fixed tables, and Present uses them without clamping, so a
// record has to pass here before it is trained or run.
bool CountsWithinLimits(const NetworkBlock& b) {
  return b.layerCount == 2 && (b.outputNeuronCount == 4 || b.outputNeuronCount == 10) &&
         b.hiddenNeuronCount >= 1 && b.hiddenNeuronCount <= kMaxHidden;
}

bool ValuesWithinLimits(const NetworkBlock& b) {
  const Real6 limit(kMaxNetworkValue);
  auto within = [&limit](Real6 v) { return rn::Abs(v) <= limit; };
  for (int j = 1; j <= kInputs; ++j)
    for (int h = 1; h <= kMaxHidden; ++h)
      if (!within(b.hiddenWeights[j][h])) return false;
  for (int h = 1; h <= kMaxHidden; ++h)
    for (int o = 1; o <= kMaxOutputs; ++o)
      if (!within(b.outputWeights[h][o])) return false;
  for (int h = 1; h <= kMaxHidden; ++h)
    if (!within(b.hiddenLayerBias[h])) return false;
  for (int o = 1; o <= kMaxOutputs; ++o)
    if (!within(b.outputLayerBias[o])) return false;
  return true;
}

std::optional<NetworkBlock> DecodeNetworkBlock(std::string_view in, NetworkFileError* error) {
  auto fail = [&](NetworkFileError e) -> std::optional<NetworkBlock> {
    if (error) *error = e;
    return std::nullopt;
  };
  // The size is settled first because GetReal does no bounds check: every fixed offset used below
  // lies inside a record of exactly this length.
  if (in.size() != kNetworkBlockSize) return fail(NetworkFileError::WrongSize);
  NetworkBlock b;
  b.layerCount = static_cast<uint8_t>(in[0]);
  b.outputNeuronCount = static_cast<uint8_t>(in[1]);
  b.hiddenNeuronCount = static_cast<uint8_t>(in[2]);
  if (!CountsWithinLimits(b)) return fail(NetworkFileError::BadCounts);
  for (int j = 1; j <= kInputs; ++j)
    for (int h = 1; h <= kMaxHidden; ++h)
      b.hiddenWeights[j][h] = GetReal(in, HiddenWeightOffset(j, h));
  for (int h = 1; h <= kMaxHidden; ++h)
    for (int o = 1; o <= kMaxOutputs; ++o)
      b.outputWeights[h][o] = GetReal(in, OutputWeightOffset(h, o));
  for (int h = 1; h <= kMaxHidden; ++h)
    b.hiddenLayerBias[h] = GetReal(in, kHiddenBiasOffset + (h - 1) * 6);
  for (int o = 1; o <= kMaxOutputs; ++o)
    b.outputLayerBias[o] = GetReal(in, kOutputBiasOffset + (o - 1) * 6);
  b.meanAbsHidden = GetReal(in, kMeanAbsHiddenOffset);
  b.minAbsHidden = GetReal(in, kMinAbsHiddenOffset);
  b.sumAbsHiddenRun = GetReal(in, kSumAbsHiddenRunOffset);
  b.minAbsHiddenRun = GetReal(in, kMinAbsHiddenRunOffset);
  if (!ValuesWithinLimits(b)) return fail(NetworkFileError::BadValues);
  // Success also writes the error, so a value left from an earlier call can't be mistaken for this
  // one's result.
  if (error) *error = NetworkFileError::None;
  return b;
}

const std::array<TargetRow, 10>& TargetCodes() {
  // Built once, on the first call; the returned reference stays valid for later callers.
  static const std::array<TargetRow, 10> codes = [] {
    std::array<TargetRow, 10> t{};
    for (int d = 0; d <= 9; ++d) {
      for (int o = 1; o <= kMaxOutputs; ++o) t[d][o] = kMinusOne;
      // Bit 0 goes to column 1. For d = 6 (binary 0110) columns 2 and 3 become +1 and the others
      // stay -1. Row 0 stays -1 throughout, which Present uses as the blank target for ten
      // outputs.
      for (int bit = 0; bit < 4; ++bit)
        if ((d >> bit) & 1) t[d][bit + 1] = kOne;
    }
    return t;
  }();
  return codes;
}

Real6 InputOf(const Pattern& p, int j) { return CellOf(p, j) == -1 ? kMinusOne : kOne; }

void InitWeights(NetworkBlock& b, rn::Random& rng, uint32_t clockSeed) {
  rng.SetSeed(clockSeed);
  const int hidden = b.hiddenNeuronCount;
  const int outputs = b.outputNeuronCount;
  // The order of the four tables and of the loops decides which draw lands in which weight, so
  // changing it gives a different network for the same seed. The 300 + 10 + 1620 + 30 elements
  // always make 3920 calls to Below.
  for (int h = 1; h <= kMaxHidden; ++h)
    for (int o = 1; o <= kMaxOutputs; ++o)
      b.outputWeights[h][o] = DrawWeight(rng, o <= outputs && h <= hidden);
  for (int o = 1; o <= kMaxOutputs; ++o) b.outputLayerBias[o] = DrawWeight(rng, o <= outputs);
  for (int j = 1; j <= kInputs; ++j)
    for (int h = 1; h <= kMaxHidden; ++h) b.hiddenWeights[j][h] = DrawWeight(rng, h <= hidden);
  for (int h = 1; h <= kMaxHidden; ++h) b.hiddenLayerBias[h] = DrawWeight(rng, h <= hidden);
}

// The cut-offs keep the argument of Exp within -30 to 30, and beyond them the result is already
// almost exactly -1 or +1. The slope at output y is (1 - y * y) / 2, the factor Present uses in
// its error terms.
Real6 BipolarSigmoid(Real6 x) {
  if (x < Real6(-30.0)) return kMinusOne;
  if (x > Real6(30.0)) return kOne;
  const Real6 e = rn::Exp(-x);
  return (kOne - e) / (kOne + e);
}

void ForwardPass(Network& net, const Pattern& p) {
  NetworkBlock& b = net.block;
  // The count is a byte and could hold up to 255; the clamp keeps the loops inside the tables.
  const int hidden = std::min<int>(b.hiddenNeuronCount, kMaxHidden);
  for (int h = 1; h <= hidden; ++h) {
    Real6 sum = b.hiddenLayerBias[h];
    for (int j = 1; j <= kInputs; ++j) sum = InputOf(p, j) * b.hiddenWeights[j][h] + sum;
    Real6 y;
    // From the second stage on the neuron is a hard threshold, and a sum of exactly 0 gives +1.
    if (net.trainingStage >= 2) {
      y = sum >= Real6(0.0) ? kOne : kMinusOne;
    } else {
      y = BipolarSigmoid(sum);
    }
    net.hiddenOutputs[h] = y;
    if (net.neuronTableMode) {
      net.neuronTableRow[h] = y;
    } else {
      const Real6 a = rn::Abs(y);
      // These running values build up over successive passes until Present closes a block of 100
      // or StartStage resets them. StartStage sets the least value to 1, the largest magnitude an
      // output can have, so any smaller one replaces it.
      b.sumAbsHiddenRun = b.sumAbsHiddenRun + a;
      if (a < b.minAbsHiddenRun) b.minAbsHiddenRun = a;
    }
  }
  // All ten outputs are computed even for a four-output network. An output whose weights and bias
  // are 0 gets a sum of 0 and therefore yields 0.
  for (int o = 1; o <= kMaxOutputs; ++o) {
    Real6 sum = b.outputLayerBias[o];
    for (int h = 1; h <= hidden; ++h) sum = b.outputWeights[h][o] * net.hiddenOutputs[h] + sum;
    net.netOutputs[o] = BipolarSigmoid(sum);
  }
}

std::optional<int> AnswerOf(const Network& net) {
  const Real6 zero(0.0);
  if (net.block.outputNeuronCount == 4) {
    int v = 0;
    // Outputs 1 and 4 positive give 1 + 8 = 9, a digit; outputs 2 and 4 give 2 + 8 = 10, which is
    // no answer. An output of exactly 0 counts as a 0 bit.
    for (int o = 1; o <= 4; ++o)
      if (net.netOutputs[o] > zero) v += 1 << (o - 1);
    if (v <= 9) return v;
    return std::nullopt;
  }
  // The variable which keeps the last positive output, so it means something only when the count
  // is exactly one.
  int positives = 0, which = 0;
  for (int o = 1; o <= kMaxOutputs; ++o) {
    if (net.netOutputs[o] > zero) {
      ++positives;
      which = o;
    }
  }
  if (positives == 1) return which - 1;
  return std::nullopt;
}

Pattern NoisyCopy(const Pattern& src, Real6 percent, rn::Random& rng) {
  Pattern out = src;
  // Draws run from 0 to 99, so a threshold of 0 flips nothing and 100 flips every cell; 2.5
  // percent rounds to 3, and draws 0, 1 and 2 flip.
  const int64_t threshold = rn::Round(percent);
  for (int j = 1; j <= kInputs; ++j) {
    const uint32_t r = rng.Below(100);
    if (static_cast<int64_t>(r) < threshold) SetCell(out, j, static_cast<int8_t>(-CellOf(out, j)));
  }
  return out;
}

}  // namespace digbp
