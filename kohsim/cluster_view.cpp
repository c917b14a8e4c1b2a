// Command V: a still picture of the clusters and the initial weights on the
// plot of the run, until Esc.
#include "kohsim/graphics_screen.h"
#include "kohsim/program.h"
#include "pc/crt.h"
#include "pc/graph.h"

namespace kohsim {

void ShowClustersAndWeights(Program& p) {
  State& st = p.st;
  GraphicsColours colours;
  if (!StartGraphics(st, colours)) return;
  const int d = colours.ega ? 3 : 0;
  pc::SetColor(7);
  pc::OutTextXY(150 - 5 * d, 1, "Visualisacao dos Clusters e Pesos Iniciais");
  pc::OutTextXY(222 - 5 * d, 1, ",~");
  pc::OutTextXY(540 - 5 * d, 80, "Tecle ESC");
  pc::OutTextXY(540 - 5 * d, 90, "para sair");
  pc::Rectangle(115, 10, 115 + st.plotScale, 180);
  DrawScale(st);
  pc::SetViewPort(5, 10, 635, 195, true);
  if (st.clustersDefined) {
    pc::SetColor(15);
    DrawClusters(st);
    DrawInitialWeights(st, colours.weight);
  }
  while (pc::ReadKey() != pc::key::Esc) {
  }
  pc::CloseGraph();
}

}  // namespace kohsim
