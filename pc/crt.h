// The PC text screen and keyboard, as the DOS programs use them.
//
// Positions are 1-based columns and rows relative to the current text
// window. Colours are text attributes: paper * 16 + ink, +128 for blink.
// Every screen cell holds a code page 860 byte; strings given as UTF-8 are
// converted at this boundary (see cp860.h), byte strings are written as
// they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// ---- text mode -------------------------------------------------------------
// The text modes by their BIOS numbers. The screen has 80 x 25 cells only:
// the 40-column modes are taken as their 80-column twins.
constexpr uint16_t BW40 = 0, CO40 = 1, BW80 = 2, CO80 = 3, Mono = 7;
// Switches the display to a text mode as the video BIOS does (also out of
// graphics): the shown memory is blanked in attribute 7, the cursor homed
// with its default shape, and the text layer starts afresh: the window is
// the whole screen and the attribute 7 (LightGray on Black).
void TextMode(uint16_t mode);

// ---- text attribute and window ------------------------------------------
uint8_t& TextAttr();           // the current attribute
void TextColor(uint8_t ink);   // ink 0-15; above 15: ink mod 16 with blink
void TextBackground(uint8_t paper);  // paper 0-7 (bits above are dropped)

// The current window as the two corner words: zero-based screen column in
// the low byte, zero-based screen row in the high byte.
uint16_t& WindMin();
uint16_t& WindMax();
// Sets the window (1-based screen columns and rows) and homes the cursor;
// ignored when the corners are off the screen or out of order.
void Window(int x1, int y1, int x2, int y2);

void ClrScr();  // clears the window in the current attribute, homes the cursor
void ClrEol();  // clears from the cursor to the window's right edge
void GotoXY(int x, int y);  // ignored when outside the window
int WhereX();
int WhereY();

// ---- output at the cursor -------------------------------------------------
// Characters are written at the cursor in the current attribute; a write
// into the last column wraps to the next row, a write below the window's
// last row scrolls the window up; the new bottom row is blank in the
// current attribute. Control characters act as on DOS: 7 beeps (a short
// tone, no cell), 8 moves one column left within the window (no erase),
// 10 moves one row down (scrolling at the bottom), 13 moves to the
// window's first column.
void Write(std::string_view utf8);
void WriteLn(std::string_view utf8 = {});
void WriteChar(uint8_t cp860);
void WriteBytes(std::string_view cp860);
void WriteInt(int64_t v, int width = 0);
// Write(v), Write(v:width), Write(v:width:decimals); decimals < 0: not given.
void WriteReal(double v, int width = 17, int decimals = -1);

// The two that every screen of the programs uses: text at a position of
// the window (GotoXY, then Write), and a run of n blanks (none for n <= 0).
void WriteAt(int x, int y, std::string_view utf8);
std::string Blanks(int n);

// ---- input -------------------------------------------------------------
// Line input with echo at the cursor: printable characters (32 and above,
// code page 860 letters included) are echoed and collected (at most 127;
// further ones are ignored), Backspace erases the last one and its cell,
// Esc the whole line, Enter ends it and moves the cursor to the start of
// the next row (scrolling at the window's bottom). Extended keys (0 and a
// scan code) and other control keys are ignored. The result is in code
// page 860.
std::string ReadLn();

bool KeyPressed();  // a key (or the second code of an extended key) waits
// The next code: a character, or 0 followed (at the next call) by the scan
// code of an extended key. Waits when nothing is there.
uint8_t ReadKey();
// Waits until a key is waiting and leaves it unread.
void AwaitKey();

// ---- cursor shape (video BIOS) ---------------------------------------------
// Start and end scan lines; a start of 32 (bit 5 set) hides the cursor.
void SetCursorShape(uint8_t start, uint8_t end);
uint8_t CursorStart();
uint8_t CursorEnd();

// ---- screen memory and BIOS data (direct access) ---------------------------
// The BIOS video mode byte (0040:0049) and the cells per row (0040:004A).
uint8_t& BiosVideoMode();
uint16_t& BiosColumns();
// The text layer's snow-check flag.
bool& CheckSnow();
// The text screen's memory: segment 0xB800 (colour) or 0xB000 (mono), each
// 0x8000 bytes. The screen shows B000h when the BIOS mode byte is 7,
// otherwise B800h. Cells are words: character in the low byte, attribute
// in the high byte. Returns nullptr for any other segment.
uint8_t* SegmentMemory(uint16_t segment);
// Reads of the colour adapter's status port 3DAh (bit 0: retrace).
uint8_t ReadStatusPort();
// Charges emulated time for n cell words moved by direct screen writes.
void ChargeCellWrites(int n);

// ---- keys, for readability -------------------------------------------------
namespace key {
constexpr uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
// Scan codes of extended keys (after a 0).
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
                  F8 = 66, F9 = 67, F10 = 68, Home = 71, Up = 72, PgUp = 73,
                  Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
                  Ins = 82, Del = 83;
}  // namespace key

}  // namespace pc
