// The neuron table: the hidden outputs for the ten clean digits, one row per
// hidden neuron, in pages of 15 neurons, shown during training every 100
// presentations while the neuron check is on.
#include <string>

#include "common/numform.h"
#include "digbp/core/training.h"
#include "digbp/program.h"
#include "pc/crt.h"

namespace digbp {

namespace {

void DrawPageHeader() {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 15;
  pc::ClrScr();
  pc::TextAttr() = 112;
  WriteAt(1, 1, "                      ****  SITUACAO DOS  NEURONIOS  ****                       ");
  WriteAt(1, 2, "                              NA CAMADA  ESCONDIDA                              ");
  // 81 characters: the last blank falls onto the start of row 5.
  WriteAt(1, 4,
          "NEURONIO[i]  /                  PADROES DE ENTRADA                               ");
  WriteAt(1, 5, "           /PAD0  PAD1   PAD2   PAD3   PAD4   PAD5   PAD6   PAD7   PAD8   PAD9  ");
}

}  // namespace

void ShowNeuronTable(Program& p, int hitsSoFar) {
  const NeuronTable table = BuildNeuronTable(p.net, p.patterns);
  DrawPageHeader();
  const int hidden = p.net.block.hiddenNeuronCount;
  for (int h = 1; h <= hidden; ++h) {
    if (h == 16) DrawPageHeader();
    pc::TextAttr() = 112;
    const int row = h <= 15 ? h + 6 : h - 9;
    WriteAt(1, row, "Neur[" + rn::FormatInt(h) + (h < 10 ? "] :" : "]:"));
    for (int d = 1; d <= 10; ++d) {
      const Real6 v = table[d - 1][h];
      WriteAt(12 + 7 * (d - 1), row, rn::FormatReal(v.Value(), 0, v < Real6(0.0) ? 3 : 4));
    }
    if (h == 15) {
      WriteAt(19, 25, "              TECLE qqTECLA                ");
      pc::ReadKey();
    }
  }
  WriteAt(19, 25, "   TECLE qqTECLA PARA VOLTAR AO PROCESSO   ");
  pc::ReadKey();
  DrawTrainingScreen(p, hitsSoFar, true);
}

}  // namespace digbp
