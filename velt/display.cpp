/*
 * Turns values of the square from -1 to 1 into pixels and prepares the graphics screen around
 * them. The three pixel functions calculate in Real6, then round and limit through HeldNearest; a
 * Real6 overflow on the way gives the limit itself, with the sign taken from the input.
 * StartGraphics must succeed before the scales and viewports are used, and the plot width it
 * reports is the one to hand to ScreenX and SetPlotViewPort.
 */
#include "velt/display.h"

#include <algorithm>
#include <cmath>

#include "kohsim/screen_helpers.h"
#include "pc/graph.h"
#include "velt/screens.h"

namespace velt {

namespace {

constexpr double kPixelLimit = 16000.0;

// The nearest whole number to v, halves away from zero, held within the
// pixel limit.
int32_t HeldNearest(double v) {
  // A NaN would pass through the clamp, and converting it to an integer is undefined, so it
  // becomes 0 first.
  if (std::isnan(v)) return 0;
  // Clamping comes before the cast, since a double beyond the range of int32_t has no defined
  // conversion.
  v = std::clamp(v, -kPixelLimit, kPixelLimit);
  return static_cast<int32_t>(std::round(v));
}

}  // namespace

int32_t ScreenX(Real6 x, int plot_width) {
  try {
    // For x = 0.5 and width 380 this is 1.5 * 380 / 2 = 285.
    return HeldNearest(((Real6(1) + x) * Real6(plot_width) / Real6(2)).Value());
  } catch (const rn::Real6Overflow&) {
    return x > Real6(0) ? static_cast<int32_t>(kPixelLimit) : -static_cast<int32_t>(kPixelLimit);
  }
}

int32_t ScreenY(Real6 y) {
  try {
    // Pixel rows grow downwards, hence 1 - y: y = 0.5 gives 0.5 * 170 / 2 = 42.5, rounded to 43.
    return HeldNearest(((Real6(1) - y) * Real6(kPlotHeight) / Real6(2)).Value());
  } catch (const rn::Real6Overflow&) {
    // The signs are the reverse of ScreenX, because a huge positive y lies far above the plot.
    return y > Real6(0) ? -static_cast<int32_t>(kPixelLimit) : static_cast<int32_t>(kPixelLimit);
  }
}

int32_t ScaledPixels(Real6 v, int scale, int divisor) {
  try {
    return HeldNearest((v * Real6(scale) / Real6(divisor)).Value());
  } catch (const rn::Real6Overflow&) {
    // The sign of v decides alone, which fits a positive scale and divisor.
    return v > Real6(0) ? static_cast<int32_t>(kPixelLimit) : -static_cast<int32_t>(kPixelLimit);
  }
}

namespace {

// num / den when den is not 0 and the quotient fits a Real6; nothing
// otherwise (an edge the line does not meet).
bool Quotient(Real6 num_a, Real6 num_b, Real6 den, Real6& out) {
  if (den == Real6(0)) return false;
  try {
    // The line equation solved for one coordinate on an edge: with b = 1, a = (-wy - w0) / wx. For
    // wx = 2, wy = 1 and w0 = 0 that is -0.5. The subtraction is inside the try because it can
    // overflow as well as the division.
    out = (num_a - num_b) / den;
    return true;
  } catch (const rn::Real6Overflow&) {
    return false;
  }
}

bool Within1(bool valid, Real6 v) { return valid && rn::Abs(v) <= Real6(1); }

}  // namespace

LineEnds ClipLine(Real6 wx, Real6 wy, Real6 w0) {
  Real6 a, b, c, d;
  // A: where the line meets b = 1, B: b = -1, C: a = 1, D: a = -1.
  const bool has_a = Within1(Quotient(-wy, w0, wx, a), a);
  const bool has_b = Within1(Quotient(wy, w0, wx, b), b);
  const bool has_c = Within1(Quotient(-wx, w0, wy, c), c);
  const bool has_d = Within1(Quotient(wx, w0, wy, d), d);
  LineEnds e;
  if (has_a) {
    e.x1 = a, e.y1 = 1;
  } else if (has_b) {
    e.x1 = b, e.y1 = -1;
  } else if (has_c) {
    e.x1 = 1, e.y1 = c;
  } else if (has_d) {
    e.x1 = -1, e.y1 = d;
  }
  if (has_d) {
    e.x2 = -1, e.y2 = d;
  } else if (has_c) {
    e.x2 = 1, e.y2 = c;
  } else if (has_b) {
    e.x2 = b, e.y2 = -1;
  } else if (has_a) {
    e.x2 = a, e.y2 = 1;
  }
  return e;
}

bool StartGraphics(GraphicsStart& g) {
  const kohsim::PlotAdapter adapter = kohsim::ChoosePlotAdapter();
  // Filled in before graphics start, so g holds the adapter's values even when false is returned.
  g = GraphicsStart{adapter.plot_scale, adapter.ega ? 3 : 0, adapter.ega};
  int driver = adapter.driver, mode = adapter.mode;
  pc::InitGraph(driver, mode, "");
  const int result = pc::GraphResult();
  if (result == pc::grOk) return true;
  ShowErrorBox(pc::GraphErrorMsg(result));
  return false;
}

void DrawScales(int d) {
  pc::SetColor(15);
  static const int kTickY[] = {3, 20, 37, 54, 71, 88, 105, 122, 139, 157, 173};
  static const char* const kLabelsY[] = {"1.0",  "0.8",  "0.6",  "0.4",  "0.2", " 0.0",
                                         "-0.2", "-0.4", "-0.6", "-0.8", "-1.0"};
  for (int i = 0; i < 11; ++i) {
    pc::OutTextXY(75, kTickY[i], "    __");
    // Labels from the sixth on have four characters instead of three, so they start 8 pixels
    // further left and the last digits line up.
    pc::OutTextXY(i < 5 ? 75 : 67, kTickY[i] + 3, kLabelsY[i]);
  }
  static const int kTickX[] = {521, 481, 440, 399, 358, 317, 276, 235, 194, 153, 112};
  static const int kLabelX[] = {514, 473, 432, 391, 350, 309, 260, 219, 178, 137, 96};
  static const char* const kLabelsX[] = {"1.0",  "0.8",  "0.6",  "0.4",  "0.2", "0.0",
                                         "-0.2", "-0.4", "-0.6", "-0.8", "-1.0"};
  for (int i = 0; i < 11; ++i) {
    // Tick i = 10, at -1.0, stays in place and tick 0 moves furthest. With d = 3 that is 30
    // pixels, the difference between the plot widths 410 and 380, so the spacing shrinks from
    // about 41 to 38 pixels.
    const int shift = (10 - i) * d;
    pc::OutTextXY(kTickX[i] - shift, 177, "|");
    pc::OutTextXY(kLabelX[i] - shift, 190, kLabelsX[i]);
  }
}

void SetPlotViewPort(int plot_width) {
  pc::SetViewPort(kPlotLeft, kPlotTop, kPlotLeft + plot_width, kPlotTop + kPlotHeight, true);
}

void SetFullViewPort() { pc::SetViewPort(0, 0, pc::GetMaxX(), pc::GetMaxY(), true); }

}  // namespace velt
