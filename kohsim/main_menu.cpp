// The program body: start-up, the main menu with its commands C, P, S, V
// and F, the training-kind box with its prompts, the table of the last
// presentations after a run, and the way out.
#include <optional>
#include <string>

#include "common/numform.h"
#include "kohsim/core/state.h"
#include "kohsim/program.h"
#include "kohsim/screen_helpers.h"
#include "kohsim/screens.h"
#include "pc/crt.h"
#include "pc/dos.h"

namespace kohsim {

ClockTime Now() {
  uint16_t h = 0, m = 0, s = 0, hs = 0;
  pc::GetTime(h, m, s, hs);
  return ClockTime{h, m, s, hs};
}

namespace {

bool IsKey(uint8_t k, char upper) { return k == upper || k == upper + ('a' - 'A'); }

// Command C: the file question, then the load or the cluster dialog.
void ClusterCommand(Program& p) {
  WriteAt(23, 6, Blanks(31));
  WriteAt(23, 8, Blanks(31));
  WriteAt(23, 7, "  Le dados de arquivo (s/n):   ");
  DrawFrame(3, 7, 24, 6, 52, 8);
  const uint8_t k = pc::ReadKey();
  ClearArea(23, 6, 55, 8);
  if (IsKey(k, 'S')) {
    LoadClusterFile(p);
  } else {
    EditClusters(p);
  }
}

// One of the three prompts of the training-kind box: Enter takes the
// default, Esc lets the user type a number.
Real6 KindPrompt(const char* text, const char* default_text, Real6 default_value) {
  DrawMainScreen();
  pc::TextBackground(1);
  pc::TextColor(7);
  WriteAt(21, 7, Blanks(34));
  WriteAt(21, 8, text);
  WriteAt(21, 9, Blanks(34));
  DrawFrame(3, 7, 20, 6, 55, 10);
  WriteAt(41, 8, default_text);
  for (;;) {
    const uint8_t k = pc::ReadKey();
    if (k == pc::key::Enter) return default_value;
    if (k == pc::key::Esc) {
      SetCursorVisible(true);
      WriteAt(41, 8, Blanks(12));
      pc::GotoXY(41, 8);
      Real6 v;
      ReadNumberField(BlankWidth::Wide, v);
      return v;
    }
  }
}

void NeuronCountPrompt(State& st) {
  for (;;) {
    const Real6 v = KindPrompt(" Nro de neuronios:                ", "  10(ou ESC)", 10);
    if (const std::optional<int16_t> n = NeuronCountFromTyped(v)) {
      st.neurons.count = *n;
      return;
    }
    ShowCountError();
  }
}

// Command S, the training-kind box and the prompts of the chosen kind.
void TrainingKindBox(State& st) {
  pc::TextBackground(1);
  pc::TextColor(7);
  WriteAt(23, 6, Blanks(32));
  WriteAt(23, 7, "       Tipo de Treinamento       ");
  WriteAt(23, 8, "              RT                 ");
  WriteAt(23, 9, "              imples             ");
  WriteAt(23, 10, "              ohonen             ");
  WriteAt(23, 11, "              onvexa             ");
  WriteAt(23, 12, Blanks(32));
  pc::TextColor(15);
  WriteAt(36, 8, "A");
  WriteAt(36, 9, "S");
  WriteAt(36, 10, "K");
  WriteAt(36, 11, "C");
  DrawFrame(3, 7, 23, 6, 55, 12);
  for (;;) {
    const uint8_t k = pc::ReadKey();
    if (IsKey(k, 'S')) {
      SelectTrainingKind(st, TrainingKind::Simples);
      return;
    }
    if (IsKey(k, 'K')) {
      SelectTrainingKind(st, TrainingKind::Kohonen);
      st.training.minDistance =
          KindPrompt(" Distancia Minima =               ", "0.05(ou ESC)", 0.05);
      return;
    }
    if (IsKey(k, 'C')) {
      SelectTrainingKind(st, TrainingKind::Convexa);
      NeuronCountPrompt(st);
      SaveAndPresetWeights(st);
      return;
    }
    if (IsKey(k, 'A')) {
      SelectTrainingKind(st, TrainingKind::ART);
      NeuronCountPrompt(st);
      SaveAndPresetWeights(st);
      st.training.minRadius =
          KindPrompt(" Raio Minimo (R0)=                ", "0.08(ou ESC)", 0.08);
      return;
    }
  }
}

std::string RightAligned(const std::string& s, int width) {
  return Blanks(width - static_cast<int>(s.size())) + s;
}

// The table of the last ten presentations, shown until a key is waiting.
void ShowLastPresentations(const State& st) {
  pc::TextBackground(0);
  pc::Window(4, 5, 77, 23);
  pc::ClrScr();
  pc::TextColor(15);
  WriteAt(18, 4, "Apresentação das 10 últimas iterações");
  pc::TextColor(7);
  WriteAt(21, 5, "Número total de iterações : " + rn::FormatInt(st.training.presentations));
  pc::TextColor(15);
  WriteAt(12, 7, " Vencedor" + Blanks(4) + RightAligned("Wx", 8) + RightAligned("Wy", 12));
  pc::TextColor(7);
  const int rows = HistoryLength(st);
  for (int k = 1; k <= rows; ++k) {
    WriteAt(12, k + 7,
            "Neuronio " + rn::FormatInt(st.history.winner[k]) + "   " +
                rn::FormatReal(st.history.wx[k].Value(), 9, 3) + "   " +
                rn::FormatReal(st.history.wy[k].Value(), 9, 3));
  }
  DrawFrame(1, 7, 2, 2, 73, 19);
  pc::AwaitKey();
  pc::ClrScr();
  pc::Window(1, 1, 80, 25);
  pc::TextBackground(1);
  pc::TextColor(7);
}

// Command S.
void SimulationCommand(Program& p) {
  State& st = p.st;
  TrainingKindBox(st);
  DrawMainScreen();
  if (!st.weightsDefined) {
    ShowWeightsUndefined();
  } else {
    RunSimulation(p);
    RestoreWeightsAfterRun(st);
    DrawMainScreen();
    pc::TextBackground(1);
    pc::TextColor(7);
    WriteAt(23, 6, Blanks(33));
    WriteAt(23, 8, Blanks(33));
    WriteAt(23, 7, Blanks(4) + "Visualizar  pesos ? ( / )" + Blanks(4));
    pc::TextColor(15);
    WriteAt(48, 7, "S");
    WriteAt(50, 7, "N");
    DrawFrame(3, 7, 24, 6, 54, 8);
    pc::GotoXY(59, 7);
    for (;;) {
      const uint8_t k = pc::ReadKey();
      if (IsKey(k, 'S')) {
        ShowLastPresentations(st);
        break;
      }
      if (IsKey(k, 'N')) break;
    }
    // Remove the question box, keep the main screen's frame and menu bar.
    pc::TextBackground(0);
    pc::Window(4, 5, 76, 23);
    pc::ClrScr();
    pc::Window(1, 1, 80, 25);
    pc::TextBackground(1);
  }
  ResetAfterSimulationCommand(st);
}

// Command F: true when the program ends.
bool EndCommand(Program& p) {
  if (p.st.dataFileUsed) return true;
  WriteAt(23, 6, Blanks(33));
  WriteAt(23, 8, Blanks(33));
  WriteAt(23, 7, "  Salvar dados em arq.  (s/n) :  ");
  DrawFrame(3, 7, 24, 6, 54, 8);
  const uint8_t k = pc::ReadKey();
  ClearArea(23, 6, 55, 8);
  if (!IsKey(k, 'S')) return true;
  SaveClusterFile(p);
  return false;
}

}  // namespace

void MainMenuLoop() {
  Program p;
  MainMenuLoop(p);
}

void MainMenuLoop(Program& p) {
  State& st = p.st;
  SeedFromClock(p.rng, Now());
  st.training.winner = 1;
  st.trainingKind = TrainingKind::Simples;
  DrawMainScreen();
  ShowTitleScreen();
  // The flags, the clusters, the start weights, the conscience terms and
  // the counts start as a fresh State holds them.
  for (;;) {
    const uint8_t k = pc::ReadKey();
    if (IsKey(k, 'C')) {
      ClusterCommand(p);
    } else if (IsKey(k, 'P')) {
      DefineInitialWeights(p);
    } else if (IsKey(k, 'S')) {
      SimulationCommand(p);
    } else if (IsKey(k, 'V')) {
      ShowClustersAndWeights(p);
      DrawMainScreen();
    } else if (IsKey(k, 'F')) {
      if (EndCommand(p)) break;
    }
  }
  pc::TextBackground(0);
  pc::ClrScr();
  SetCursorVisible(true);
}

}  // namespace kohsim
