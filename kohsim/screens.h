// The fixed text screens of kohsim and the small dialog elements that the
// main menu and the dialogs share: the title window, the main screen with
// its menu bar, the error boxes and the number field.
//
// Each leaves the state the main menu expects: the whole screen as text
// window, paper 1 (blue) and ink 7.
#pragma once

#include <string>
#include <string_view>

#include "common/real6.h"
#include "kohsim/core/state.h"
#include "kohsim/screen_helpers.h"
#include "pc/crt.h"

namespace kohsim {

// The title window over the main screen; returns as soon as a key is
// waiting and leaves it unread (it becomes the first menu command).
void ShowTitleScreen();

// Clears the screen and draws the frame, the header and the menu bar;
// hides the cursor.
void DrawMainScreen();

// "Pesos Iniciais não definidos": returns as soon as a key is waiting and
// leaves it unread (it becomes the next menu command).
void ShowWeightsUndefined();

// A typed weight outside the unit circle; returns after Esc.
void ShowWeightError();

// A typed cluster outside the unit circle; returns after Esc. The box
// stands on the other half of the screen from the fields of the cluster
// being edited: on the right for a rectangle, on the left for a circle.
void ShowClusterError(ClusterKind edited);

// The neuron-count refusal "Erro:Tem de estar entre 1 e 30", held until Esc;
// then columns 22 to 58, rows 6 to 20 are cleared and ink 7, paper 1 set.
void ShowCountError();

// A message box of the file dialogs (yellow on red, double frame) centred
// on row 7, shown for 2.5 s and then cleared; the text is padded to at
// least 27 columns. Leaves the whole screen as window and paper 1 (the ink
// stays 15, as the file boxes leave it).
void ShowFileMessage(std::string_view text);
// The box of ShowFileMessage alone, drawn and left standing.
void DrawFileMessage(std::string_view text);

// An error box in the same style, on rows 6 to 9, with "Tecle <ESC>" under
// the text; sounds the tone and stays until Esc. For refused files and
// names, a failed write and a graphics screen that cannot start.
void ShowErrorBox(std::string_view text);

// Text helpers of the dialogs (ClearArea is among the screen helpers).
using pc::Blanks;
using pc::WriteAt;

// What a wrong entry of ReadNumberField blanks before it is asked again.
enum class BlankWidth { Wide = 1, Narrow = 2 };  // 12 or 4 columns

// Reads a number typed at the cursor with the text screen's line input
// (only its first 8 characters count) and asks again, at the same place,
// until the text is a number.
void ReadNumberField(BlankWidth blank, rn::Real6& value);

}  // namespace kohsim
