// The graphics start and the plot that kohsim's run and cluster view share
// (see graphics_screen.h).
#include "kohsim/graphics_screen.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/real6.h"
#include "kohsim/screen_helpers.h"
#include "kohsim/screens.h"
#include "pc/crt.h"
#include "pc/graph.h"

namespace kohsim {

namespace {

int32_t Nearest(Real6 v) {
  // Points and sizes lie within the unit circle; clamp anyway, so that a
  // stray value can never overflow a pixel coordinate.
  const int64_t r = rn::Round(v);
  return static_cast<int32_t>(std::clamp<int64_t>(r, -1'000'000, 1'000'000));
}

}  // namespace

int32_t ToScreenX(const State& st, Real6 v) {
  return Nearest(Real6(st.plotScale) * v + Real6(115) - Real6(5));
}

int32_t ToScreenY(Real6 v) { return Nearest(Real6(170) - Real6(170) * v); }

bool StartGraphics(State& st, GraphicsColours& colours) {
  const PlotAdapter adapter = ChoosePlotAdapter();
  st.plotScale = adapter.plot_scale;
  colours = adapter.ega ? GraphicsColours{12, 1, true} : GraphicsColours{15, 15, false};
  int driver = adapter.driver, mode = adapter.mode;
  pc::InitGraph(driver, mode, "");
  const int result = pc::GraphResult();
  if (result == pc::grOk) return true;
  // No graphics: say so in a box on the text screen and go back.
  ShowErrorBox(pc::GraphErrorMsg(result));
  pc::TextColor(7);
  return false;
}

void DrawScale(const State& st) {
  const int s = st.plotScale;
  static const char* const kValues[] = {"1.0", "0.9", "0.8", "0.7", "0.6",
                                        "0.5", "0.4", "0.3", "0.2", "0.1"};
  static const int kMarkY[] = {3, 20, 37, 54, 71, 88, 105, 122, 139, 157};
  for (int i = 0; i < 10; ++i) {
    pc::OutTextXY(75, kMarkY[i], "    __");
    pc::OutTextXY(75, kMarkY[i] + 3, kValues[i]);
  }
  for (int m = 1; m <= 10; ++m) {
    pc::OutTextXY(112 + m * (s / 10), 177, "|");
    pc::OutTextXY(104 + m * (s / 10), 190, m == 10 ? "1.0" : "0." + std::to_string(m));
  }
  pc::Ellipse(115, 180, 0, 90, s, 170);
}

void DrawClusters(const State& st) {
  const ClusterTable& t = st.clusters;
  const Real6 s(st.plotScale);
  for (int k = 1; k <= t.count && k <= kMaxClusters; ++k) {
    if (t.kind[k] == ClusterKind::Circle) {
      pc::Circle(ToScreenX(st, t.circleX[k]), ToScreenY(t.circleY[k]),
                 Nearest(s * t.circleRadius[k]));
    } else {
      const int32_t hx = Nearest(s * t.rectWidth[k] / Real6(2));
      const int32_t hy = Nearest(Real6(170) * t.rectHeight[k] / Real6(2));
      const int32_t cx = ToScreenX(st, t.rectX[k]);
      const int32_t cy = ToScreenY(t.rectY[k]);
      pc::Rectangle(cx - hx, cy - hy, cx + hx, cy + hy);
    }
  }
}

void DrawInitialWeights(const State& st, int colour) {
  const NeuronLayer& n = st.neurons;
  for (int i = 1; i <= n.count && i <= kMaxNeurons; ++i) {
    pc::PutPixel(ToScreenX(st, n.initialWx[i]), ToScreenY(n.initialWy[i]), colour);
  }
}

}  // namespace kohsim
