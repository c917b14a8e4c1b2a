// digcpn as a program: its state (the class layer, the random generator,
// the menu and the graphics state), made fresh for every run, and the
// screens that the main menu calls.
#pragma once

#include <cstdint>
#include <string>

#include "common/random.h"
#include "digcpn/core/class_layer.h"
#include "digcpn/core/network_file.h"
#include "digitkit/windows.h"

namespace digcpn {

struct Program {
  ClassLayer layer;
  rn::Random rng;
  digitkit::WindowStack windows;  // empty at start
  // The menu.
  int current = 0;   // item under the bar, 1 to 3
  int previous = 0;  // item highlighted before, 1 to 3
  // The training display.
  int16_t displayStep = 0;
  int graphDriver = 0;  // the driver in use (after the EGA substitution)
  int graphMode = 0;
  int graphResult = 0;
};

// The seed that the clock gives now (DOS time of day).
uint32_t ClockSeedNow();

// The program body: title, menu, the end. A fresh state each call.
void RunMainMenu();
// The same with a given state, which the caller can look at afterwards.
void RunMainMenu(Program& p);

void ShowTitleWindow();
void DrawMenuBox();

// Menu item 2: pattern file, distance and noise questions, the graphic
// training, the network saved under the pattern file's name with "RED".
void TrainingSetup(Program& p);
// The graphic training loop (inside TrainingSetup).
void TrainPrototypes(Program& p);
// Every class's output pattern and the status line.
void DrawPrototypes(Program& p, int count, int digit);
void DrawViewportFrame();
void DrawTitleBar(Program& p, int x1, int y1, int x2, const std::string& title);
std::string IntegerText(int32_t n);

// Menu item 3: a network and its patterns, digits shown with noise.
void RunOperationMode(Program& p);

// The program's error box: a " Erro " window with the file name and a
// message, closed with Esc.
void ShowFileError(Program& p, const std::string& name, const std::string& message);
// The same for a file result that is not Ok.
void ShowFileError(Program& p, const std::string& name, FileResult r);

}  // namespace digcpn
