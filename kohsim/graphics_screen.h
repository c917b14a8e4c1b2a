// What the two graphics screens of kohsim (the run and the cluster view)
// share: the graphics start with its adapter choice, the mapping of the
// plane to the plot's pixels, the scale, the quarter circle and the
// cluster drawing.
#pragma once

#include <cstdint>

#include "common/real6.h"
#include "kohsim/core/state.h"

namespace kohsim {

// Palette indexes of the weights and of their traces.
struct GraphicsColours {
  int weight = 12;
  int trace = 1;
  bool ega = true;  // the EGA driver (else the CGA one)
};

// Detects the adapter and enters graphics as ChoosePlotAdapter
// (screen_helpers.h) chooses: the CGA driver in its 640 x 200 two-colour
// mode with scale 410 for CGA-class or undetected hardware, else the EGA
// driver in its 640 x 200 sixteen-colour mode with scale 380. When graphics
// cannot be entered, a box on the text screen says why and false is
// returned.
bool StartGraphics(State& st, GraphicsColours& colours);

// Plane coordinates to pixels of the plot (relative to its viewport, whose
// corner is the screen pixel (5, 10)): nearest(S v + 115 - 5) and
// nearest(170 - 170 v), S being the plot scale.
int32_t ToScreenX(const State& st, Real6 v);
int32_t ToScreenY(Real6 v);

// The vertical and horizontal scale and the quarter of the unit circle, in
// the current colour, in screen coordinates.
void DrawScale(const State& st);

// The clusters 1 to count in the current colour, relative to the plot's
// viewport.
void DrawClusters(const State& st);

// The pixels of the initial weights 1 to n.
void DrawInitialWeights(const State& st, int colour);

}  // namespace kohsim
