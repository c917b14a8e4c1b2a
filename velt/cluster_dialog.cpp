// Command C without a file: the cluster dialog. The count, then the typed
// clusters (class, shape and size), the percentages, or a random set.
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
using kohsim::SetCursorVisible;

namespace {

// Step 1: one digit from 1 to 5, echoed; every other key asks again.
uint8_t ReadCount(State& st) {
  Ink(7);
  WriteAt(23, 6, Blanks(33));
  WriteAt(23, 8, Blanks(33));
  for (;;) {
    // The prompt is 33 columns wide, from 23 to 55, so redrawing it also wipes a rejected key
    // echoed at column 52.
    Ink(7);
    WriteAt(23, 7, "    Nº de \"Clusters\" (1-5) :     ");
    DrawFrame(3, 7, 24, 6, 54, 8);
    pc::GotoXY(52, 7);
    SetCursorVisible(true);
    const uint8_t k = pc::ReadKey();
    // Any key sets this flag, even a rejected one; the count itself is stored by the caller after
    // a valid digit.
    MarkCountChosen(st);
    pc::GotoXY(52, 7);
    pc::WriteChar(k);
    if (const std::optional<uint8_t> n = CountFromKey(k)) return *n;
  }
}

void DrawMenuBox() {
  Ink(7);
  WriteAt(23, 8, Blanks(33));
  WriteAt(23, 10, Blanks(33));
  WriteAt(23, 12, Blanks(33));
  // The blanks before "ipo", "robabilidade" and "leatoria" are left for the key letters, which are
  // written over them in bright ink: five blanks from column 23 put the T at 28.
  WriteAt(23, 9, Blanks(5) + " ipo" + Blanks(7) + " robabilidade" + Blanks(4));
  WriteAt(23, 11, Blanks(7) + "Escolha     leatoria" + Blanks(6));
  Ink(15);
  WriteAt(28, 9, "T");
  WriteAt(39, 9, "P");
  WriteAt(41, 11, "A");
  DrawFrame(3, 7, 24, 6, 54, 12);
}

// Overwrites the class in the heading drawn by ClusterEntry. There "CLUSTER k" and its padding end
// at column 41 and "Nº Classe=" at 51, so a one-digit class stands at 52.
void ShowClass(int cls) {
  Ink(15);
  WriteAt(52, 13, std::to_string(cls) + " ");
  Ink(7);
  WriteAt(54, 13, "│ ");
}

// Uses the left half of the screen, while CircleBox uses the right. The fields are run one after
// the other, and the box is cleared after the last.
void RectangleBox(State& st, int slot) {
  ClusterSet& c = st.clusters;
  Ink(7);
  WriteAt(3, 17, Blanks(37));
  WriteAt(3, 24, Blanks(37));
  Ink(15);
  WriteAt(3, 18, Blanks(8) + "Coordenadas do centro" + Blanks(8));
  WriteAt(3, 21, Blanks(14) + "Dimensão" + Blanks(15));
  Ink(7);
  WriteAt(3, 19, Blanks(4) + "x =" + Blanks(30));
  WriteAt(3, 20, Blanks(4) + "y =" + Blanks(30));
  WriteAt(3, 22, Blanks(4) + "Largura =" + Blanks(24));
  WriteAt(3, 23, Blanks(4) + "Altura  =" + Blanks(24));
  DrawFrame(3, 7, 4, 17, 38, 24);
  ValueField(11, 19, 7, c.rectX[slot]);
  ValueField(11, 20, 7, c.rectY[slot]);
  ValueField(17, 22, 7, c.rectWidth[slot]);
  ValueField(17, 23, 7, c.rectHeight[slot]);
  ClearArea(3, 17, 39, 24);
}

void CircleBox(State& st, int slot) {
  ClusterSet& c = st.clusters;
  Ink(7);
  WriteAt(41, 17, Blanks(37));
  WriteAt(41, 23, Blanks(37));
  WriteAt(41, 24, Blanks(37));
  Ink(15);
  WriteAt(41, 18, Blanks(8) + "Coordenadas do centro" + Blanks(8));
  WriteAt(41, 21, Blanks(14) + "Dimensão" + Blanks(15));
  Ink(7);
  WriteAt(41, 19, Blanks(4) + "x =" + Blanks(30));
  WriteAt(41, 20, Blanks(4) + "y =" + Blanks(30));
  WriteAt(41, 22, Blanks(4) + "Raio =" + Blanks(27));
  DrawFrame(3, 7, 42, 17, 76, 24);
  ValueField(49, 19, 7, c.circleX[slot]);
  ValueField(49, 20, 7, c.circleY[slot]);
  ValueField(52, 22, 7, c.circleRadius[slot]);
  ClearArea(40, 17, 78, 24);
}

// Key T: class, shape and size of every cluster in turn.
void ClusterEntry(State& st) {
  ClusterSet& c = st.clusters;
  const int n = c.count;
  // Puts the class counter back to 1, so it must come before the first OfferClass.
  BeginClusterEntry(st);
  for (int k = 1; k <= n; ++k) {
    // Shapes, centres and sizes are indexed by slot, but classOf by the cluster number k; the two
    // must not be mixed.
    const int slot = SlotOfCluster(k);
    const uint8_t offered = OfferClass(st, k);
    Ink(7);
    WriteAt(23, 12, Blanks(33));
    WriteAt(23, 15, Blanks(33));
    WriteAt(23, 13, Blanks(5) + "CLUSTER " + std::to_string(k) + Blanks(5));
    Ink(15);
    pc::Write("N");
    Ink(7);
    pc::Write("º Classe=");
    Ink(15);
    pc::Write(std::to_string(offered));
    Ink(7);
    pc::Write(" │ ");
    WriteAt(23, 14, Blanks(5) + " etangulo" + Blanks(5) + " irculo" + Blanks(5));
    Ink(15);
    WriteAt(28, 14, "R");
    WriteAt(42, 14, "C");
    DrawFrame(3, 7, 24, 12, 54, 15);
    for (bool done = false; !done;) {
      const uint8_t key = pc::ReadKey();
      // A digit above the class counter yields nothing and matches no later branch, so it is
      // ignored. Digits and N only change the class; R, C or Esc ends the cluster.
      if (const std::optional<uint8_t> d = ClassFromDigit(st, key)) {
        c.classOf[k] = *d;
        ShowClass(*d);
      } else if (IsKey(key, 'N')) {
        c.classOf[k] = NextClass(st, c.classOf[k]);
        ShowClass(c.classOf[k]);
      } else if (IsKey(key, 'R')) {
        c.shape[slot] = Shape::Rectangle;
        RectangleBox(st, slot);
        done = true;
      } else if (IsKey(key, 'C')) {
        c.shape[slot] = Shape::Circle;
        CircleBox(st, slot);
        done = true;
      } else if (key == pc::key::Esc) {
        // Esc keeps the class stored so far, at least the offered one, and leaves the slot's shape
        // and size as they were.
        done = true;
      }
    }
    // Runs once the class is final, since it decides from that class whether the next cluster is
    // offered a new number.
    EndCluster(st, k);
    ClearArea(23, 12, 55, 15);
  }
}

// Key P: the percentages of the first n - 1 clusters; the last one gets
// what remains of 100.
void ProbabilityEntry(State& st) {
  ClusterSet& c = st.clusters;
  const int n = c.count;
  BeginProbabilityEntry(st);
  Ink(7);
  WriteAt(23, 12, Blanks(33));
  Ink(15);
  WriteAt(23, 13, Blanks(11) + "PORCENTAGEM" + Blanks(11));
  Ink(7);
  for (int i = 1; i <= n; ++i) {
    WriteAt(23, i + 13, Blanks(10) + "p" + std::to_string(i) + " =" + Blanks(19));
  }
  // The rows p1 to pn end at n + 13, so this is the bottom border: row 17 for three clusters. With
  // five it is row 19, still above the error box at 21.
  WriteAt(23, n + 14, Blanks(33));
  DrawFrame(3, 7, 24, 12, 54, n + 14);
  // A single cluster gets no field at all; its percentage is the full remainder of 100.
  for (int i = 1; i <= n - 1; ++i) {
    ValueField(39, i + 13, 7, c.probability[SlotOfCluster(i)]);
    WriteAt(45, i + 13, "%");
  }
  if (const std::optional<Real6> last = FinishProbabilities(st)) {
    WriteAt(39, n + 13, rn::FormatReal(last->Value(), 3, 1));
    WriteAt(45, n + 13, "%");
    // Keeps the computed percentage on screen for a moment before the box is cleared.
    pc::Delay(400);
  } else {
    // The typed percentages stay in the state, but the entered flag remains off, and the menu is
    // still there for another P.
    Paper(4);
    Ink(14);
    WriteAt(23, 21, Blanks(33));
    WriteAt(23, 23, Blanks(33));
    WriteAt(23, 22, Blanks(5) + "Percentuais Incorretos" + Blanks(6));
    DrawFrame(2, 15, 24, 21, 54, 23);
    pc::AwaitKey();
    Ink(7);
    ClearArea(23, 21, 55, 23);
  }
  ClearArea(23, 12, 55, n + 14);
}

}  // namespace

void DefineClusters(Program& p) {
  State& st = p.st;
  // Comes before the menu because it also withdraws earlier clusters, percentages, synapses and
  // biases.
  SetClusterCount(st, ReadCount(st));
  SetCursorVisible(false);
  DrawMenuBox();
  for (bool done = false; !done;) {
    const uint8_t k = pc::ReadKey();
    if (IsKey(k, 'T')) {
      ClusterEntry(st);
    } else if (IsKey(k, 'P')) {
      ProbabilityEntry(st);
    } else if (IsKey(k, 'A')) {
      // Replaces clusters typed under T but keeps the count just chosen, as well as percentages
      // entered under P. Unlike T and P, it ends the dialog.
      RandomClusters(st, ClockSeedNow());
      done = true;
    } else if (k == pc::key::Esc) {
      done = true;
    }
  }
  ClearArea(23, 6, 55, 12);
}

}  // namespace velt
