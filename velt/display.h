// The plot of VELT's graphics screens: the mapping from the square from -1
// to 1 to the pixels of the plot, the decision line of a neuron clipped to
// that square, the graphics start with its adapter choice, and the axes.
#pragma once

#include <cstdint>

#include "common/real6.h"

namespace velt {

using rn::Real6;

// The plot square on the 640 x 200 screen: from (115, 10) to
// (115 + plot width, 180); 170 pixels high.
inline constexpr int kPlotLeft = 115;
inline constexpr int kPlotTop = 10;
inline constexpr int kPlotHeight = 170;

// The nearest whole number (halves away from zero) to (1 + x) * width / 2
// and to (1 - y) * 170 / 2, relative to the plot's viewport: x = -1 is 0,
// x = 1 is the plot width; y = 1 is 0, y = -1 is 170. Values far outside
// the square are held within +-16000 pixels, so that a stray weight or
// cluster can never overflow a pixel coordinate.
int32_t ScreenX(Real6 x, int plot_width);
int32_t ScreenY(Real6 y);
// The nearest whole number to v * scale / divisor, held the same way (for
// radii and half sizes in pixels).
int32_t ScaledPixels(Real6 v, int scale, int divisor);

// The two ends, on the border of the square, of the line
// wx * a + wy * b + w0 = 0. The first end is searched on the edges b = 1,
// b = -1, a = 1, a = -1 in this order, the second in the reverse order; a
// line that misses the square keeps both ends at (0, 0). An edge parallel
// to the line (wx = 0 for the horizontal edges, wy = 0 for the vertical
// ones) is not searched, so a neuron without synapses gives (0, 0) twice.
struct LineEnds {
  Real6 x1, y1, x2, y2;
};
LineEnds ClipLine(Real6 wx, Real6 wy, Real6 w0);

// The graphics screen of the simulation and of the cluster view, on the
// adapter that kohsim::ChoosePlotAdapter chooses: the EGA driver in its
// 640 x 200 sixteen-colour mode (plot width 380, offset 3) for an EGA or
// better, else the CGA driver in its 640 x 200 two-colour mode (plot width
// 410, offset 0). When graphics cannot be entered, a box
// on the text screen says why and false is returned.
struct GraphicsStart {
  int plot_width = 380;
  int offset = 3;  // 3 with the EGA driver, 0 with the CGA one
  bool ega = true;
};
bool StartGraphics(GraphicsStart& g);

// Both scales in colour 15, the x-axis labels shifted by the text offset d
// (screen coordinates).
void DrawScales(int d);

// Sets the plot's viewport with clipping.
void SetPlotViewPort(int plot_width);
// The whole screen as viewport, clipping on.
void SetFullViewPort();

}  // namespace velt
