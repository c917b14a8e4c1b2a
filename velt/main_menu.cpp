// The program body: start-up, the main menu with its commands C, P, S, V
// and F (save, restart, end), and the way out.
#include "kohsim/screen_helpers.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "velt/core/clusters.h"
#include "velt/program.h"
#include "velt/screens.h"

namespace velt {

uint32_t ClockSeedNow() {
  uint16_t h = 0, m = 0, s = 0, hs = 0;
  pc::GetTime(h, m, s, hs);
  return rn::ClockSeed(h, m, s, hs);
}

namespace {

// The F box; true when the program ends.
bool EndCommand(Program& p) {
  const uint8_t k = AskInQuestionBox("  [S]alvar  [R]einiciar  [F]im   ");
  if (IsKey(k, 'S')) {
    SaveSetup(p);
    return false;
  }
  if (IsKey(k, 'R')) {
    DrawMainMenu();
    Restart(p.st, ShowTitle());
    return false;
  }
  if (!IsKey(k, 'F')) return false;
  if (NeedsSaveQuestion(p.st)) {
    if (IsKey(AskInQuestionBox("  Gravar dados em arquivo(s/n):  "), 'S')) {
      SaveSetup(p);
      return false;
    }
  }
  return true;
}

}  // namespace

void MainLoop() {
  Program p;
  MainLoop(p);
}

void MainLoop(Program& p) {
  State& st = p.st;
  // The fill patterns and the start values come with the fresh state.
  DrawMainMenu();
  st.initial.twoLayers = ShowTitle();
  for (;;) {
    const uint8_t k = pc::ReadKey();
    if (IsKey(k, 'C')) {
      if (IsKey(AskInQuestionBox("  Ler dados em arquivo(s/n):     "), 'S')) {
        LoadSetup(p);
      } else {
        DefineClusters(p);
      }
    } else if (IsKey(k, 'P')) {
      EditParameters(p);
    } else if (IsKey(k, 'S')) {
      if (NeedsRandomClusters(st)) RandomClusters(st, ClockSeedNow());
      Simulate(p);
      DrawMainMenu();
    } else if (IsKey(k, 'V')) {
      ShowClusters(p);
      DrawMainMenu();
    } else if (IsKey(k, 'F')) {
      if (EndCommand(p)) break;
    }
  }
  Paper(0);
  pc::ClrScr();
  kohsim::SetCursorVisible(true);
}

}  // namespace velt
