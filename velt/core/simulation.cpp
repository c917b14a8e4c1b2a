/*
 * Runs the life of a simulation on the one State it is given. StartFresh copies the initial
 * parameters to the live ones and fills the working weights, Iterate then trains on one sample per
 * call, and EndRun sets the flag that makes the resume question come up before the next run.
 * Training reads the live copy, so edits to the initial parameters wait for a fresh start.
 */
#include "velt/core/simulation.h"

#include <cstdint>
#include <stdexcept>

#include "velt/core/network.h"
#include "velt/core/samples.h"

namespace velt {

bool NeedsResumeQuestion(const State& st) { return st.flags.simulationHasRun; }

bool IsFreshStartAnswer(uint8_t key) { return key == 'n' || key == 'N'; }

void StartFresh(State& st) {
  st.live = st.initial;
  Network& net = st.net;
  ClusterSet& c = st.clusters;
  const int n = c.count;
  net.iteration = 0;
  net.smoothedError = 0;
  if (!st.flags.probabilitiesEntered) {
    // With n = 4, slots 3 to 6 get 25 each.
    for (int i = kFirstOutput; i <= LastSlot(n); ++i) c.probability[i] = Real6(100) / Real6(n);
  }
  for (int i = 1; i <= LastSlot(n); ++i) {
    net.w0[i] = st.flags.biasesEntered ? net.initialW0[i]
                                       : st.randomWeightScale * Real6(st.rng.Real());
  }
  for (int i = 1; i <= LastSlot(n); ++i) {
    if (st.flags.synapsesEntered) {
      net.wx[i] = net.initialWx[i];
      net.wy[i] = net.initialWy[i];
    } else {
      net.wx[i] = st.randomWeightScale * Real6(st.rng.Real());
      net.wy[i] = st.randomWeightScale * Real6(st.rng.Real());
    }
  }
}

IterationResult Iterate(State& st) {
  // Everything an iteration writes, kept so that an overflow undoes it.
  const Network savedNet = st.net;
  const Real6 savedRate = st.live.learningRate;
  // The generator is part of the undo, because choosing a cluster and drawing a sample may advance
  // it.
  const rn::Random savedRng = st.rng;
  try {
    // The 32-bit count stops at its largest value instead of wrapping.
    if (st.net.iteration < INT32_MAX) st.net.iteration = st.net.iteration + 1;
    ChooseCluster(st);
    DrawSample(st);
    ForwardSample(st);
    PropagateErrors(st);
    DampLearningRate(st);
    return IterationResult::Ok;
  } catch (const rn::Real6Overflow&) {
  } catch (const std::domain_error&) {
  }
  // Both exceptions end up here, after the empty handlers.
  st.net = savedNet;
  st.live.learningRate = savedRate;
  st.rng = savedRng;
  return IterationResult::Overflow;
}

void EndRun(State& st) { st.flags.simulationHasRun = true; }

void ToggleLayers(State& st) { st.live.twoLayers = !st.live.twoLayers; }

char ShownScreen(char selected, bool twoLayers) { return twoLayers ? selected : '0'; }

void GrowCell(Real6& s) {
  // From 0.0625 four doublings reach 1, where the test fails and the size stays.
  if (s < Real6(1)) s = Real6(2) * s;
}

void ShrinkCell(Real6& s) {
  if (s > Real6(0.005)) s = s / Real6(2);
}

}  // namespace velt
