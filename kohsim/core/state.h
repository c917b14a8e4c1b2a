// kohsim's whole state: the clusters, the competitive layer, the run, the
// table of the last winners, the flags and the display state, in one object
// made fresh for every run of the program.
//
// Usage:
//   kohsim::State st;                         // every start value is set
//   rn::Random rng;
//   kohsim::SeedFromClock(rng, {h, m, s, hs});  // start-up, step 1
//   ...
//   // command S:
//   kohsim::SelectTrainingKind(st, kohsim::TrainingKind::Convexa);
//   if (auto n = kohsim::NeuronCountFromTyped(v)) st.neurons.count = *n;
//   kohsim::SaveAndPresetWeights(st);        // Convexa/ART only; no-op else
//   if (st.weightsDefined) { StartRun(st); ...presentations...;
//                            RestoreWeightsAfterRun(st); }
//   kohsim::ResetAfterSimulationCommand(st); // whether or not a run took place
//
// Indexing: every table is indexed from 1 as the program's own arrays are.
// A table of the clusters has 8 entries (1 to 7 used, 0 unused), one of the
// neurons 31 (1 to 30 used), the winner history 11 (1 to 10 used). Entry 0
// is never read or written by the core.
//
// "integer" fields are 16-bit (int16_t), as the program keeps them; reals
// are rn::Real6.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/random.h"
#include "common/real6.h"

namespace kohsim {

using rn::Real6;

inline constexpr int kMaxClusters = 7;
inline constexpr int kMaxNeurons = 30;
inline constexpr int kHistorySize = 10;
// The largest value of a 16-bit counter. A run stops taking presentations
// when its presentation count (and so its iteration count) reaches it; see
// Present in learning.h.
inline constexpr int kMaxPresentations = 32767;

enum class TrainingKind : uint8_t { Simples = 0, Convexa = 1, Kohonen = 2, ART = 3 };
enum class ClusterKind : uint8_t { Rectangle = 0, Circle = 1 };

template <class T>
using ClusterArray = std::array<T, kMaxClusters + 1>;  // [1..7]
template <class T>
using NeuronArray = std::array<T, kMaxNeurons + 1>;  // [1..30]
template <class T>
using HistoryArray = std::array<T, kHistorySize + 1>;  // [1..10]

// The input clusters. A cluster uses the fields of its kind; the other
// kind's fields keep whatever they held.
struct ClusterTable {
  int16_t count = 0;  // 1 to 7 once defined
  ClusterArray<ClusterKind> kind{};
  // Rectangle: covers centre +- width/2 by centre +- height/2.
  ClusterArray<Real6> rectX{}, rectY{}, rectWidth{}, rectHeight{};
  ClusterArray<Real6> circleX{}, circleY{}, circleRadius{};
  ClusterArray<Real6> probability{};  // percent, 0 to 100
  bool operator==(const ClusterTable&) const = default;
};

// The competitive layer.
struct NeuronLayer {
  NeuronLayer();                    // initial weights 0.01, 0.01; all else 0
  int16_t count = 0;                // n, 1 to 30 once defined
  NeuronArray<Real6> initialWx{}, initialWy{};
  NeuronArray<Real6> wx{}, wy{};    // current weights
  NeuronArray<Real6> wz{};          // third component, Kohonen only
  NeuronArray<Real6> activation{};  // conscience bias included
  NeuronArray<Real6> bias{};        // conscience bias
  NeuronArray<int16_t> winCount{};
  NeuronArray<Real6> usage{};       // ART
  NeuronArray<int16_t> recent{};    // ART, 0 or 1
  // Copies taken before a Convexa or ART run and restored after it.
  NeuronArray<Real6> savedWx{}, savedWy{}, savedInitialWx{}, savedInitialWy{};
  bool operator==(const NeuronLayer&) const = default;
};

// The state of a run.
struct TrainingState {
  int16_t t = 0;              // iteration
  int16_t presentations = 0;  // presentation count
  Real6 inputX, inputY;
  int16_t chosenCluster = 0;  // not reset between runs
  int16_t winner = 1;         // not reset between runs
  Real6 stepRate;             // Simples: rate; Convexa: blend factor beta
  Real6 learningRate;         // Convexa, Kohonen, ART
  Real6 radius;               // Kohonen neighbourhood radius R
  int16_t conscienceFactor = 0;  // C, 0 or 1
  Real6 minDistance;          // "Distancia Minima" (Kohonen)
  Real6 minRadius;            // "Raio Minimo (R0)" (ART)
  bool operator==(const TrainingState&) const = default;
};

// The last ten presentations: entry 1 is the oldest. The number of valid
// entries is HistoryLength(state).
struct WinnerHistory {
  HistoryArray<int16_t> winner{};
  HistoryArray<Real6> wx{}, wy{};
  bool operator==(const WinnerHistory&) const = default;
};

struct State {
  ClusterTable clusters;
  NeuronLayer neurons;
  TrainingState training;
  WinnerHistory history;

  bool clustersDefined = false;
  bool probabilitiesDefined = false;
  bool weightsDefined = false;
  bool dataFileUsed = false;  // set only by a load or a save that succeeded

  TrainingKind trainingKind = TrainingKind::Simples;

  // Display state: the plot scale S (380 EGA-class, 410 CGA-class; 0 until
  // a graphics screen sets it) and the kind of the cluster being edited.
  int16_t plotScale = 0;
  ClusterKind editedKind = ClusterKind::Rectangle;
  bool operator==(const State&) const = default;
};

// The time of day as DOS gives it.
struct ClockTime {
  unsigned hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// seed := (seconds * 256 + hundredths) * 65536 + hours * 256 + minutes.
void SeedFromClock(rn::Random& rng, const ClockTime& clock);

// The training-kind box: sets the kind; for Convexa and ART sets
// weightsDefined when clustersDefined and probabilitiesDefined are both set.
void SelectTrainingKind(State& st, TrainingKind kind);

// The neuron-count rule (the training-kind prompt and the initial-weights
// dialog): the typed value with its fraction dropped, when that is 1 to 30;
// nullopt otherwise. Tested on the number itself, so no size overflows.
std::optional<int16_t> NeuronCountFromTyped(Real6 typed);

// After the neuron count of Convexa or ART: for i = 1 to n saves current and
// initial Wx, Wy into their copies and sets all four to 0.57735 (Convexa) or
// 0 (ART). Does nothing for the other kinds.
void SaveAndPresetWeights(State& st);

// After a run of Convexa or ART: restores the four weights 1 to n from their
// copies. Does nothing for the other kinds. Call it only when a run took
// place (without weights the preset values stay).
void RestoreWeightsAfterRun(State& st);

// The end of every pass through command S: conscience bias and win count of
// all 30 neurons := 0, conscienceFactor := 0. Everything else stays.
void ResetAfterSimulationCommand(State& st);

// The start of a run: presentation count := 0, current weights 1 to n :=
// initial weights, t := 0. Nothing else is touched.
void StartRun(State& st);

// Rows of the table of the last presentations: min(presentation count, 10).
int HistoryLength(const State& st);

}  // namespace kohsim
