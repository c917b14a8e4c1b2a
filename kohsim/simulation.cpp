// The animated run: the plot with its scale, the clusters, the weights and
// their traces, one presentation after another until the user stops it.
// Also the graphics start and the plot that the cluster view shares.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/real6.h"
#include "kohsim/core/learning.h"
#include "kohsim/graphics_screen.h"
#include "kohsim/program.h"
#include "kohsim/screen_helpers.h"
#include "kohsim/screens.h"
#include "pc/crt.h"
#include "pc/dos.h"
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
  int driver = 0, mode = 0;
  pc::DetectGraph(driver, mode);
  if (driver <= 2) {
    driver = pc::CGA;
    mode = pc::CGAHi;
    st.plotScale = 410;
    colours = GraphicsColours{15, 15, false};
  } else {
    driver = pc::EGA;
    mode = pc::EGALo;
    st.plotScale = 380;
    colours = GraphicsColours{12, 1, true};
  }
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

namespace {

struct Pixel {
  int32_t x = 0, y = 0;
};

bool IsAnswer(uint8_t k) { return k == 'S' || k == 's' || k == 'N' || k == 'n'; }

void SetCurrentWeightPixels(const std::vector<Pixel>& pixels, int n, int colour) {
  for (int i = 1; i <= n; ++i) pc::PutPixel(pixels[i].x, pixels[i].y, colour);
}

// The pause: the weights blink until S or N. True when the run goes on.
bool Pause(State& st, const std::vector<Pixel>& current, const GraphicsColours& colours) {
  const int n = st.neurons.count;
  pc::SetColor(15);
  pc::OutTextXY(470, 20, "  Continuar?(S/N)");
  uint8_t answer = 0;
  for (;;) {
    pc::Delay(400);
    SetCurrentWeightPixels(current, n, 0);
    pc::Delay(400);
    SetCurrentWeightPixels(current, n, colours.weight);
    if (pc::KeyPressed()) {
      answer = pc::ReadKey();
      if (IsAnswer(answer)) break;
    }
  }
  if (answer == 'N' || answer == 'n') return false;
  pc::SetFillStyle(pc::SolidFill, 0);
  pc::Bar(470, 20, 610, 26);
  pc::SetColor(15);
  pc::OutTextXY(470, 20, "Consciencia?(S/N)");
  for (;;) {
    answer = pc::ReadKey();
    if (IsAnswer(answer)) break;
  }
  st.training.conscienceFactor = (answer == 'S' || answer == 's') ? 1 : 0;
  pc::Bar(470, 20, 610, 26);
  return true;
}

}  // namespace

void RunSimulation(Program& p) {
  State& st = p.st;
  GraphicsColours colours;
  if (!StartGraphics(st, colours)) return;

  // The frame and the scale, in screen coordinates.
  pc::SetColor(7);
  pc::OutTextXY(135, 1, "Simulacao do aprendizado de REDES NEURAIS");
  pc::OutTextXY(183, 1, ",~");
  pc::SetColor(15);
  pc::OutTextXY(540, 1, "ESC - Parar");
  pc::SetColor(7);
  pc::Line(1, 10, 65, 10);
  pc::Line(135, 10, 639, 10);
  pc::Line(1, 10, 1, 199);
  pc::Line(1, 199, 639, 199);
  pc::Line(639, 199, 639, 10);
  pc::Line(115, 10, 115, 180);
  pc::Line(115, 180, 115 + st.plotScale, 180);
  DrawScale(st);
  pc::SetViewPort(5, 10, 635, 195, true);

  // The first picture.
  pc::SetColor(15);
  DrawClusters(st);
  DrawInitialWeights(st, colours.weight);

  // The start of the run.
  StartRun(st);
  const int n = std::clamp<int>(st.neurons.count, 0, kMaxNeurons);
  std::vector<Pixel> previous(kMaxNeurons + 1), current(kMaxNeurons + 1);
  for (int i = 1; i <= n; ++i) {
    previous[i] = {ToScreenX(st, st.neurons.initialWx[i]), ToScreenY(st.neurons.initialWy[i])};
    current[i] = previous[i];
  }

  for (;;) {
    const PresentResult r = Present(st, p.rng, Now());
    if (r == PresentResult::Presented) {
      const Pixel input{ToScreenX(st, st.training.inputX), ToScreenY(st.training.inputY)};
      pc::PutPixel(input.x, input.y, 15);
      pc::SetColor(15);
      DrawClusters(st);
      DrawInitialWeights(st, colours.weight);
      pc::PutPixel(input.x, input.y, 0);
      pc::SetColor(colours.trace);
      for (int i = 1; i <= n; ++i) {
        current[i] = {ToScreenX(st, st.neurons.wx[i]), ToScreenY(st.neurons.wy[i])};
        pc::PutPixel(current[i].x, current[i].y, colours.weight);
        pc::Line(previous[i].x, previous[i].y, current[i].x - 1, current[i].y - 1);
        previous[i] = current[i];
      }
    }
    // At the counters' limit (or without a layer to train) the run cannot
    // go on: the pause comes by itself, as after Esc.
    bool pause = r != PresentResult::Presented;
    if (!pause && pc::KeyPressed()) pause = pc::ReadKey() == pc::key::Esc;
    if (pause && !Pause(st, current, colours)) break;
  }
  pc::CloseGraph();
}

}  // namespace kohsim
