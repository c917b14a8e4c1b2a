// Small operations on the PC screen that kohsim and VELT (which links this
// library) are built from: the cursor switch, a short tone, frames of box
// characters, a one-line text field, the listing of the data files that
// match a mask, and the adapter choice of the graphics screens.
//
// Positions are 1-based columns and rows relative to the current text
// window; output goes through the ordinary text output at the cursor, in
// the current text attribute, so writes wrap and scroll as any text does.
#pragma once

#include <string>
#include <string_view>

namespace kohsim {

// Shows the text cursor (scan lines 6 to 7) or hides it (start and end 32).
void SetCursorVisible(bool visible);

// 1000 Hz on the speaker for 160 ms.
void Beep();

// Frame styles: 1 single lines, 2 double lines, 3 double horizontal and
// single vertical lines. Draws the frame with its corners at (x1, y1) and
// (x2, y2) in ink `colour` (keeping the paper; above 15 blinks), leaves the
// interior alone and the cursor at (x1 + 1, y1 + 1). A style outside 1 to 3
// draws with the single-line characters.
void DrawFrame(int style, int colour, int x1, int y1, int x2, int y2);

// Reads one line of at most max_len characters (codes 32 to 126) typed at
// (column, row), echoing it there; Backspace erases the last character,
// Enter ends the line, every other key is ignored. A '.' typed into an
// empty field becomes "0.". An empty line gives "0" with typed false.
// The cursor is shown while the field has room and hidden at the end.
void EditTextField(std::string& text, bool& typed, int max_len, int row, int column);

// Writes the name of every plain file of the current folder that matches
// mask, one per line, from the cursor on; nothing when none matches.
void ListDataFiles(std::string_view mask);

// The adapter choice of the two programs' graphics screens: detects the
// adapter (DetectGraph); for an EGA or better the EGA driver in its
// 640 x 200 sixteen-colour mode with plot scale (width) 380, for CGA-class
// hardware or none detected the CGA driver in its 640 x 200 two-colour mode
// with scale 410.
struct PlotAdapter {
  int driver;
  int mode;
  int plot_scale;
  bool ega;  // the EGA driver (else the CGA one)
};
PlotAdapter ChoosePlotAdapter();

}  // namespace kohsim
