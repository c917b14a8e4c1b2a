// Command P: the initial synapses and biases of the seven neuron slots and
// the learning parameters with which the next simulation starts afresh.
#include <optional>
#include <string>

#include "common/numform.h"
#include "kohsim/screen_helpers.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "velt/core/clusters.h"
#include "velt/program.h"
#include "velt/screens.h"

namespace velt {

using kohsim::DrawFrame;
using kohsim::EditTextField;
using kohsim::SetCursorVisible;

namespace {

// The grey text leaves gaps at columns 25, 37 and 44, where the command letters are then written
// in white.
void DrawMenu() {
  Ink(7);
  WriteAt(23, 6, Blanks(33));
  WriteAt(23, 8, Blanks(33));
  WriteAt(23, 7, "   inapses     ias    arametros  ");
  Ink(15);
  WriteAt(25, 7, "S");
  WriteAt(37, 7, "B");
  WriteAt(44, 7, "P");
  DrawFrame(3, 7, 24, 6, 54, 8);
}

void SynapseEntry(State& st) {
  const int n = st.clusters.count;
  // Set on entry, before a value is typed: even if every field is left as it is, the next fresh
  // start takes the initial synapses instead of random ones.
  st.flags.synapsesEntered = true;
  Ink(7);
  WriteAt(23, 7, "     Número de Sinapses :  " + std::to_string(n + 2) + Blanks(5));
  DrawFrame(3, 7, 24, 6, 54, 8);
  Ink(7);
  WriteAt(23, 9, Blanks(33));
  // The form covers the hidden slots 1 and 2 too, whatever the layer choice. Slot k takes rows 2k
  // + 8 and 2k + 9, so with n = 5 the last slot ends on row 23 and the frame closes on row 24,
  // still within the 25 rows of the screen.
  for (int k = 1; k <= n + 2; ++k) {
    Ink(15);
    WriteAt(23, 2 * k + 8, Blanks(10) + "W" + std::to_string(k));
    Ink(7);
    WriteAt(35, 2 * k + 8, "   x =" + Blanks(15));
    WriteAt(23, 2 * k + 9, Blanks(15) + "y =" + Blanks(15));
  }
  DrawFrame(3, 7, 24, 9, 54, 2 * n + 14);
  SetCursorVisible(true);
  // A second pass, so that the whole form is on the screen before the first field waits for a key.
  for (int k = 1; k <= n + 2; ++k) {
    ValueField(42, 2 * k + 8, 7, st.net.initialWx[k]);
    ValueField(42, 2 * k + 9, 7, st.net.initialWy[k]);
  }
  SetCursorVisible(false);
  // Clears from row 9 down; the heading box in rows 6 to 8 is overwritten when EditParameters
  // draws its menu again.
  ClearArea(23, 9, 55, 2 * n + 14);
}

void BiasEntry(State& st) {
  const int n = st.clusters.count;
  // As with the synapses, entering the form is enough to make StartFresh use the initial biases.
  st.flags.biasesEntered = true;
  Ink(7);
  WriteAt(23, 7, "     Número de Bias   :  " + std::to_string(n + 2) + Blanks(6));
  DrawFrame(3, 7, 24, 6, 54, 8);
  Ink(7);
  WriteAt(23, 9, Blanks(33));
  // The row spacing is that of the synapse form, but the second row of a slot is blank. The frame
  // can therefore close on it, at 2n + 13, one row higher than there.
  for (int k = 1; k <= n + 2; ++k) {
    Ink(15);
    WriteAt(23, 2 * k + 8, Blanks(5) + "Neuronio " + std::to_string(k) + "  ");
    Ink(7);
    WriteAt(40, 2 * k + 8, "  W0 =" + Blanks(10));
    WriteAt(23, 2 * k + 9, Blanks(33));
  }
  DrawFrame(3, 7, 24, 9, 54, 2 * n + 13);
  SetCursorVisible(true);
  for (int k = 1; k <= n + 2; ++k) ValueField(47, 2 * k + 8, 7, st.net.initialW0[k]);
  SetCursorVisible(false);
  ClearArea(23, 9, 55, 2 * n + 13);
}

void ParameterEntry(State& st) {
  // Edits the initial copy. A simulation that is resumed goes on with its live parameters;
  // StartFresh is what brings these values into use.
  TrainingParameters& t = st.initial;
  Ink(7);
  static const char* const kLabels[] = {
      "     Taxa de aprendizado:        ", "  Fator de amortecimento:        ",
      "      Taxa de momento   :        ", "  Ganho do neuronio 1 C :        ",
      "  Ganho do neuronio 2 C :        ", "   Numero de cam. (1,2) :        "};
  // Label i stands on row 11 + 2i, and the fields below must use the same rows: gain B is label 4,
  // hence row 19.
  for (int i = 0; i < 6; ++i) {
    WriteAt(23, 10 + 2 * i, Blanks(33));
    WriteAt(23, 11 + 2 * i, kLabels[i]);
  }
  WriteAt(23, 22, Blanks(33));
  WriteAt(23, 23, Blanks(33));
  DrawFrame(3, 7, 24, 10, 55, 23);
  Ink(7);
  ValueField(49, 11, 6, t.learningRate);
  ValueField(49, 13, 6, t.damping);
  ValueField(49, 15, 6, t.momentum);
  ValueField(49, 17, 6, t.gainA);
  ValueField(49, 19, 6, t.gainB);
  // The layer count: a number above -1 and below 3; 2 chooses two layers,
  // anything above 0 else one; 0 or less (or nothing typed) keeps it.
  WriteAt(49, 21, t.twoLayers ? "2" : "1");
  pc::AwaitKey();
  // Text that is no number, or a number outside the accepted range, blanks the field and asks
  // again.
  for (;;) {
    WriteAt(49, 21, Blanks(6));
    std::string text;
    bool typed = false;
    EditTextField(text, typed, 6, 21, 49);
    const std::optional<Real6> v = rn::ParseReal6(text);
    if (!v || !LayerFieldAccepts(*v)) continue;
    t.twoLayers = LayerChoiceAfter(*v, typed, t.twoLayers);
    break;
  }
  WriteAt(49, 21, t.twoLayers ? "2" : "1");
  // Leaves the resulting layer count readable for half a second before the form is cleared.
  pc::Delay(500);
  ClearArea(23, 10, 56, 23);
}

}  // namespace

void EditParameters(Program& p) {
  State& st = p.st;
  const int n = st.clusters.count;
  WriteAt(23, 6, Blanks(33));
  WriteAt(23, 8, Blanks(33));
  // The forms take their number of slots from the cluster count, so without defined clusters a
  // warning is shown for one second instead of the menu.
  if (!st.flags.clustersDefined) {
    Paper(4);
    Ink(14);
    WriteAt(23, 6, Blanks(33));
    WriteAt(23, 8, Blanks(33));
    WriteAt(23, 7, "     Clusters não definidos      ");
    DrawFrame(2, 15, 24, 6, 54, 8);
    pc::Delay(1000);
    Ink(7);
    Paper(1);
  } else {
    // Stays in this menu until Esc. Other keys, and the end of a form, lead back to DrawMenu,
    // which restores the box that a form has overwritten.
    for (;;) {
      DrawMenu();
      const uint8_t k = pc::ReadKey();
      if (IsKey(k, 'S')) {
        SynapseEntry(st);
      } else if (IsKey(k, 'B')) {
        BiasEntry(st);
      } else if (IsKey(k, 'P')) {
        ParameterEntry(st);
      } else if (k == pc::key::Esc) {
        break;
      }
    }
  }
  // Shared by both branches. The bottom row follows the cluster count: row 9 for n = 0, row 24 for
  // n = 5.
  ClearArea(23, 6, 55, 3 * n + 9);
}

}  // namespace velt
