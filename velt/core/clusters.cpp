/*
 * Keeps the rules of cluster setup apart from the screen: the functions work on the State they are
 * given and report refused input as nullopt. SetClusterCount comes first, as it withdraws what was
 * entered before. Typed entry then goes through BeginClusterEntry and, for each cluster,
 * OfferClass and EndCluster, sharing classCounter as the highest class that may be chosen.
 * RandomClusters fills the same fields in one call.
 */
#include "velt/core/clusters.h"

#include "velt/core/regions.h"

namespace velt {

void RandomClusters(State& st, uint32_t clockSeed) {
  rn::Random& rng = st.rng;
  ClusterSet& c = st.clusters;
  rng.SetSeed(clockSeed);
  // A count outside 1 to 5 (never left by the dialogs or a load) is drawn
  // afresh as well, so that a set always has clusters.
  if (!st.flags.countChosen || c.count < 1 || c.count > kMaxClusters) {
    // Gives 2 to 4 clusters.
    c.count = static_cast<uint8_t>(rng.Below(3) + 2);
    st.flags.countChosen = true;
  }
  const int n = c.count;
  c.classCounter = 1;
  const Real6 sizeScale(0.07), sizeBase(0.03), spread(1.8), edge(0.9), minDist(0.3);
  for (int i = kFirstOutput; i <= LastSlot(n); ++i) {
    const int k = ClusterOfSlot(i);
    const uint32_t r = rng.Below(5);
    // About one cluster in five reuses an earlier class. The first cannot, as none exists yet; by
    // the second the counter is at least 2, so the range passed to Below is never 0.
    if (r == 0 && i > kFirstOutput) {
      c.classOf[k] = static_cast<uint8_t>(1 + rng.Below(c.classCounter - 1u));
    } else {
      c.classOf[k] = c.classCounter;
      if (i < LastSlot(n)) c.classCounter = static_cast<uint8_t>(c.classCounter + 1);
    }
    if (rng.Below(100) % 2 == 1) {
      c.shape[i] = Shape::Circle;
      c.circleRadius[i] = sizeScale * Real6(rng.Real()) + sizeBase;
    } else {
      c.shape[i] = Shape::Rectangle;
      c.rectHeight[i] = sizeScale * Real6(rng.Real()) + sizeBase;
      c.rectWidth[i] = sizeScale * Real6(rng.Real()) + sizeBase;
    }
    Real6 x, y;
    // Draws centres within about 0.9 of the origin on each axis until one is at least 0.3 from the
    // earlier ones. Sizes stay at or below about 0.1, so even two circles cannot touch.
    for (;;) {
      x = edge - spread * Real6(rng.Real());
      y = edge - spread * Real6(rng.Real());
      bool apart = true;
      for (int j = 1; j < i && apart; ++j) {
        const Point p = ClusterCentre(c, j);
        const Real6 dx = x - p.x, dy = y - p.y;
        apart = rn::Sqrt(dx * dx + dy * dy) >= minDist;
      }
      if (apart) break;
    }
    if (c.shape[i] == Shape::Circle) {
      c.circleX[i] = x;
      c.circleY[i] = y;
    } else {
      c.rectX[i] = x;
      c.rectY[i] = y;
    }
  }
  st.flags.clustersDefined = true;
  st.flags.saved = false;
}

std::optional<uint8_t> CountFromKey(uint8_t key) {
  if (key >= '1' && key <= '5') return static_cast<uint8_t>(key - '0');
  return std::nullopt;
}

void MarkCountChosen(State& st) { st.flags.countChosen = true; }

void SetClusterCount(State& st, uint8_t n) {
  st.clusters.count = n;
  SetupFlags& f = st.flags;
  // Only flags change here; the old values stay in their arrays but no longer count as entered.
  f.countChosen = true;
  f.simulationHasRun = false;
  f.saved = false;
  f.clustersDefined = false;
  f.probabilitiesEntered = false;
  f.synapsesEntered = false;
  f.biasesEntered = false;
}

void BeginClusterEntry(State& st) {
  st.flags.clustersDefined = true;
  st.clusters.classCounter = 1;
}

uint8_t OfferClass(State& st, int k) {
  // Stored at once, so a cluster left without choosing a class still has a valid one.
  st.clusters.classOf[k] = st.clusters.classCounter;
  return st.clusters.classCounter;
}

std::optional<uint8_t> ClassFromDigit(const State& st, uint8_t key) {
  if (key < '1' || key > '9') return std::nullopt;
  const uint8_t d = static_cast<uint8_t>(key - '0');
  if (d > st.clusters.classCounter) return std::nullopt;
  return d;
}

uint8_t NextClass(const State& st, uint8_t cls) {
  const int next = cls + 1;
  // With the counter at 3, the classes go 1, 2, 3 and back to 1.
  return next > st.clusters.classCounter ? uint8_t{1} : static_cast<uint8_t>(next);
}

void EndCluster(State& st, int k) {
  ClusterSet& c = st.clusters;
  // Only taking the newest class opens another. If cluster 1 keeps class 1, the counter becomes 2;
  // if cluster 2 then goes back to 1, cluster 3 is offered 2 again. The last cluster opens none.
  if (k < c.count && c.classOf[k] == c.classCounter) {
    c.classCounter = static_cast<uint8_t>(c.classCounter + 1);
  }
}

void BeginProbabilityEntry(State& st) { st.flags.probabilitiesEntered = false; }

namespace {

// The remainder, or nullopt when it leaves the range of a Real6 (sign in
// *negative).
std::optional<Real6> Remainder(const State& st, bool* negative) {
  Real6 rest(100);
  // A second sum in double, whose range is far wider, still gives the sign when the Real6
  // subtraction overflows.
  double exact = 100;
  for (int i = kFirstOutput; i < LastSlot(st.clusters.count); ++i) {
    exact -= st.clusters.probability[i].Value();
  }
  *negative = exact < 0;
  try {
    for (int i = kFirstOutput; i < LastSlot(st.clusters.count); ++i) {
      rest = rest - st.clusters.probability[i];
    }
  } catch (const rn::Real6Overflow&) {
    return std::nullopt;
  }
  return rest;
}

}  // namespace

Real6 ProbabilityRemainder(const State& st) {
  bool negative = false;
  if (auto r = Remainder(st, &negative)) return *r;
  return negative ? Real6(-Real6::kMax) : Real6(Real6::kMax);
}

std::optional<Real6> FinishProbabilities(State& st) {
  bool negative = false;
  const auto r = Remainder(st, &negative);
  // Percentages of 30 and 50 leave 20, and a remainder of exactly 0 is accepted. Below 0 nothing
  // is stored and the entered flag stays off.
  if (!r || *r < Real6(0)) return std::nullopt;
  const Real6 rest = *r;
  st.clusters.probability[LastSlot(st.clusters.count)] = rest;
  st.flags.probabilitiesEntered = true;
  return rest;
}

bool LayerFieldAccepts(Real6 v) { return Real6(-1) < v && v < Real6(3); }

bool LayerChoiceAfter(Real6 v, bool typed, bool current) {
  // Only a typed value strictly between 0 and 3 decides: 2 gives true, 1 gives false. A typed 0
  // passes LayerFieldAccepts but keeps the current choice.
  if (typed && Real6(0) < v && v < Real6(3)) return v == Real6(2);
  return current;
}

}  // namespace velt
