// The network of VELT: two inputs, an optional hidden layer of two tanh
// neurons (slots 1 and 2, gain A) and one tanh output neuron per cluster
// (slots 3 to n + 2, gain B), trained by backpropagation with momentum.
//
// Usage (one training iteration; velt::Iterate in simulation.h does all of
// this with the overflow guard):
//   velt::ChooseCluster(st); velt::DrawSample(st);   // samples.h
//   velt::ForwardSample(st);
//   velt::PropagateErrors(st);
//   velt::DampLearningRate(st);
// All functions work on the live parameters (st.live) and the count n of
// st.clusters (n >= 1). Arithmetic is rn::Real6; a result beyond its range
// raises rn::Real6Overflow (see Iterate, which catches it).
#pragma once

#include "velt/core/state.h"

namespace velt {

// tanh(g * x) as (1 - e) / (1 + e), e = exp(-2gx); for |2gx| >= 40 the
// limit -1 (2gx < 0) or +1 without the exponential. Never overflows: a
// product 2gx beyond the range of a Real6 gives its limit as well.
Real6 GainTanh(Real6 x, Real6 g);

// GainTanh(in1 * wx + in2 * wy + w0, g).
Real6 NeuronOutput(Real6 in1, Real6 in2, Real6 wx, Real6 wy, Real6 w0, Real6 g);

// Error sum = 0; with two layers the hidden outputs (slots 1, 2) of the
// sample point become input 1 and 2, with one layer the sample point
// itself; outputs of slots 3 to n + 2 with gain B; error sum += |t - y|;
// E = error sum / n + 0.9 * E.
void ForwardSample(State& st);

// Output deltas (t - y)(1 - y^2) gain B; with two layers the hidden deltas
// from the output weights before this update; changes
// d = (1 - mu) * input * delta + mu * previous d; weights += eta * d for
// slots 1 (two layers) or 3 (one layer) to n + 2, and the changes become
// the previous ones. With one layer slots 1 and 2 are left untouched.
void PropagateErrors(State& st);

// Live learning rate = learning rate * damping factor.
void DampLearningRate(State& st);

}  // namespace velt
