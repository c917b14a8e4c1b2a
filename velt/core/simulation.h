// The numeric side of the simulation screen: the resume rule, the fresh
// start, one training iteration with its overflow guard, the layer toggle,
// the grid cell size of screen 5 and the choice of the screen drawn.
//
// Usage (Simulate):
//   if (velt::NeedsResumeQuestion(st)) key = ask "Continua a partir da parada?(s/n)";
//   if (!velt::NeedsResumeQuestion(st) || velt::IsFreshStartAnswer(key))
//     velt::StartFresh(st);
//   Real6 s = velt::kStartCellHalfSize; char selected = '2';
//   while (!end) {
//     if (velt::Iterate(st) == velt::IterationResult::Overflow) {
//       // the state is as it was before this iteration: end the run and
//       // show velt::kOverflowMessage
//       break;
//     }
//     draw screen velt::ShownScreen(selected, st.live.twoLayers) ...
//     keys: '+' '=' -> velt::GrowCell(s); '-' '_' -> velt::ShrinkCell(s);
//           C -> velt::ToggleLayers(st); ...
//   }
//   velt::EndRun(st);   // sets "simulation has run"
#pragma once

#include <cstdint>

#include "velt/core/state.h"

namespace velt {

// The question "Continua a partir da parada?(s/n)" is asked only after a
// simulation has run; 'n' or 'N' starts afresh, every other key resumes.
bool NeedsResumeQuestion(const State& st);
bool IsFreshStartAnswer(uint8_t key);

// A fresh start: live parameters = initial ones; iteration = 0; E = 0;
// without entered probabilities every live slot gets 100 / n (stored in the
// cluster set); W0 of slots 1 to n + 2 = initial W0 when the biases were
// entered, else 0.1 * random real; then per slot Wx, Wy = initial ones when
// the synapses were entered, else 0.1 * random real each (W0 of all slots
// first, then Wx and Wy slot by slot). The previous changes are kept.
// Needs n >= 1.
void StartFresh(State& st);

enum class IterationResult { Ok, Overflow };

// One iteration: iteration + 1, ChooseCluster, DrawSample, ForwardSample,
// PropagateErrors, learning rate * damping factor. When a value leaves the
// range of a Real6 (huge learning rate, gains or typed sizes), the
// iteration is undone - network, live parameters and generator are as they
// were before it - and Overflow is returned; the caller ends the run.
IterationResult Iterate(State& st);

// 33 characters for the message box that ends a run after an overflow.
inline constexpr const char* kOverflowMessage = "   Estouro numerico: fim da sim. ";

// The end of every run (Esc or overflow): sets "simulation has run".
void EndRun(State& st);

// Live key C: toggles the live two-layer flag.
void ToggleLayers(State& st);

// The screen drawn in an iteration: the selected one ('1' to '5') with two
// layers live, '0' (the one-layer view) with one layer.
char ShownScreen(char selected, bool twoLayers);

// Half the side of a grid cell of screen 5, in plot units: 0.0625 at every
// entry; '+' doubles it while it is below 1 (largest 1), '-' halves it
// while it is above 0.005 (smallest 0.00390625).
inline constexpr double kStartCellHalfSize = 0.0625;
void GrowCell(Real6& s);
void ShrinkCell(Real6& s);

}  // namespace velt
