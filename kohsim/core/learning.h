// Sampling, activation and the four training rules of the competitive layer,
// and one whole presentation of a run.
//
// Usage (the animated loop of a run):
//   kohsim::StartRun(st);
//   for (;;) {
//     kohsim::ClockTime now = ...;   // pc::GetTime before every presentation
//     auto r = kohsim::Present(st, rng, now);
//     if (r != kohsim::PresentResult::Presented) { /* pause, see below */ }
//     // draw st.training.inputX/inputY and st.neurons.wx/wy[1..n]
//   }
// Present does PickCluster (which reseeds rng from `now`), PickInputPoint,
// ComputeActivations, TrainIteration and, when the presentation count is a
// multiple of n, UpdateConscience: the numeric part of one presentation.
//
// The 16-bit limit: when the presentation count has reached 32767 Present
// changes nothing and returns AtLimit. The run cannot go on; the loop should
// go to the pause by itself, as if Esc had been pressed. If the user answers
// that the run continues, the next Present returns AtLimit again and the
// loop pauses again, so only the answer that ends the run leaves it. No
// counter ever wraps.
//
// The parts are public so that tests and the display can call them one by
// one; they read and write the State as described at each.
#pragma once

#include "common/random.h"
#include "kohsim/core/state.h"

namespace kohsim {

// A draw r: (a random whole number below 999, plus 1) / 1000.
Real6 DrawR(rn::Random& rng);

// Reseeds rng from the clock, draws r and chooses the cluster by
// ChooseCluster.
void PickCluster(State& st, rn::Random& rng, const ClockTime& clock);
// The choice for a given r: cum[1] = 0, cum[p] = cum[p-1] + probability[p-1]
// / 100, cum[count+1] = 1; chosen := p for cum[p] < r < cum[p+1]. When no p
// qualifies (r on a boundary) the chosen cluster stays as it was; if that is
// not one of 1 to count (before the first choice, or after the count was
// lowered) the lowest cluster whose non-empty interval has r at one of its
// ends is taken, or 1 if there is none.
void ChooseCluster(State& st, Real6 r);

// Draws r1, then r2, and places the input point in the chosen cluster.
void PickInputPoint(State& st, rn::Random& rng);

// (x a + y b) + s2 s1 with s1 = sqrt((1 - a^2) - b^2), s2 = sqrt((1 - x^2) -
// y^2), (x, y) the current input. A radicand below 0 (a point on or beyond
// the unit circle at Real6 precision) counts as 0: never a NaN.
Real6 HemisphereActivation(const State& st, Real6 a, Real6 b);
// sqrt(max(0, (1 - a^2) - b^2)): the third component of a lifted point.
Real6 LiftZ(Real6 a, Real6 b);

// activation[i] := HemisphereActivation(wx[i], wy[i]) + bias[i], i = 1..n;
// presentation count + 1; appends the winner held now with its current
// weights to WinnerHistory (positions 1..10, then shifting 2..10 to 1..9).
void ComputeActivations(State& st);

// (e^v - e^-v) / (e^v + e^-v) from the two exponentials; +-1 beyond |v| = 40,
// where that is the quotient's value at the real's precision anyway.
Real6 HyperbolicTangent(Real6 v);

// bias[i] := tanh(C * (1/n - winCount[i] / presentation count)), i = 1..n.
void UpdateConscience(State& st);

// The winner search: the highest activation 1..n, ties to the lower index.
int16_t FindWinner(const State& st);

// The rates and radii of the rules at iteration t.
Real6 SimpleStepRate(int t);                  // 0.72 at 0, 0.02 from 200 on
Real6 ConvexBeta(int t);                      // 0.1 at 0, 1 from 200 on
Real6 ConvexLearningRate(int t);              // e^(-0.004 t) 0.7 + 0.02
Real6 KohonenRadius(int t, Real6 minDistance);  // 2 at 0, minDistance from 400
Real6 KohonenLearningRate(int t);             // e^(-0.0008 t) 0.09 + 0.01
Real6 ArtLearningRate(int t);                 // the same as Kohonen's
// 1 - R0^2 / 2. An R0 so large that its square leaves the real's range
// gives the lowest real, so every presentation matches.
Real6 ArtVigilance(Real6 minRadius);
// The fixed point of the Convexa rule.
inline constexpr double kConvexPoint = 0.57735;

// The rules: each sets winner, moves weights and counts wins as the rule
// says. They read t and leave it alone.
void TrainSimple(State& st);
void TrainConvex(State& st);
void TrainKohonen(State& st);
void TrainArt(State& st);
// The rule of st.trainingKind, then t := t + 1.
void TrainIteration(State& st);

enum class PresentResult {
  Presented,  // one presentation done
  AtLimit,    // the presentation count is 32767: nothing done
  NotReady,   // n or the cluster count is not in its range: nothing done
};
PresentResult Present(State& st, rn::Random& rng, const ClockTime& clock);

}  // namespace kohsim
