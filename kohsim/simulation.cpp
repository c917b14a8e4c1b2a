// The animated run: the plot with its scale, the clusters, the weights and
// their traces, one presentation after another until the user stops it.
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
