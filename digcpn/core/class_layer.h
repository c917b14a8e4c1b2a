// The class layer of digcpn: a first layer that works in the manner of ART
// (each class keeps a prototype of the 54 pattern cells; a presented pattern
// joins the nearest class within a Hamming distance or founds a new class;
// classes that stop winning are removed) and an output layer holding, for
// each class, its prototype made binary. Also the noisy copy of a pattern
// that training presents, and the steps of one training presentation.
//
// Usage (one training, as the training screen drives it):
//   digcpn::ClassLayer L;                        // all zero, as at start
//   L.hammingThreshold = digcpn::ThresholdFromPercent(10);   // 5.4 cells
//   L.noiseCells = digcpn::NoiseCellsFromPercent(20);        // 10 cells
//   digcpn::StartTraining(L, rng, clockSeed(), clockSeed());  // weights 1-10 := 0
//   for (int step = 1; step <= digcpn::kTrainingSteps;) {
//     auto r = digcpn::Present(L, rng, clockSeed());  // match, found or move
//     ...draw the classes (L.block.patterns, L.classCount) and r.digit...
//     digcpn::FinishPresentation(L, step);  // ageing, removal, rate; ++step
//   }
//   digcpn::BinarisePrototypes(L);  // after the last removal, also on Esc
// A clock seed is rn::ClockSeed of the DOS time of day; the caller reads the
// clock, so that the layer stays free of the machine.
//
// Indexing: cells are numbered 1 to 54 (row by row, six a row; Pattern::Cell
// of the toolkit), classes 1 to 30, as the program's own tables are. Every
// table below has one extra slot in front (index 0) that the layer never
// reads or writes. Digits are 0 to 9 and index the toolkit's PatternSet.
#pragma once

#include <array>
#include <cstdint>

#include "common/random.h"
#include "common/real6.h"
#include "digitkit/core/patterns.h"

namespace digcpn {

using rn::Real6;
using digitkit::Pattern;
using digitkit::PatternSet;

inline constexpr int kCells = digitkit::kPatternCells;  // 54
inline constexpr int kMaxClasses = 30;
// The number of presentations of one training.
inline constexpr int kTrainingSteps = 5000;
// A class is removed when its age (presentations since it last won) passes
// this value, i.e. in the 72nd presentation after the one it last won.
inline constexpr int kMaxAge = 71;
// The most cells that training noise may flip (20 % of 54, truncated).
inline constexpr int kMaxNoiseCells = 10;

// [class 1..30]; index 0 unused.
template <class T>
using ClassArray = std::array<T, kMaxClasses + 1>;
// [cell 1..54][class 1..30]; index 0 of both unused.
using ClassTable = std::array<ClassArray<Real6>, kCells + 1>;

// The network, which is also the whole network file: the prototypes
// (column k: class k, values between -1 and +1) and the output patterns
// (column k: class k made binary, every value +1 or -1). Columns beyond the
// classes in use keep whatever was last stored in them.
struct PrototypeBlock {
  ClassTable weights{};
  ClassTable patterns{};
};

// The layer's whole state (the program's globals for it), zero at start.
struct ClassLayer {
  PatternSet patterns{};     // the ten digits 0 to 9
  Pattern presented{};       // the noisy copy presented in the current step
  PrototypeBlock block;
  int16_t classCount = 0;    // classes in use, 0 to 30, numbered 1..count
  int16_t winningClass = 0;  // the class that last won a match
  // Presentations since each class last won; set to 0 when a class is
  // founded, and otherwise kept: a removal leaves the entry of the old last
  // number as it was, and a training starts with the ages it finds.
  ClassArray<Real6> classAge{};
  Real6 hammingThreshold;    // a class accepts a pattern below this distance
  int16_t noiseCells = 0;    // training noise flips 0 to this many cells
  Real6 adaptationRate;      // how far the winner moves towards a pattern
};

// The distance question's answer (whole percent 0 to 50) as cells:
// percent * 54 / 100 (10 % gives 5.4).
Real6 ThresholdFromPercent(int percent);
// The noise question's answer (whole percent 0 to 20) as the most cells
// flipped: Trunc(percent * 54 / 100) (20 % gives 10, 5 % gives 2).
int16_t NoiseCellsFromPercent(int percent);

// Reseeds rng with seed, then sets the prototypes of classes 1 to 10 to 0;
// classes 11 to 30 and the output patterns stay as they are.
void ClearPrototypeWeights(ClassLayer& L, rn::Random& rng, uint32_t seed);

// Picks n distinct cells, each a random whole number below 54 plus 1, drawn
// again while it equals an earlier pick; picks[1..n] receive them. n is at
// most 11 (the most that operation mode flips).
void PickDistinctCells(rn::Random& rng, int n, std::array<int, 12>& picks);

// Reseeds rng with seed, draws n below noiseCells + 1 and n distinct cells,
// and gives source with those cells negated. noiseCells above the layer's
// limit of 10 are taken as 10.
Pattern MakeNoisyPattern(const Pattern& source, int noiseCells, rn::Random& rng, uint32_t seed);

// The distance of x from class k's prototype: the sum over the cells of
// |w(i, k) - x(i)| / 2, in Real6 (for a binary prototype the number of
// differing cells).
Real6 ClassDistance(const PrototypeBlock& b, int k, const Pattern& x);

// True when no class of 1..classCount lies below the threshold; otherwise
// winner := the nearest such class (the lowest number among equals). With
// no class or a threshold of 0 nothing wins and winner is left as it is.
bool FindWinningClass(const ClassLayer& L, const Pattern& x, int16_t& winner);

// Founds class classCount + 1 from x (its prototype := x, its age 0). The
// winner is not changed. False, and nothing changes, when all 30 classes
// are in use.
bool AddClass(ClassLayer& L, const Pattern& x);

// w(i, k) := w(i, k) + rate * (x(i) - w(i, k)) for every cell.
void MovePrototype(ClassLayer& L, int k, const Pattern& x);

// Output patterns of classes 1..classCount: 2 * Round((w + 1) / 2) - 1, so a
// weight of 0 or more gives +1 and a negative one -1.
void BinarisePrototypes(ClassLayer& L);

// Raises the age of every class, removes each class whose age passes 71
// (the classes above it move down one number with their prototypes and
// ages; the output patterns are left for the next BinarisePrototypes), and
// sets the age of class number `winner` to 0. After a removal the scan goes
// on with the next number, so the class that moved down is not aged in
// this pass.
void AgeAndPruneClasses(ClassLayer& L, int winner);

// ---- one training --------------------------------------------------------

// The start of a training: ClearPrototypeWeights (seeded with clearSeed),
// rate 0.2, rng reseeded with startSeed, no class in use, winner 1, and the
// output patterns of the (no) classes in use recomputed.
void StartTraining(ClassLayer& L, rn::Random& rng, uint32_t clearSeed, uint32_t startSeed);

// What one presentation did.
struct Presentation {
  int digit = 0;        // the digit drawn, 0 to 9
  bool founded = false; // the pattern founded a new class
  bool joined = false;  // the pattern joined (moved) the winning class
};

// The first half of a presentation: draws the digit, makes its noisy copy
// (rng reseeded with noiseSeed) into L.presented, lets it join the nearest
// class or found one, and recomputes the output patterns. When no class is
// near enough while all 30 are in use, the pattern neither joins nor founds
// one.
Presentation Present(ClassLayer& L, rn::Random& rng, uint32_t noiseSeed);

// The second half, after the classes were drawn: ageing and removal with
// the winning class, then step := step + 1 and the rate for the next step,
// 0.2 * (1 - step / 5001).
void FinishPresentation(ClassLayer& L, int& step);

// ---- operation mode ------------------------------------------------------

// The cells flipped for an operation noise in percent (0 to 20):
// Round(noise * 0.54), so 20 % gives 11, 5 % gives 3 and 2.5 % gives 1.
int OperationNoiseCells(Real6 noisePercent);

// The answer of the layer to x: the output pattern of the winning class
// (values truncated to whole numbers), or all -1 when no class is near
// enough. On a match winningClass is set to the class.
Pattern Recognise(ClassLayer& L, const Pattern& x);

}  // namespace digcpn
