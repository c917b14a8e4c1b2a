// The text screens of VELT and the small pieces its dialogs share: the
// main screen with its menu bar, the title window with the layer question,
// the question box of the main menu, the message boxes, the number field of
// the text dialogs and the one-line field of the graphics screen.
//
// Positions are 1-based columns and rows of the current text window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/real6.h"
#include "kohsim/screen_helpers.h"
#include "pc/crt.h"

namespace velt {

using rn::Real6;

// Text helpers.
using pc::Blanks;
using pc::WriteAt;
void Ink(int ink);
void Paper(int paper);
// Removes a box: the rectangle is cleared on paper 0, then the whole screen
// is the text window again with paper 1; the ink stays.
using kohsim::ClearArea;
// A letter key in either case.
bool IsKey(uint8_t k, char upper);

// Clears the screen and paints the frame, the header and the menu bar
// (Classes, Param.Iniciais, Simulação, Visual, Fim). Leaves the cursor
// hidden, the whole screen as window, paper 1 and ink 7.
void DrawMainMenu();

// The title window over the main screen; waits for '1' or '2' (every other
// key is ignored and nothing is echoed) and returns true for two layers.
bool ShowTitle();

// The question box of the main menu: the 33-character text on row 7 from
// column 23, framed; reads one key (no echo), removes the box and returns
// the key. Written in the current ink on paper 1.
uint8_t AskInQuestionBox(std::string_view text33);

// The message box of the file dialogs (yellow on red, double frame, rows 6
// to 8): drawn and left standing; RemoveMessageBox takes it away (the ink
// stays 14).
void DrawMessageBox(std::string_view text33);
void RemoveMessageBox();
// The box for 1000 ms, then removed.
void ShowMessage(std::string_view text33);
// The box with the text and "Tecle <ESC>" under it, until Esc: for refused
// files and names, failed writes and a graphics screen that cannot start.
// Leaves the whole screen as window, paper 1 and ink 7.
void ShowErrorBox(std::string_view text);

// Fixed point with four decimals: 0.1 -> "0.1000".
std::string Fixed4(Real6 v);

// The number field of the cluster and parameters dialogs at (x, y): shows
// the value with four decimals, waits for a key (left unread: it is the
// first key of the edit), blanks `blanks` columns and reads at most six
// characters with EditTextField until the text is a number; an empty entry
// keeps the value. Shows the value again.
void ValueField(int x, int y, int blanks, Real6& value);

// One line typed on the graphics screen at pixel (x, y), echoed in colour
// in the 8 x 8 font: printable codes while fewer than max_len are held
// ('.' first becomes "0."), Backspace redraws the last character in colour
// 0, Enter ends. An empty line gives "0" with typed false.
void EditGraphField(std::string& text, bool& typed, int max_len, int y, int x, int colour);

}  // namespace velt
