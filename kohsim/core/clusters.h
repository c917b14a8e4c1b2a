// The checks of typed clusters and weights, the random cluster set of the
// cluster dialog and the random initial weights of the weights dialog.
//
// Usage:
//   if (!kohsim::SetCircle(st, k, x, y, r)) ShowClusterError();   // typed
//   if (!kohsim::WeightInsideUnitCircle(wx, wy)) ShowWeightError();
//   if (kohsim::RandomClusters(st, rng, d) == kohsim::RandomClustersResult::TooLarge)
//     /* show a message: no cluster of that size fits */;
//   kohsim::RandomInitialWeights(st, rng, now);   // after n is set
#pragma once

#include "common/random.h"
#include "kohsim/core/state.h"

namespace kohsim {

// Inside the unit circle, on the absolute values, equality passing:
// circle sqrt(x^2 + y^2) + |r| <= 1;
// rectangle sqrt((|x| + |w|/2)^2 + (|y| + |h|/2)^2) <= 1.
// The test is made on the values as a cluster file holds them (each rounded
// to the 11 significant digits of its 17-character form, rn::Real17Value),
// so that a cluster taken when typed or drawn is taken again when its file
// is loaded; the cluster itself keeps the values as given.
bool CircleInsideUnitCircle(Real6 x, Real6 y, Real6 r);
bool RectangleInsideUnitCircle(Real6 x, Real6 y, Real6 w, Real6 h);
// The test of cluster k of a table by its own kind.
bool ClusterInsideUnitCircle(const ClusterTable& t, int k);
// A weight vector: sqrt(wx^2 + wy^2) <= 1.
bool WeightInsideUnitCircle(Real6 wx, Real6 wy);

// A typed cluster k (1 to 7): when it passes the test, cluster k takes the
// kind and the values and true is returned; otherwise nothing changes.
// editedKind is set in both cases; the flags are the dialog's business.
bool SetRectangle(State& st, int k, Real6 x, Real6 y, Real6 w, Real6 h);
bool SetCircle(State& st, int k, Real6 x, Real6 y, Real6 r);

// Draw attempts per cluster before the random set gives up.
inline constexpr int kMaxRandomClusterAttempts = 100000;

enum class RandomClustersResult { Drawn, TooLarge };
// The random set for clusters 1 to count with maximum dimension d: per
// cluster the shape (a whole number below 2: 1 circle, 0 rectangle), then
// position and size drawn again until the cluster fits (circle: centre y,
// centre x, radius := real * (d / 2); rectangle: centre x, centre y, height
// := real * d, width := real * d). Probabilities := (1 / count) * 100.
// Drawn: clustersDefined and probabilitiesDefined := true, weightsDefined :=
// false, editedKind := the last kind. TooLarge (some cluster did not fit in
// maxAttempts draws): the clusters and flags stay as they were; the
// generator has moved on.
RandomClustersResult RandomClusters(State& st, rn::Random& rng, Real6 d,
                                    int maxAttempts = kMaxRandomClusterAttempts);

// The random initial weights: reseeds from the clock, then for i = 1 to n
// draws Wx, Wy (each a real in [0, 1)) again until sqrt(Wx^2 + Wy^2) <= 1;
// initial and current weights alike.
void RandomInitialWeights(State& st, rn::Random& rng, const ClockTime& clock);

}  // namespace kohsim
