// kohsim as a program: its state (the simulator's state and the random
// generator), made fresh for every run, and the screens and dialogs that
// the main menu calls.
#pragma once

#include <cstdint>

#include "common/random.h"
#include "kohsim/core/state.h"

namespace kohsim {

struct Program {
  State st;
  rn::Random rng;  // seeded from the clock at start-up
};

// The time of day from the DOS clock.
ClockTime Now();

// The program body: start-up, the main menu, the end. Runs with a fresh
// state each time it is called.
void MainMenuLoop();
// The same with a given state, which the caller can look at afterwards.
void MainMenuLoop(Program& p);

// The dialogs and screens of the menu's commands.
void EditClusters(Program& p);            // command C, typed or random
void LoadClusterFile(Program& p);         // command C, from a file
void SaveClusterFile(Program& p);         // command F
void DefineInitialWeights(Program& p);    // command P
void RunSimulation(Program& p);           // command S: one animated run
void ShowClustersAndWeights(Program& p);  // command V

}  // namespace kohsim
