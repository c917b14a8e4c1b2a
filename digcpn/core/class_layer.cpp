/*
 * Sorts noisy digit patterns into classes that are founded, moved and dropped as training goes on,
 * and answers a pattern with the binary prototype of its nearest class. Training begins with
 * StartTraining and then alternates Present, which matches and learns, with FinishPresentation,
 * which ages classes and lowers the rate. Matching reads the real-valued weights, while drawing
 * and Recognise read the binary output patterns. Removing a class shifts only weights and ages, so
 * BinarisePrototypes has to run before the output patterns are used again.
 */
#include "digcpn/core/class_layer.h"

#include <algorithm>

namespace digcpn {

namespace {

const Real6 kOne(1);
const Real6 kTwo(2);
const Real6 kStartRate(0.2);

}  // namespace

Real6 ThresholdFromPercent(int percent) { return Real6(percent) * Real6(kCells) / Real6(100); }

int16_t NoiseCellsFromPercent(int percent) {
  return static_cast<int16_t>(rn::Trunc(Real6(percent) * Real6(kCells) / Real6(100)));
}

void ClearPrototypeWeights(ClassLayer& L, rn::Random& rng, uint32_t seed) {
  rng.SetSeed(seed);
  for (int i = 1; i <= kCells; ++i) {
    // Ten columns are enough for a start: AddClass fills a class's whole column when it founds it,
    // so older values beyond them are not matched.
    for (int k = 1; k <= 10; ++k) L.block.weights[i][k] = Real6(0);
  }
}

void PickDistinctCells(rn::Random& rng, int n, std::array<int, 12>& picks) {
  // The array has 12 slots and slot 0 is unused, so 11 picks is the limit. With 54 cells to draw
  // from, a free one is always left and the redraw loop can end.
  n = std::clamp(n, 0, 11);
  for (int j = 1; j <= n; ++j) {
    bool repeated = true;
    while (repeated) {
      picks[j] = static_cast<int>(rng.Below(kCells)) + 1;
      repeated = false;
      for (int m = 1; m < j; ++m) {
        if (picks[m] == picks[j]) repeated = true;
      }
    }
  }
}

Pattern MakeNoisyPattern(const Pattern& source, int noiseCells, rn::Random& rng, uint32_t seed) {
  rng.SetSeed(seed);
  const int most = std::clamp(noiseCells, 0, kMaxNoiseCells);
  const int n = static_cast<int>(rng.Below(static_cast<uint32_t>(most) + 1));
  std::array<int, 12> picks{};
  PickDistinctCells(rng, n, picks);
  Pattern dest = source;
  // The cells must be distinct, since negating one twice would undo the flip. A draw of n = 0
  // gives an unchanged copy.
  for (int j = 1; j <= n; ++j) dest.Cell(picks[j]) = static_cast<int8_t>(-dest.Cell(picks[j]));
  return dest;
}

Real6 ClassDistance(const PrototypeBlock& b, int k, const Pattern& x) {
  Real6 d(0);
  // A cell of +1 against a weight of -1 adds 1, and against a weight of 0.5 it adds 0.25.
  for (int i = 1; i <= kCells; ++i) d += rn::Abs(b.weights[i][k] - Real6(x.Cell(i))) / kTwo;
  return d;
}

bool FindWinningClass(const ClassLayer& L, const Pattern& x, int16_t& winner) {
  Real6 best = L.hammingThreshold;
  bool none = true;
  const int count = std::clamp<int>(L.classCount, 0, kMaxClasses);
  for (int k = 1; k <= count; ++k) {
    const Real6 d = ClassDistance(L.block, k, x);
    if (d < L.hammingThreshold) {
      none = false;
      // Strictly less, so the first of equals is kept: with threshold 5.4 and distances 4, 3 and
      // 3, class 2 wins. A distance equal to the threshold is no match.
      if (d < best) {
        winner = static_cast<int16_t>(k);
        best = d;
      }
    }
  }
  return none;
}

bool AddClass(ClassLayer& L, const Pattern& x) {
  if (L.classCount >= kMaxClasses) return false;
  ++L.classCount;
  for (int i = 1; i <= kCells; ++i) L.block.weights[i][L.classCount] = Real6(x.Cell(i));
  // A new class is new: the entry may still hold the age of a class that
  // died on this number, which would remove the new one at once.
  L.classAge[L.classCount] = Real6(0);
  return true;
}

void MovePrototype(ClassLayer& L, int k, const Pattern& x) {
  if (k < 1 || k > kMaxClasses) return;
  for (int i = 1; i <= kCells; ++i) {
    Real6& w = L.block.weights[i][k];
    // At rate 0.2 a weight of 1 facing a cell of -1 becomes 0.6. With a rate from 0 to 1 the
    // weight stays between -1 and +1.
    w = w + L.adaptationRate * (Real6(x.Cell(i)) - w);
  }
}

void BinarisePrototypes(ClassLayer& L) {
  const int count = std::clamp<int>(L.classCount, 0, kMaxClasses);
  for (int k = 1; k <= count; ++k) {
    for (int i = 1; i <= kCells; ++i) {
      // A weight of -0.2 gives 0.4, rounds to 0 and becomes -1; a weight of 0.2 gives 0.6, rounds
      // to 1 and becomes +1.
      const int64_t r = rn::Round((L.block.weights[i][k] + kOne) / kTwo);
      L.block.patterns[i][k] = Real6(static_cast<double>(2 * r - 1));
    }
  }
}

void AgeAndPruneClasses(ClassLayer& L, int winner) {
  // With no class in use there is nothing to age (the scan below would
  // otherwise age and "remove" a class that does not exist).
  int i = 0;
  while (i < L.classCount) {
    ++i;
    L.classAge[i] += kOne;
    if (L.classAge[i] > Real6(kMaxAge)) {
      // Copies upwards from the gap, so each column is read before it is overwritten.
      for (int j = i; j <= L.classCount - 1; ++j) {
        for (int c = 1; c <= kCells; ++c) L.block.weights[c][j] = L.block.weights[c][j + 1];
        L.classAge[j] = L.classAge[j + 1];
      }
      --L.classCount;
    }
  }
  if (winner >= 1 && winner <= kMaxClasses) L.classAge[winner] = Real6(0);
}

void StartTraining(ClassLayer& L, rn::Random& rng, uint32_t clearSeed, uint32_t startSeed) {
  ClearPrototypeWeights(L, rng, clearSeed);
  L.adaptationRate = kStartRate;
  rng.SetSeed(startSeed);
  L.classCount = 0;
  // The first presentation finds no class and founds class 1 without setting the winner, so this
  // value makes the ageing step treat class 1 as the winner.
  L.winningClass = 1;
  BinarisePrototypes(L);
}

Presentation Present(ClassLayer& L, rn::Random& rng, uint32_t noiseSeed) {
  Presentation r;
  // The digit is drawn before MakeNoisyPattern reseeds the generator, so it comes from the
  // sequence begun by the previous seed.
  r.digit = static_cast<int>(rng.Below(10));
  L.presented = MakeNoisyPattern(L.patterns[r.digit], L.noiseCells, rng, noiseSeed);
  if (FindWinningClass(L, L.presented, L.winningClass)) {
    r.founded = AddClass(L, L.presented);
  } else {
    MovePrototype(L, L.winningClass, L.presented);
    r.joined = true;
  }
  BinarisePrototypes(L);
  return r;
}

void FinishPresentation(ClassLayer& L, int& step) {
  AgeAndPruneClasses(L, L.winningClass);
  ++step;
  // Uses the step already raised: after the first presentation the rate is 0.2 * (1 - 2 / 5001),
  // and after the 5000th it is exactly 0.
  L.adaptationRate = kStartRate * (kOne - Real6(step) / Real6(kTrainingSteps + 1));
}

int OperationNoiseCells(Real6 noisePercent) {
  // Rounds where the training noise truncates: 5 % is 2.7 cells, which gives 3 here but 2 there.
  const int64_t k = rn::Round(noisePercent * Real6(0.54));
  return static_cast<int>(std::clamp<int64_t>(k, 0, 11));
}

Pattern Recognise(ClassLayer& L, const Pattern& x) {
  Pattern out = Pattern::AllDark();
  if (!FindWinningClass(L, x, L.winningClass)) {
    const int k = L.winningClass;
    for (int i = 1; i <= kCells; ++i) {
      out.Cell(i) = static_cast<int8_t>(rn::Trunc(L.block.patterns[i][k]));
    }
  }
  return out;
}

}  // namespace digcpn
