// The pure computations behind the display screens: colours of the slots,
// the centre and the eight outline points of a cluster, the image of a
// point in the plane of the hidden outputs, and the shading of a grid cell
// of screen 5 (set of firing classes, its fill pattern and colour).
//
// Usage (the drawing itself and ScreenX/ScreenY/ClipLine are the screens'):
//   int c = velt::SlotColour(slot, ega);
//   velt::Point p = velt::MapThroughHidden(st, velt::ClusterCentre(st.clusters, slot));
//   auto octagon = velt::HiddenOctagon(st, slot);            // screen 4
//   velt::RegionShade r = velt::RegionShadeAt(st, x, y, d);  // screen 5
//   SetFillPattern(st.fillPatterns[r.classSet], r.colour) ...
// These never throw: where Real6 arithmetic would overflow (weights or
// clusters far outside any sensible range) the net input is taken at its
// value in double precision, held to the Real6 range.
#pragma once

#include <array>
#include <cstdint>

#include "velt/core/state.h"

namespace velt {

struct Point {
  Real6 x, y;
};

// Colour of slot i: i + 6 with the EGA driver, 15 with CGA; the hidden
// neurons' lines are 15 on both.
int SlotColour(int slot, bool ega);

// The circle centre for a circle, the rectangle centre for a rectangle.
Point ClusterCentre(const ClusterSet& c, int slot);

// The eight outline points in order. Circle (centre cx, cy, radius R,
// r = 0.7071 R): (cx-R,cy), (cx-r,cy-r), (cx,cy-R), (cx+r,cy-r), (cx+R,cy),
// (cx+r,cy+r), (cx,cy+R), (cx-r,cy+r). Rectangle (half width w, half height
// h): (cx-w,cy), (cx-w,cy-h), (cx,cy-h), (cx+w,cy-h), (cx+w,cy), (cx+w,cy+h),
// (cx,cy+h), (cx-w,cy+h).
std::array<Point, 8> OutlinePoints(const ClusterSet& c, int slot);

// NeuronOutput that never throws (see above).
Real6 SafeNeuronOutput(Real6 in1, Real6 in2, Real6 wx, Real6 wy, Real6 w0, Real6 g);

// (h1, h2): the outputs of hidden slots 1 and 2 (working weights, live
// gain A) for the point.
Point MapThroughHidden(const State& st, Point p);
// The outline points mapped through the hidden layer (screen 4).
std::array<Point, 8> HiddenOctagon(const State& st, int slot);

// The shading of the grid cell centred at (x, y): the point is mapped
// through the hidden layer; every live slot i whose output (gain B) is
// above 0 adds bit class[i - 2] - 1 to the class set, counts, and makes the
// colour i + 6 (d = 3) or 15 (d = 0); with more than one firing the colour
// is 15. No firing slot: class set 0 (the empty pattern), colour 0.
struct RegionShade {
  uint8_t classSet = 0;  // index into State::fillPatterns (0 to 31)
  int colour = 0;
  int firing = 0;
};
RegionShade RegionShadeAt(const State& st, Real6 x, Real6 y, int d);

}  // namespace velt
