// Command V: a still picture of the clusters and, when they were entered,
// the initial synapses of the output neurons, until Esc.
#include "pc/crt.h"
#include "pc/graph.h"
#include "velt/core/regions.h"
#include "velt/display.h"
#include "velt/program.h"

namespace velt {

void ShowClusters(Program& p) {
  State& st = p.st;
  GraphicsStart g;
  if (!StartGraphics(g)) return;
  st.plotWidth = static_cast<int16_t>(g.plot_width);
  const int s = g.offset;
  const int pw = g.plot_width;
  pc::SetColor(7);
  pc::OutTextXY(150 - 5 * s, 1, "Visualisacao dos Clusters e Pesos Iniciais");
  // Overprints the title with its accents. At 8 pixels a character, x + 72 is the tenth letter, so
  // the comma falls on the c and the tilde on the following a.
  pc::OutTextXY(222 - 5 * s, 1, ",~");
  pc::OutTextXY(540 - 5 * s, 80, "Tecle ESC");
  pc::OutTextXY(540 - 5 * s, 90, "para sair");
  pc::SetColor(15);
  pc::Rectangle(kPlotLeft, kPlotTop, kPlotLeft + pw, kPlotTop + kPlotHeight);
  DrawScales(s);
  // Frame, scales and texts are placed first, in whole-screen coordinates; the clusters are then
  // drawn inside the plot's view port.
  SetPlotViewPort(pw);
  if (st.flags.clustersDefined) {
    const ClusterSet& c = st.clusters;
    const Network& n = st.net;
    for (int i = kFirstOutput; i <= LastSlot(c.count); ++i) {
      const int colour = SlotColour(i, g.ega);
      pc::SetColor(colour);
      if (st.flags.synapsesEntered) {
        pc::PutPixel(ScreenX(n.initialWx[i], pw), ScreenY(n.initialWy[i]), colour);
      }
      if (c.shape[i] == Shape::Circle) {
        pc::Circle(ScreenX(c.circleX[i], pw), ScreenY(c.circleY[i]),
                   ScaledPixels(rn::Abs(c.circleRadius[i]), pw, 2));
      } else {
        // Half sides, taken both ways from the centre, hence 4 where the radius has 2. The height
        // scales with the plot's height, a radius with its width.
        const int32_t hw = ScaledPixels(c.rectWidth[i], pw, 4);
        const int32_t hh = ScaledPixels(c.rectHeight[i], kPlotHeight, 4);
        const int32_t x = ScreenX(c.rectX[i], pw);
        const int32_t y = ScreenY(c.rectY[i]);
        pc::Rectangle(x - hw, y - hh, x + hw, y + hh);
      }
    }
  }
  // Other keys are swallowed, and graphics mode ends only after Esc.
  while (pc::ReadKey() != pc::key::Esc) {
  }
  pc::CloseGraph();
}

}  // namespace velt
