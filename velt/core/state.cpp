/*
 * Gives a State its start values and answers two menu questions from its flags. The constructor
 * builds the fill patterns and then resets the set-up; Restart goes through the same ResetSetup.
 */
#include "velt/core/state.h"

namespace velt {

void BuildClassPatterns(FillPatternTable& table) {
  for (auto& p : table) p.fill(0);
  table[1] = {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00};
  table[2] = {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88};
  table[4] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
  table[8] = {0x00, 0x00, 0x0C, 0x0C, 0x00, 0x00, 0xC0, 0xC0};
  table[16] = {0x20, 0x70, 0x20, 0x00, 0x02, 0x07, 0x02, 0x00};
  for (int s = 3; s < 32; ++s) {
    // b runs over the single-class entries 1, 2, 4, 8 and 16. For s = 5 the rows of entries 1 and
    // 4 are joined, so row 1 is 0x00 | 0x22 = 0x22. A single-class entry is joined with itself and
    // stays unchanged.
    for (int b = 1; b <= 16; b <<= 1) {
      if ((s & b) == 0) continue;
      for (int row = 0; row < 8; ++row) table[s][row] |= table[b][row];
    }
  }
}

void ResetSetup(State& st) {
  st.flags = SetupFlags{};
  st.net.smoothedError = 0;
  // The fields are set one by one, not by assigning a whole TrainingParameters, because that would
  // also clear the twoLayers choice that Restart has just stored.
  st.initial.learningRate = 0.1;
  st.initial.momentum = 0.9;
  st.initial.damping = 1.0;
  st.initial.gainA = 1.0;
  st.initial.gainB = 1.0;
  st.randomWeightScale = 0.1;
  ClusterSet& c = st.clusters;
  Network& net = st.net;
  for (int i = 1; i <= kSlots; ++i) {
    net.initialWx[i] = 0.1;
    net.initialWy[i] = 0.1;
    net.initialW0[i] = 0.1;
    net.dWx[i] = 0;
    net.dWy[i] = 0;
    net.dW0[i] = 0;
    c.rectX[i] = 0;
    c.rectY[i] = 0;
    c.rectWidth[i] = 0;
    c.rectHeight[i] = 0;
    c.circleX[i] = 0;
    c.circleY[i] = 0;
    c.circleRadius[i] = 0;
    c.probability[i] = 0;
  }
  c.count = 0;
}

State::State() {
  BuildClassPatterns(fillPatterns);
  ResetSetup(*this);
}

void Restart(State& st, bool twoLayers) {
  st.initial.twoLayers = twoLayers;
  ResetSetup(st);
}

bool NeedsRandomClusters(const State& st) { return !st.flags.clustersDefined; }

bool NeedsSaveQuestion(const State& st) {
  return st.flags.clustersDefined && !st.flags.saved;
}

}  // namespace velt
