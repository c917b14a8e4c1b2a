// VELT as a program: its state, made fresh for every run, and the screens
// and dialogs that the main menu calls.
#pragma once

#include <cstdint>

#include "velt/core/state.h"

namespace velt {

struct Program {
  State st;
};

// The seed that the time of day gives (the DOS clock).
uint32_t ClockSeedNow();

// The program body: start-up, the main menu, the end. Runs with a fresh
// state each time it is called.
void MainLoop();
// The same with a given state, which the caller can look at afterwards.
void MainLoop(Program& p);

// The commands of the main menu.
void DefineClusters(Program& p);   // C, typed or random
void EditParameters(Program& p);   // P
void Simulate(Program& p);         // S (after a random set when none is defined)
void ShowClusters(Program& p);     // V
void SaveSetup(Program& p);        // F, S and the save question at the end
void LoadSetup(Program& p);        // C, from a file

}  // namespace velt
