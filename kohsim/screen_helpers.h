// Small operations on the PC screen that kohsim and VELT (which links this
// library) are built from: the cursor switch, a short tone, frames of box
// characters, a one-line text field, the listing of the data files that
// match a mask, the removal of a box, the file-name dialog with the
// existence test of the file commands, and the adapter choice of the
// graphics screens.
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

// Removes a box: clears the rectangle with paper 0 and sets the whole
// screen as window and paper 1 again; the ink stays.
void ClearArea(int x1, int y1, int x2, int y2);

// The file-name dialog of the file commands, in the current colours (the
// whole screen as window): 33 blanks at (23, 6) and (23, 8), the prompt (33
// characters) at (23, 7), a frame of style 3 in ink 7 from (23, 6) to
// (56, 8); the name is typed at (field_column, 7), at most 8 characters.
// "?" lists the files that match mask in the window (25, 10) to (50, 20)
// over what it held, blanks 8 columns from (48, 7) and asks again; the list
// stays while the name is typed. Then columns 22 to 57, rows 6 to 20 are
// cleared (ClearArea). Returns the typed text, empty when nothing was
// typed.
std::string AskFileName(std::string_view prompt, int field_column, std::string_view mask);

// A name of the file commands (the typed text with its extension) as the
// host knows it: the path that opens or writes it in the current folder,
// under the spelling the folder holds (DOS names know no case:
// pc::HostFileName), and the existence test: the name as typed (in the
// current folder), then in each folder of PATH; folders and volume labels
// do not count. A file found only along PATH is found, but is not the one
// that the path opens.
struct NamedFile {
  std::string path;
  bool found = false;
};
NamedFile LookUpFile(std::string_view name);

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
