/*
 * Changes a State on behalf of the menu: sets the training kind, checks a typed neuron count,
 * parks the weights around a Convexa or ART run and clears the conscience terms. For those two
 * kinds the order is kind, count, SaveAndPresetWeights, StartRun, RestoreWeightsAfterRun. Save and
 * restore both cover entries 1 to count, so the count must not change between them.
 */
#include "kohsim/core/state.h"

namespace kohsim {

NeuronLayer::NeuronLayer() {
  initialWx.fill(Real6(0.01));
  initialWy.fill(Real6(0.01));
}

void SeedFromClock(rn::Random& rng, const ClockTime& clock) {
  rng.SetSeed(rn::ClockSeed(clock.hours, clock.minutes, clock.seconds, clock.hundredths));
}

void SelectTrainingKind(State& st, TrainingKind kind) {
  st.trainingKind = kind;
  // Convexa and ART get preset weights, so defined clusters and probabilities are enough for a
  // run. The flag is only raised here, so one already set survives a change of kind.
  if ((kind == TrainingKind::Convexa || kind == TrainingKind::ART) && st.clustersDefined &&
      st.probabilitiesDefined) {
    st.weightsDefined = true;
  }
}

std::optional<int16_t> NeuronCountFromTyped(Real6 typed) {
  // Test the number before dropping its fraction, so no size overflows.
  if (!(typed >= Real6(1)) || !(typed < Real6(kMaxNeurons + 1))) return std::nullopt;
  // Typed 30.9 is below 31 and becomes 30; 0.99 was refused above instead of becoming 0.
  return static_cast<int16_t>(rn::Trunc(typed));
}

void SaveAndPresetWeights(State& st) {
  Real6 preset;
  if (st.trainingKind == TrainingKind::Convexa) {
    preset = Real6(0.57735);
  } else if (st.trainingKind == TrainingKind::ART) {
    preset = Real6(0);
  } else {
    return;
  }
  NeuronLayer& nl = st.neurons;
  for (int i = 1; i <= nl.count && i <= kMaxNeurons; ++i) {
    // Copy first: the preset below overwrites all four sources.
    nl.savedWx[i] = nl.wx[i];
    nl.savedWy[i] = nl.wy[i];
    nl.savedInitialWx[i] = nl.initialWx[i];
    nl.savedInitialWy[i] = nl.initialWy[i];
    nl.wx[i] = nl.wy[i] = nl.initialWx[i] = nl.initialWy[i] = preset;
  }
}

void RestoreWeightsAfterRun(State& st) {
  if (st.trainingKind != TrainingKind::Convexa && st.trainingKind != TrainingKind::ART) return;
  NeuronLayer& nl = st.neurons;
  for (int i = 1; i <= nl.count && i <= kMaxNeurons; ++i) {
    nl.wx[i] = nl.savedWx[i];
    nl.wy[i] = nl.savedWy[i];
    nl.initialWx[i] = nl.savedInitialWx[i];
    nl.initialWy[i] = nl.savedInitialWy[i];
  }
}

void ResetAfterSimulationCommand(State& st) {
  // Covers all 30 entries, not just count, so a larger count later meets no stale bias.
  for (int i = 1; i <= kMaxNeurons; ++i) {
    st.neurons.bias[i] = Real6(0);
    st.neurons.winCount[i] = 0;
  }
  st.training.conscienceFactor = 0;
}

void StartRun(State& st) {
  st.training.presentations = 0;
  NeuronLayer& nl = st.neurons;
  for (int i = 1; i <= nl.count && i <= kMaxNeurons; ++i) {
    // After SaveAndPresetWeights the initial weights hold the preset, so a Convexa run starts from
    // 0.57735.
    nl.wx[i] = nl.initialWx[i];
    nl.wy[i] = nl.initialWy[i];
  }
  st.training.t = 0;
}

int HistoryLength(const State& st) {
  return st.training.presentations < kHistorySize ? st.training.presentations : kHistorySize;
}

}  // namespace kohsim
