/*
 * Works out, without drawing, what the display screens show: outline points, their images in the
 * plane of the hidden outputs, and the shade of a grid cell. Cluster outlines pass through
 * MapThroughHidden to become HiddenOctagon; RegionShadeAt sends a grid point through the same
 * mapping and then on to the output neurons. The state is only read. Arithmetic is tried in Real6
 * first and repeated in double only after an overflow.
 */
#include "velt/core/regions.h"

#include <cmath>

#include "velt/core/network.h"

namespace velt {

int SlotColour(int slot, bool ega) {
  if (!ega || slot < kFirstOutput) return 15;
  // Slots 3 to 7 give colours 9 to 13, the same values RegionShadeAt uses when d is 3.
  return slot + 6;
}

Point ClusterCentre(const ClusterSet& c, int slot) {
  if (c.shape[slot] == Shape::Circle) return {c.circleX[slot], c.circleY[slot]};
  return {c.rectX[slot], c.rectY[slot]};
}

namespace {

// Separate diagonal reaches let one routine serve both shapes: a circle of radius 2 passes 2 and
// 1.4142, while a rectangle passes its half sizes twice, so its diagonal points are the corners.
std::array<Point, 8> Octagon(Real6 cx, Real6 cy, Real6 w, Real6 h, Real6 dw, Real6 dh) {
  // w, h: the reach along the axes; dw, dh: the reach of the diagonal points.
  return {{{cx - w, cy},
           {cx - dw, cy - dh},
           {cx, cy - h},
           {cx + dw, cy - dh},
           {cx + w, cy},
           {cx + dw, cy + dh},
           {cx, cy + h},
           {cx - dw, cy + dh}}};
}

std::array<Point, 8> OutlineUnchecked(const ClusterSet& c, int slot) {
  if (c.shape[slot] == Shape::Circle) {
    const Real6 big = c.circleRadius[slot];
    const Real6 r = big * Real6(0.7071);
    return Octagon(c.circleX[slot], c.circleY[slot], big, big, r, r);
  }
  const Real6 w = c.rectWidth[slot] / Real6(2);
  const Real6 h = c.rectHeight[slot] / Real6(2);
  return Octagon(c.rectX[slot], c.rectY[slot], w, h, w, h);
}

// Clamps before converting, since a value beyond the range would raise the overflow again.
Real6 Held(double v) {
  if (v > Real6::kMax) return Real6(Real6::kMax);
  if (v < -Real6::kMax) return Real6(-Real6::kMax);
  return Real6(v);
}

}  // namespace

std::array<Point, 8> OutlinePoints(const ClusterSet& c, int slot) {
  try {
    return OutlineUnchecked(c, slot);
  } catch (const rn::Real6Overflow&) {
  }
  // Sizes near the end of the range: the same points in double precision,
  // held to the range.
  std::array<Point, 8> out{};
  double cx, cy, w, h, dw, dh;
  if (c.shape[slot] == Shape::Circle) {
    cx = c.circleX[slot].Value();
    cy = c.circleY[slot].Value();
    w = h = c.circleRadius[slot].Value();
    dw = dh = w * 0.7071;
  } else {
    cx = c.rectX[slot].Value();
    cy = c.rectY[slot].Value();
    w = dw = c.rectWidth[slot].Value() / 2;
    h = dh = c.rectHeight[slot].Value() / 2;
  }
  // Must keep the point order of Octagon, index by index.
  const double px[8] = {cx - w, cx - dw, cx, cx + dw, cx + w, cx + dw, cx, cx - dw};
  const double py[8] = {cy, cy - dh, cy - h, cy - dh, cy, cy + dh, cy + h, cy + dh};
  for (int i = 0; i < 8; ++i) out[i] = {Held(px[i]), Held(py[i])};
  return out;
}

Real6 SafeNeuronOutput(Real6 in1, Real6 in2, Real6 wx, Real6 wy, Real6 w0, Real6 g) {
  try {
    return NeuronOutput(in1, in2, wx, wy, w0, g);
  } catch (const rn::Real6Overflow&) {
  }
  const double net = in1.Value() * wx.Value() + in2.Value() * wy.Value() + w0.Value();
  const double t = 2 * net * g.Value();
  // Same limit and curve as GainTanh: net 3 with gain 2 gives t = 12 and tanh(6).
  if (std::fabs(t) < 40) return Real6(std::tanh(t / 2));
  return t < 0 ? Real6(-1) : Real6(1);
}

Point MapThroughHidden(const State& st, Point p) {
  const Network& net = st.net;
  const Real6 g = st.live.gainA;
  return {SafeNeuronOutput(p.x, p.y, net.wx[kHidden1], net.wy[kHidden1], net.w0[kHidden1], g),
          SafeNeuronOutput(p.x, p.y, net.wx[kHidden2], net.wy[kHidden2], net.w0[kHidden2], g)};
}

std::array<Point, 8> HiddenOctagon(const State& st, int slot) {
  std::array<Point, 8> pts = OutlinePoints(st.clusters, slot);
  // p is passed by value, so both new coordinates come from the old point.
  for (Point& p : pts) p = MapThroughHidden(st, p);
  return pts;
}

RegionShade RegionShadeAt(const State& st, Real6 x, Real6 y, int d) {
  const Point h = MapThroughHidden(st, {x, y});
  const Network& net = st.net;
  RegionShade r;
  for (int i = kFirstOutput; i <= LastSlot(st.clusters.count); ++i) {
    const Real6 out = SafeNeuronOutput(h.x, h.y, net.wx[i], net.wy[i], net.w0[i], st.live.gainB);
    if (out > Real6(0)) {
      const int cls = st.clusters.classOf[ClusterOfSlot(i)];
      // Class 0 (none given yet) would make the shift negative; such a slot still counts as firing
      // and sets the colour.
      if (cls >= 1 && cls <= kMaxClusters)
        r.classSet = static_cast<uint8_t>(r.classSet | (1u << (cls - 1)));
      ++r.firing;
      r.colour = d == 3 ? i + 6 : 15;
    }
  }
  // Counts slots, not classes: two firing slots of class 2 give class set 2 but colour 15.
  if (r.firing > 1) r.colour = 15;
  return r;
}

}  // namespace velt
