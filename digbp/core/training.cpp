// One training stage's steps, the performance table file and the whole-number
// answer of the set-up.
#include "digbp/core/training.h"

#include <cmath>

#include "common/numform.h"

namespace digbp {

namespace {
const Real6 kZero(0.0);
const Real6 kOne(1.0);
const Real6 kHalf(0.5);
}  // namespace

void StartStage(Trainer& t, Network& net, int stage, rn::Random& rng, uint32_t clockSeed) {
  NetworkBlock& b = net.block;
  b.sumAbsHiddenRun = kZero;
  // Starts at the largest magnitude a hidden output can have, so that ForwardPass can only lower
  // it.
  b.minAbsHiddenRun = kOne;
  b.meanAbsHidden = kZero;
  b.minAbsHidden = kZero;
  t.entropy = t.verify = t.nextStage = false;
  t.stageOver = false;
  net.neuronTableMode = false;
  t.stage = stage;
  net.trainingStage = static_cast<int16_t>(stage);
  // The neuron counts must be set by now, since InitWeights zeroes whatever lies beyond them.
  // Later stages keep the weights already trained.
  if (stage == 1) InitWeights(b, rng, clockSeed);
  // The first presentation runs at exactly 0.5; the falling formula in Present applies from the
  // second on.
  t.rate = kHalf;
  t.n = 1;
  t.hits = 0;
  t.lastHits = 0;
}

Presentation Present(Trainer& t, Network& net, const PatternSet& patterns, rn::Random& rng) {
  NetworkBlock& b = net.block;
  const int hidden = b.hiddenNeuronCount;
  const int outputs = b.outputNeuronCount;
  Presentation p;
  p.number = t.n;
  p.rate = t.rate;

  t.targetVector = TargetCodes()[0];
  const int digit = static_cast<int>(rng.Below(10));
  p.digit = digit;
  // A reference into the network, so the pattern as presented remains there after the return.
  Pattern& x = net.noisyPatterns[digit];
  x = DigitPattern(patterns, digit);
  // Without noise no cell draws are made, so a presentation then takes a single draw, the digit's.
  if (t.noise > kZero) x = NoisyCopy(x, t.noise, rng);
  if (outputs == 10) {
    t.targetVector[digit + 1] = kOne;
  } else {
    t.targetVector = TargetCodes()[digit];
  }
  ForwardPass(net, x);

  const Real6 rate = t.rate;
  for (int o = 1; o <= outputs; ++o) {
    const Real6 target = t.targetVector[o];
    const Real6 y = net.netOutputs[o];
    // With target 1 and y = 0.5 the normal term is 0.5 * 0.375 = 0.1875, while the entropy option
    // leaves out the slope and gives 0.25.
    t.outputDeltas[o] = t.entropy ? (target - y) * kHalf : (target - y) * ((kOne - y * y) * kHalf);
  }
  for (int o = 1; o <= outputs; ++o)
    b.outputLayerBias[o] = b.outputLayerBias[o] + rate * t.outputDeltas[o];
  for (int h = 1; h <= hidden; ++h)
    for (int o = 1; o <= outputs; ++o)
      b.outputWeights[h][o] = b.outputWeights[h][o] +
                              (rate * t.outputDeltas[o]) * net.hiddenOutputs[h];
  // The hidden error terms use the output weights just changed.
  for (int h = 1; h <= hidden; ++h) {
    Real6 s = kZero;
    for (int o = 1; o <= outputs; ++o) s = s + b.outputWeights[h][o] * t.outputDeltas[o];
    const Real6 y = net.hiddenOutputs[h];
    // When the hidden outputs are +1 or -1, as from the second stage on, 1 - y * y is 0. The
    // hidden weights and biases then stay put and only the output layer learns.
    t.hiddenDeltas[h] = (s * kHalf) * (kOne - y * y);
  }
  for (int j = 1; j <= kInputs; ++j) {
    const Real6 xj = InputOf(x, j);
    for (int h = 1; h <= hidden; ++h)
      b.hiddenWeights[j][h] = b.hiddenWeights[j][h] + (rate * t.hiddenDeltas[h]) * xj;
  }
  for (int h = 1; h <= hidden; ++h)
    b.hiddenLayerBias[h] = b.hiddenLayerBias[h] + rate * t.hiddenDeltas[h];

  // Error and hit are measured on the outputs of the pass made before the weights changed.
  Real6 e = kZero;
  for (int o = 1; o <= outputs; ++o) {
    const Real6 d = t.targetVector[o] - net.netOutputs[o];
    e = e + d * d;
  }
  p.error = e;

  const std::optional<int> answer = AnswerOf(net);
  p.hit = answer && *answer == digit;
  if (p.hit) ++t.hits;

  // Runs before the counter advances, while t.n is still this presentation's number. With 10
  // hidden neurons the sum covers 1000 outputs, hence the division by hidden * 100.
  if (t.n % kBlock == 0) {
    b.meanAbsHidden = b.sumAbsHiddenRun / (Real6(static_cast<double>(hidden)) * Real6(100.0));
    b.minAbsHidden = b.minAbsHiddenRun;
    b.sumAbsHiddenRun = kZero;
    b.minAbsHiddenRun = kOne;
  }

  t.n += 1;
  // Falls linearly: about 0.4998 for presentation 2, about 0.0001 for 5000, and 0 once the counter
  // reaches 5001.
  t.rate = (kOne - Real6(static_cast<double>(t.n)) / Real6(5001.0)) * kHalf;
  // The counter has moved on, so t.n - 1 is the presentation just finished: at t.n = 101, k is 1
  // and row 1 is filled.
  if ((t.n - 1) % kBlock == 0) {
    const int k = (t.n - 1) / kBlock;
    p.blockEnd = true;
    p.blockHits = t.hits;
    t.lastHits = t.hits;
    if (t.makeTable && k >= 1 && k <= kTableRows) t.table[k] = Real6(static_cast<double>(t.hits));
    t.hits = 0;
  }
  if (t.n == kStagePresentations + 1) t.stageOver = true;
  return p;
}

void TrainingKey(Trainer& t, Network& net, uint8_t key) {
  switch (key) {
    case 'E':
    case 'e':
      t.entropy = !t.entropy;
      break;
    case 'V':
    case 'v':
      t.verify = !t.verify;
      break;
    case 'A':
    case 'a':
      // ForwardPass obeys this value at once, while t.stage keeps the old number until StartStage
      // runs.
      net.trainingStage = static_cast<int16_t>(t.stage + 1);
      t.nextStage = true;
      t.stageOver = true;
      break;
    case 27:
      t.stageOver = true;
      if (t.makeTable) {
        // Counts completed blocks only: at t.n = 251, k is 2 and rows 3 to 50 receive the second
        // block's hits. Before the first block ends, lastHits is 0 and so are all the rows.
        const int k = (t.n - 1) / kBlock;
        for (int row = k + 1; row <= kTableRows; ++row)
          t.table[row] = Real6(static_cast<double>(t.lastHits));
      }
      break;
    default:
      break;
  }
}

std::optional<int> WholeNumberIn(std::string_view text, int low, int high) {
  // The range first: only a number within it may become an int.
  const std::optional<double> v = rn::ParseReal(text);
  if (!v || *v < low || *v > high || *v != std::floor(*v)) return std::nullopt;
  return static_cast<int>(*v);
}

// Each pass overwrites hiddenOutputs and netOutputs, so the results of an earlier presentation
// must be used before this call. Neuron table mode is off afterwards, whatever it was before.
NeuronTable BuildNeuronTable(Network& net, const PatternSet& patterns) {
  NeuronTable table{};
  net.neuronTableMode = true;
  for (int d = 0; d <= 9; ++d) {
    ForwardPass(net, DigitPattern(patterns, d));
    table[d] = net.neuronTableRow;
  }
  net.neuronTableMode = false;
  return table;
}

// The length is 4 bytes for the first line, 9 * 5 + 41 * 6 = 291 for the counts and 50 * 19 = 950
// for the values, 1245 together.
std::string FormatPerformanceTable(const PerformanceTable& table) {
  std::string out = "50\r\n";
  for (int k = 1; k <= kTableRows; ++k) {
    out += rn::FormatInt(k * kBlock) + "\r\n";
    out += rn::Real17(table[k].Value()) + "\r\n";
  }
  return out;
}

}  // namespace digbp
