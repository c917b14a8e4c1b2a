// The training of digbp: stages of up to 5000 presentations, each a random
// digit with random cells flipped, presented and corrected by
// backpropagation with a falling learning rate; the hit count of every
// block of 100 presentations goes to the performance table.
//
// Usage (one stage, as the training screen drives it):
//   digbp::Trainer t;                        // table zero, as at start
//   t.noise = 0; t.makeTable = true;
//   digbp::StartStage(t, net, 1, rng, clockSeed());  // stage 1 also InitWeights
//   ...draw the training screen...
//   rng.SetSeed(clockSeed());
//   while (!t.stageOver) {
//     digbp::Presentation p = digbp::Present(t, net, patterns, rng);
//     ...neuron table when p.blockEnd && t.verify, show p...
//     if (!t.stageOver && key waiting) digbp::TrainingKey(t, net, key);
//   }
//   if (t.nextStage && net.trainingStage == 2) ... stage 2 ...
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/random.h"
#include "common/real6.h"
#include "digbp/core/network.h"

namespace digbp {

inline constexpr int kStagePresentations = 5000;
inline constexpr int kBlock = 100;
inline constexpr int kTableRows = 50;  // 5000 / 100
// The size of a "*.TAB" file, always.
inline constexpr int kTableFileSize = 1245;

// [row 1..50]; index 0 unused. Rows 1..10 also hold the hit rates of an
// operation-mode statistics run.
using PerformanceTable = std::array<Real6, kTableRows + 1>;

struct Trainer {
  Real6 noise;              // percentage of cells flipped, 0..20
  bool makeTable = false;   // fill the performance table
  PerformanceTable table{}; // zero at start, never cleared afterwards
  // The state of the stage under way.
  int stage = 0;
  Real6 rate;               // learning rate of the next presentation
  int n = 1;                // number of the next presentation
  int hits = 0;             // hits since the last block boundary
  int lastHits = 0;         // hits of the last completed block
  bool entropy = false;     // output error terms without the slope
  bool verify = false;      // show the neuron table every 100 presentations
  bool nextStage = false;   // A was pressed
  bool stageOver = false;
  // Working tables of the presentation under way.
  OutputArray<Real6> targetVector{};
  OutputArray<Real6> outputDeltas{};
  HiddenArray<Real6> hiddenDeltas{};
};

// Start values of a stage: statistics reset, options off, neuron table mode
// off, trainingStage := stage; stage 1 also runs InitWeights with the clock
// seed; rate 0.5, counter 1, hits 0.
void StartStage(Trainer& t, Network& net, int stage, rn::Random& rng, uint32_t clockSeed);

// What one presentation did, for the training screen.
struct Presentation {
  int number = 0;        // its number, 1..5000
  int digit = 0;         // the digit presented
  Real6 rate;            // the learning rate it ran at
  Real6 error;           // squared error of its outputs
  bool hit = false;
  // Its number is a multiple of 100: the block statistics were taken, the
  // block's hits are in blockHits (and, with makeTable, in the table).
  bool blockEnd = false;
  int blockHits = 0;
};

// One presentation (draw, noise, forward pass, backpropagation, error, hit
// test, block statistics, next rate). Sets stageOver after the 5000th.
Presentation Present(Trainer& t, Network& net, const PatternSet& patterns, rn::Random& rng);

// A key read during a stage: E switches the entropy option, V the neuron
// check, A ends the stage and asks for the next one (trainingStage :=
// stage + 1), Esc ends the stage (with makeTable the rows after the last
// completed block are set to its hits). Other codes do nothing.
void TrainingKey(Trainer& t, Network& net, uint8_t key);

// An answer to a whole-number question of the training set-up (the hidden
// layer's size): the text read as a real number, taken when it is whole
// and lies in low..high; nullopt for any other text, empty or no number.
std::optional<int> WholeNumberIn(std::string_view text, int low, int high);

// The hidden outputs for the ten clean digits, [digit 0..9][hidden 1..30],
// taken in neuron table mode so that the statistics do not count them.
using NeuronTable = std::array<HiddenArray<Real6>, 10>;
NeuronTable BuildNeuronTable(Network& net, const PatternSet& patterns);

// The text of a "*.TAB" file: "50", then for each row its presentation
// count (100..5000) and its value in the 17-character form; lines end with
// CR LF; always 1245 bytes.
std::string FormatPerformanceTable(const PerformanceTable& table);

}  // namespace digbp
