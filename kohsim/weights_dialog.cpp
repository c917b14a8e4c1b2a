// Command P: the initial-weights dialog. The neuron count, then random or
// typed weights, four neurons at a time.
#include <optional>
#include <string>

#include "kohsim/core/clusters.h"
#include "kohsim/program.h"
#include "kohsim/screen_helpers.h"
#include "kohsim/screens.h"
#include "pc/crt.h"

namespace kohsim {

namespace {

// Adding 32 turns a capital into its small letter ('A' 65, 'a' 97), so upper must be a capital
// ASCII letter.
bool IsKey(uint8_t k, char upper) { return k == upper || k == upper + ('a' - 'A'); }

void Ink(int ink) { pc::TextColor(static_cast<uint8_t>(ink)); }

void ClustersUndefinedBox() {
  Ink(14);
  pc::TextBackground(4);
  WriteAt(23, 6, Blanks(33));
  WriteAt(23, 8, Blanks(33));
  WriteAt(23, 7, "     Clusters não definidos      ");
  DrawFrame(2, 15, 24, 6, 54, 8);
  Beep();
  pc::AwaitKey();
  Ink(7);
  pc::TextBackground(1);
}

// The prompt and frame are drawn again on each pass because ShowCountError clears rows 6 to 20.
// Only an accepted count ends the loop, so TypedWeights can size its groups from it.
void ReadCount(State& st) {
  for (;;) {
    st.weightsDefined = true;
    WriteAt(23, 7, "   Número de Pesos (1-30):     ");
    DrawFrame(3, 7, 23, 6, 54, 8);
    pc::GotoXY(50, 7);
    SetCursorVisible(true);
    Real6 typed;
    ReadNumberField(BlankWidth::Narrow, typed);
    SetCursorVisible(false);
    if (const std::optional<int16_t> n = NeuronCountFromTyped(typed)) {
      st.neurons.count = *n;
      return;
    }
    ShowCountError();
  }
}

void TypedWeights(State& st) {
  NeuronLayer& layer = st.neurons;
  const int n = layer.count;
  // Rounds up to whole groups of four: 10 neurons give 2 plus 1 for the remainder, 8 give exactly
  // 2.
  const int groups = n / 4 + (n % 4 > 0 ? 1 : 0);
  for (int g = 1; g <= groups; ++g) {
    const int s = (g == groups && n % 4 != 0) ? n % 4 : 4;
    for (int p = 1; p <= s; ++p) {
      // Neurons are numbered from 1 across the groups: g = 3, p = 2 is neuron 10. Each takes three
      // rows, starting at 13 for p = 1 and at 22 for p = 4.
      const int w = 4 * (g - 1) + p;
      const int r = 3 * p + 10;
      Ink(7);
      WriteAt(23, 12, Blanks(33));
      Ink(15);
      WriteAt(23, r, Blanks(33));
      WriteAt(23, r, Blanks(10) + "W" + std::to_string(w));
      Ink(7);
      WriteAt(36, r, "  x =" + Blanks(15));
      WriteAt(23, r + 1, Blanks(15) + "y =" + Blanks(15));
      WriteAt(23, r + 2, Blanks(33));
    }
    DrawFrame(3, 7, 24, 12, 54, 3 * s + 12);
    SetCursorVisible(true);
    for (int p = 1; p <= s; ++p) {
      const int w = 4 * (g - 1) + p;
      const int r = 3 * p + 10;
      // The circle test needs both coordinates, so a refusal asks for x and y again and overwrites
      // the wx and wy already stored.
      for (;;) {
        WriteAt(42, r, Blanks(12));
        WriteAt(42, r + 1, Blanks(12));
        pc::GotoXY(42, r);
        ReadNumberField(BlankWidth::Wide, layer.initialWx[w]);
        layer.wx[w] = layer.initialWx[w];
        pc::GotoXY(42, r + 1);
        ReadNumberField(BlankWidth::Wide, layer.initialWy[w]);
        layer.wy[w] = layer.initialWy[w];
        if (WeightInsideUnitCircle(layer.initialWx[w], layer.initialWy[w])) break;
        ShowWeightError();
      }
    }
    SetCursorVisible(false);
    // Without this a shorter last group would leave the lower rows of the group before it
    // standing.
    ClearArea(23, 12, 55, 3 * s + 12);
    Ink(7);
  }
}

}  // namespace

void DefineInitialWeights(Program& p) {
  State& st = p.st;
  WriteAt(23, 6, Blanks(29));
  WriteAt(23, 8, Blanks(29));
  if (!st.clustersDefined || !st.probabilitiesDefined) {
    ClustersUndefinedBox();
  } else {
    ReadCount(st);
    // The blanks at columns 30 and 42 are filled below with the command letters in bright ink.
    WriteAt(23, 9, Blanks(7) + " leatório    suário     ");
    Ink(15);
    WriteAt(30, 9, "A");
    WriteAt(42, 9, "U");
    Ink(7);
    // Removes the bottom edge of the count frame, since the new frame reaches down to row 10.
    WriteAt(23, 8, Blanks(32));
    DrawFrame(3, 7, 23, 6, 54, 10);
    for (;;) {
      const uint8_t key = pc::ReadKey();
      if (IsKey(key, 'A')) {
        RandomInitialWeights(st, p.rng, Now());
        WriteAt(25, 15, "Valores aleatórios computados ");
        DrawFrame(3, 7, 24, 14, 54, 16);
        while (pc::ReadKey() != pc::key::Esc) {
        }
        break;
      }
      if (IsKey(key, 'U')) {
        TypedWeights(st);
        break;
      }
      if (key == pc::key::Esc) break;
    }
  }
  ClearArea(23, 6, 59, 24);
  Ink(7);
}

}  // namespace kohsim
