// digbp as a program: its state, made fresh for every run, and the screens
// and dialogs that the options menu calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/random.h"
#include "common/real6.h"
#include "digbp/core/network.h"
#include "digbp/core/training.h"
#include "digitkit/core/by_extension.h"
#include "digitkit/core/patterns.h"
#include "digitkit/windows.h"
#include "pc/crt.h"

namespace digbp {

// The texts of the options menu, item 1 first.
inline constexpr std::array<std::string_view, 4> kMenuItems{
    "Entrar com o Padráo", "Treinar a Rede", "Operaçáo", "Danificar Rede"};
// The menu's items stand on screen rows 2 x item + 9.
inline constexpr int kMenuRowOffset = 9;

struct Program {
  Network net;                   // the network record and its working tables
  PatternSet patterns;           // the ten digits 0 to 9
  Trainer trainer;               // training options, stage state and performance table
  rn::Random rng;                // reseeded from the clock where the program says
  digitkit::WindowStack windows;
  int current = 1;               // highlighted menu item
  int previous = 4;
  std::string chosenFileName;    // the name the file chooser gave last
  std::string networkFileName;   // where the network save step stores the network
  Real6 operationNoise;          // percentage of cells flipped in the operation mode
};

// The seed of the DOS time of day.
uint32_t ClockSeed();

// The program body: title, options menu until Esc, the end. Runs with a
// fresh state each time it is called.
void MainProgram();
// The same with a given state, which the caller can look at afterwards.
void MainProgram(Program& p);

void ShowOpeningWindow();
void DrawOptionsMenu();
// Stores the network under the chosen name with extension RED, after the
// overwrite question (existing file) or the free-space test (new file).
void SaveNetworkFile(Program& p);

void TrainNetwork(Program& p);                  // menu item 2
void ShowNeuronTable(Program& p, int hitsSoFar); // during training, key V
// The training screen of the stage under way; after the neuron table
// (fromTable) with the hits of the current block and a fixed pair of
// option fields.
void DrawTrainingScreen(Program& p, int hitsShown, bool fromTable);
void OperationMode(Program& p);                 // menu item 3
void DamageDialog(Program& p);                  // after training and menu item 4

// ---- shared by the screens ----------------------------------------------
// The load and save targets of the toolkit's file routines: the pattern
// set, the network record (checked when read), the performance table and
// the statistics block.
digitkit::ByExtensionTargets FileTargets(Program& p);
// Loads name by its extension; on any failure shows the error box and
// returns false, leaving the network and the patterns as they were.
bool LoadFile(Program& p, const std::string& name);
// Writes name by its extension; a failed write brings the disk-full dialog
// ([R] writes again, [A] gives up). True when written.
bool WriteFile(Program& p, const std::string& name);
// The free-space loop before a new file: the disk-full dialog while fewer
// than `size` bytes are free ([A] gives up); then WriteFile.
void WriteNewFile(Program& p, const std::string& name, int64_t size);
// The " Erro " box with a name and a short text, until Esc.
void ShowErrorBox(Program& p, const std::string& name, std::string_view text);
// A key read and upper-cased.
uint8_t ReadUpperKey();
using pc::Blanks;
using pc::WriteAt;

}  // namespace digbp
