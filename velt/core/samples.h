// Sample generation: the cluster of each training sample is chosen by the
// clusters' probabilities, the targets are set (+1 for the chosen slot, -1
// for the others), and a point is drawn in the cluster's rectangle or circle.
//
// Usage (once per iteration, in this order; exactly three random reals):
//   velt::ChooseCluster(st);   // one draw from st.rng
//   velt::DrawSample(st);      // two draws from st.rng
// The *With variants take the random reals as arguments (tests, and any
// caller that draws them itself). Nothing here reseeds the generator.
#pragma once

#include "velt/core/state.h"

namespace velt {

// cum[3] = 0, cum[i] = cum[i-1] + probability[i-1] / 100 for i = 4 to n + 2,
// cum[n + 3] = 1; every slot i with cum[i] <= r < cum[i + 1] gets target
// +1 (the chosen slot is the last of them), every other live slot -1.
void ChooseClusterWith(State& st, Real6 r);
void ChooseCluster(State& st);

// k = the chosen slot. Circle: rho = radius * r1, theta = 6.28318530718 * r2,
// sample = centre + rho (cos theta, sin theta). Rectangle: sample =
// centre - size / 2 + size * (r1, r2). Not clipped to the square.
void DrawSampleWith(State& st, Real6 r1, Real6 r2);
void DrawSample(State& st);

}  // namespace velt
