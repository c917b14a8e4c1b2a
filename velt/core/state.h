// VELT's whole state: the clusters, the network of seven neuron slots, the
// two copies of the training parameters, the set-up flags, the fill patterns
// of the decision regions and the program's random generator, in one object
// made fresh for every run of the program.
//
// Usage:
//   velt::State st;                    // fill patterns built, start values set
//   st.initial.twoLayers = ShowTitle(); // the layer question of the title
//   ...
//   // menu S: if (velt::NeedsRandomClusters(st)) velt::RandomClusters(st, seed);
//   // menu F, F: if (velt::NeedsSaveQuestion(st)) ask "Gravar dados ..."
//   // F, R (restart): DrawMainMenu(); velt::Restart(st, ShowTitle());
//
// Slot layout: every per-neuron table has 8 entries; entry 0 is unused and
// never read or written by the core, entries 1 to 7 are the slots. Slots 1
// and 2 are the two hidden neurons (live only with two layers); slot k + 2 is
// the output neuron of cluster k (k = 1 to 5). The cluster tables (shape,
// geometry, probability) use the same slots: cluster k lives in slot k + 2
// (use velt::SlotOfCluster); slots 1 and 2 of them belong to no cluster and
// stay 0. The class table is indexed by cluster number 1 to 5 (entry 0
// unused). With n clusters the live slots are 3 to n + 2.
//
// Reals are rn::Real6 throughout; byte-sized fields are uint8_t, the
// iteration a 32-bit and the chosen slot a 16-bit signed integer.
#pragma once

#include <array>
#include <cstdint>

#include "common/random.h"
#include "common/real6.h"

namespace velt {

using rn::Real6;

inline constexpr int kMaxClusters = 5;
inline constexpr int kSlots = 7;         // slots 1 to 7
inline constexpr int kFirstOutput = 3;   // slot of cluster 1
inline constexpr int kHidden1 = 1;
inline constexpr int kHidden2 = 2;

constexpr int SlotOfCluster(int k) { return k + 2; }
constexpr int ClusterOfSlot(int slot) { return slot - 2; }
// The last live slot for n clusters.
constexpr int LastSlot(int n) { return n + 2; }

template <class T>
using SlotArray = std::array<T, kSlots + 1>;  // [1..7], entry 0 unused
template <class T>
using ClusterArray = std::array<T, kMaxClusters + 1>;  // [1..5], entry 0 unused

enum class Shape : uint8_t { Rectangle = 0, Circle = 1 };

// The clusters to be learned. A cluster uses the fields of its shape; the
// other shape's fields keep whatever they held.
struct ClusterSet {
  uint8_t count = 0;         // n: 1 to 5 once defined, 0 at start
  uint8_t classCounter = 0;  // highest class handed out so far
  ClusterArray<uint8_t> classOf{};  // class of cluster k (1 to 5), by cluster number
  SlotArray<Shape> shape{};
  // Rectangle: covers centre +- width/2 by centre +- height/2.
  SlotArray<Real6> rectX{}, rectY{}, rectWidth{}, rectHeight{};
  SlotArray<Real6> circleX{}, circleY{}, circleRadius{};
  SlotArray<Real6> probability{};  // percent
  bool operator==(const ClusterSet&) const = default;
};

// Weights and signals of the seven neurons.
struct Network {
  // Entered in the parameters dialog or loaded (synapse from input 1, from
  // input 2, bias).
  SlotArray<Real6> initialWx{}, initialWy{}, initialW0{};
  // Working weights of the simulation.
  SlotArray<Real6> wx{}, wy{}, w0{};
  // Weight changes of the last iteration (the momentum term).
  SlotArray<Real6> dWx{}, dWy{}, dW0{};
  SlotArray<Real6> output{};  // outputs for the current sample
  SlotArray<Real6> target{};  // +1 for the chosen cluster's slot, -1 else
  Real6 sampleX, sampleY;
  // What the output layer sees: the hidden outputs with two layers, the
  // sample point with one.
  Real6 input1, input2;
  Real6 errorSum;      // sum of |target - output| of the current iteration
  Real6 smoothedError; // E, shown as "Erro."
  int32_t iteration = 0;
  int16_t chosenSlot = 0;
  bool operator==(const Network&) const = default;
};

struct TrainingParameters {
  Real6 learningRate;  // live copy: times the damping factor after every iteration
  Real6 damping;
  Real6 momentum;
  Real6 gainA;  // hidden layer ("Ganho do neuronio 1 C")
  Real6 gainB;  // output layer ("Ganho do neuronio 2 C")
  bool twoLayers = false;
  bool operator==(const TrainingParameters&) const = default;
};

struct SetupFlags {
  bool simulationHasRun = false;
  bool countChosen = false;
  bool clustersDefined = false;
  bool probabilitiesEntered = false;
  bool synapsesEntered = false;
  bool biasesEntered = false;
  bool saved = false;
  bool operator==(const SetupFlags&) const = default;
};

// 32 user fill patterns of 8 x 8 pixels (one byte per row, top row first,
// the most significant bit leftmost), indexed by a set of classes in which
// bit c - 1 stands for class c.
using FillPattern = std::array<uint8_t, 8>;
using FillPatternTable = std::array<FillPattern, 32>;

struct State {
  // Builds the fill patterns and sets every start value (ResetSetup); the
  // two-layer choice of the initial parameters is false until the title's
  // layer question sets it.
  State();

  ClusterSet clusters;
  Network net;
  TrainingParameters initial;  // set at start and by the parameters dialog
  TrainingParameters live;     // loaded from `initial` on a fresh start
  Real6 randomWeightScale;     // 0.1: random initial weights are 0.1 * random real
  SetupFlags flags;
  FillPatternTable fillPatterns{};
  // Width in pixels of the plot square: 380 EGA, 410 CGA; set by the
  // graphics screens (0 until one ran).
  int16_t plotWidth = 0;
  // The program's generator; reseeded only by RandomClusters.
  rn::Random rng;
  bool operator==(const State&) const = default;
};

// Fills the table: class 1 FF 00 00 00 FF 00 00 00, class 2 eight times 88,
// class 3 11 22 44 88 11 22 44 88, class 4 00 00 0C 0C 00 00 C0 C0 (small
// blocks), class 5 20 70 20 00 02 07 02 00; every other entry the byte-wise
// OR of the classes in its set, entry 0 all zero. All 32 entries differ.
void BuildClassPatterns(FillPatternTable& table);

// The reset of start-up and restart: every flag false; E = 0; initial
// learning rate 0.1, momentum 0.9, damping 1.0, gains A and B 1.0; random
// weight scale 0.1; for every slot 1 to 7 initial Wx, Wy, W0 = 0.1, previous
// changes 0, every cluster size, centre and probability 0; n = 0. Shapes,
// classes, the class counter, the working weights, the live parameters, the
// two-layer choice, the fill patterns, plotWidth and the generator are kept.
void ResetSetup(State& st);

// Restart (F, R): the reset above with the layer answer of the title shown
// again; the fill patterns are not rebuilt.
void Restart(State& st, bool twoLayers);

// Menu S: a random cluster set is drawn first when no clusters are defined.
bool NeedsRandomClusters(const State& st);
// Menu F, F: the "Gravar dados em arquivo(s/n):" question is asked only
// while a defined set-up is unsaved.
bool NeedsSaveQuestion(const State& st);

}  // namespace velt
