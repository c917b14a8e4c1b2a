// The network of digbp: 54 inputs (the cells of one digit pattern), one
// hidden layer of 1 to 30 bipolar sigmoid neurons and 4 or 10 outputs, with
// its record NetworkBlock (the whole content of a "*.RED" file), the target
// codes of the digits, the random initial weights and the forward pass.
// All arithmetic is done in rn::Real6.
//
// Indexing: inputs 1..54, hidden neurons 1..30, outputs 1..10 and digits
// 0..9, as the program's own tables count them. Every table indexed from 1
// has one extra slot in front (index 0) that nothing reads or writes; the
// record's bytes hold only slots 1 and up.
//
// Usage:
//   digbp::Network net;                                // all zero
//   net.block.hiddenNeuronCount = 10; net.block.outputNeuronCount = 10;
//   net.block.layerCount = 2;
//   digbp::InitWeights(net.block, rng, clockSeed());   // reseeds rng
//   digbp::ForwardPass(net, pattern);                  // hiddenOutputs, netOutputs
//   std::string bytes = digbp::EncodeNetworkBlock(net.block);  // 11787 bytes
//   auto back = digbp::DecodeNetworkBlock(bytes);      // checked
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/random.h"
#include "common/real6.h"
#include "digitkit/core/patterns.h"

namespace digbp {

using rn::Real6;
using digitkit::Pattern;
using digitkit::PatternSet;

inline constexpr int kInputs = 54;
inline constexpr int kMaxHidden = 30;
inline constexpr int kMaxOutputs = 10;
inline constexpr size_t kNetworkBlockSize = 11787;

// Byte offsets of the record's fields.
inline constexpr size_t kHiddenWeightsOffset = 3;
inline constexpr size_t kOutputWeightsOffset = 9723;
inline constexpr size_t kHiddenBiasOffset = 11523;
inline constexpr size_t kOutputBiasOffset = 11703;
inline constexpr size_t kMeanAbsHiddenOffset = 11763;
inline constexpr size_t kMinAbsHiddenOffset = 11769;
inline constexpr size_t kSumAbsHiddenRunOffset = 11775;
inline constexpr size_t kMinAbsHiddenRunOffset = 11781;

template <class T>
using HiddenArray = std::array<T, kMaxHidden + 1>;  // [1..30]
template <class T>
using OutputArray = std::array<T, kMaxOutputs + 1>;  // [1..10]

// The network record. Only the first hiddenNeuronCount hidden neurons and
// the first outputNeuronCount outputs are in use; InitWeights sets the rest
// to 0.
struct NetworkBlock {
  uint8_t layerCount = 0;         // always 2 in a network made by digbp
  uint8_t outputNeuronCount = 0;  // 4 (binary code) or 10 (one per digit)
  uint8_t hiddenNeuronCount = 0;  // 1 to 30
  // [input j 1..54][hidden h 1..30]: the weight from input j to neuron h.
  std::array<HiddenArray<Real6>, kInputs + 1> hiddenWeights{};
  // [hidden h 1..30][output o 1..10]: the weight from neuron h to output o.
  std::array<OutputArray<Real6>, kMaxHidden + 1> outputWeights{};
  HiddenArray<Real6> hiddenLayerBias{};
  OutputArray<Real6> outputLayerBias{};
  // Statistics of the hidden outputs: mean and least absolute output over
  // the last completed block of 100 training presentations, and the running
  // sum and least value since the last block boundary.
  Real6 meanAbsHidden;
  Real6 minAbsHidden;
  Real6 sumAbsHiddenRun;
  Real6 minAbsHiddenRun;
  bool operator==(const NetworkBlock&) const = default;
};

// The record as the 11787 bytes of a "*.RED" file, reals as 6-byte reals.
std::string EncodeNetworkBlock(const NetworkBlock& b);

enum class NetworkFileError {
  None,
  WrongSize,  // the file does not hold exactly 11787 bytes
  BadCounts,  // layers other than 2, outputs other than 4 or 10, or hidden outside 1..30
  BadValues,  // a weight or bias beyond kMaxNetworkValue
};
// The limits that a network must respect for the program to stay within its
// tables: two layers, 4 or 10 outputs, 1 to 30 hidden neurons.
bool CountsWithinLimits(const NetworkBlock& b);

// The largest magnitude of a weight or bias that a network may hold: what a
// file may carry and what damage leaves (damage holds a value that would
// pass it at this bound, keeping its sign): a 64th of the real's range,
// about 2.66E+36.
//
// Why: with every weight and bias at most B in magnitude, inputs of +-1 and
// hidden outputs within [-1, 1], a forward pass adds at most 55 terms of B
// (a hidden neuron's bias and 54 weights; an output's bias and 30 weights
// are fewer), so its sums stay within 55 B, which must fit the real's
// 1.7E+38: B = 1.7E+38 / 64 is the largest power-of-two share that does.
// The activation computes exp only within -30 to 30. A training step from
// such weights changes an output bias or weight by at most rate 0.5 x error
// term 1 x |y| 1 = 0.5; its hidden error sums are at most 10 (B + 0.5) and
// the hidden weights become at most 3.5 B + 1.25, all within the range, so
// the step is carried through. (A second step could overflow, but the
// program never trains from loaded weights: a training starts from random
// weights of at most 0.5, and what it makes stays below 3.2E+7: output
// weights move by at most 0.5 per presentation, hidden ones by at most
// 2.5 (0.5 + 2500.5) per presentation of the first stage.) The operation
// mode and the neuron table only make forward passes; cuts and killed
// neurons only set values to 0.
inline constexpr double kMaxNetworkValue = Real6::kMax / 64;
// Every weight and bias, used or not, within kMaxNetworkValue in magnitude.
// The four statistics are not bounded: the program only adds hidden outputs
// (at most 1 each) to them and compares them, which no value can overflow.
bool ValuesWithinLimits(const NetworkBlock& b);
// Reads a record from the bytes of a file; nullopt (and *error, if given)
// when the size is not 11787 bytes, the counts break the limits or a weight
// or bias lies beyond kMaxNetworkValue.
std::optional<NetworkBlock> DecodeNetworkBlock(std::string_view bytes,
                                               NetworkFileError* error = nullptr);

// Row d (digits 0..9), columns 1..10: the binary code of d in columns 1 to
// 4, least significant bit first, +1 for a 1 bit and -1 for a 0 bit;
// columns 5 to 10 are -1.
using TargetRow = OutputArray<Real6>;
const std::array<TargetRow, 10>& TargetCodes();

// The network with its working tables (not stored in the file).
struct Network {
  NetworkBlock block;
  HiddenArray<Real6> hiddenOutputs{};  // outputs of the last forward pass
  OutputArray<Real6> netOutputs{};
  // While true, ForwardPass copies the hidden outputs into neuronTableRow
  // instead of adding them to the statistics.
  bool neuronTableMode = false;
  HiddenArray<Real6> neuronTableRow{};
  // 1 in the first training stage (sigmoid hidden neurons); 2 or more in
  // the second stage and the operation mode (hidden neurons give +1 or -1).
  int16_t trainingStage = 0;
  // The (noisy) copy of each digit last presented, digits 0..9.
  std::array<Pattern, 10> noisyPatterns{};
};

// Cell j (1..54) of a pattern as the network's input: -1.0 for a dark cell
// (-1), +1.0 for any other value.
Real6 InputOf(const Pattern& p, int j);
// Cell j (1..54) of a pattern, and setting it.
inline int8_t CellOf(const Pattern& p, int j) { return p.Cell(j); }
inline void SetCell(Pattern& p, int j, int8_t v) { p.Cell(j) = v; }
// The pattern of digit d (0..9) in a pattern set.
inline const Pattern& DigitPattern(const PatternSet& set, int d) { return set[d]; }

// Reseeds rng with the clock seed and sets every weight and bias: used ones
// to a random multiple of 1/2000 in -0.5..0.5, unused ones to 0. Every
// element takes its two draws (r below 1001, then the sign s below 2)
// whether used or not: output weights h-major, output biases, hidden
// weights input-major, hidden biases.
void InitWeights(NetworkBlock& b, rn::Random& rng, uint32_t clockSeed);

// -1 below -30, +1 above 30, else (1 - e) / (1 + e) with e = exp(-x).
Real6 BipolarSigmoid(Real6 x);

// One forward pass of pattern p through the used neurons. Writes
// hiddenOutputs (1..hiddenNeuronCount) and netOutputs (all ten); in
// neuronTableMode also neuronTableRow, otherwise it updates the running
// statistics sumAbsHiddenRun and minAbsHiddenRun.
void ForwardPass(Network& net, const Pattern& p);

// The digit that the outputs of the last forward pass answer, or nullopt:
// with 10 outputs the index - 1 of the only positive output (none or two
// positive give no answer); with 4 outputs the binary code of the signs of
// outputs 1..4 (least significant first) when it is 9 or less.
std::optional<int> AnswerOf(const Network& net);

// Copies pattern src with each cell negated when a draw below 100 falls
// below percent rounded to the nearest whole number (halves away from
// zero). Draws one number per cell, always.
Pattern NoisyCopy(const Pattern& src, Real6 percent, rn::Random& rng);

}  // namespace digbp
