// Direct writes into the text screen's memory, positioned relative to the
// current text window and clipped to it, and the copy of a window's cells
// to and from a buffer. The window stack draws its frames and saves what
// lies under its windows with them.
//
// Usage:
//   digitkit::ScreenWriteText(2, 1, pc::ToCp860(" Titulo "), 31);  // cp860 bytes
//   digitkit::ScreenWriteChars(1, 3, 10, 0xC4, 31);
//   std::vector<uint8_t> cells(digitkit::WindowBufferSize());
//   digitkit::ScreenSaveWindow(cells);  ...  digitkit::ScreenRestoreWindow(cells);
//
// X and Y are 1-based columns and rows of the current window; only their
// low 8 bits count, and so for Count, the character and the attribute. A
// run starting left of column 1 (X = 0), right of the window or below it
// writes nothing; a run longer than the room left in the window's row is
// cut there and never wraps. The screen segment is B000h when the BIOS mode
// byte is 7, B800h otherwise; the row width is the BIOS columns value. With
// the snow-check flag on, each word waits for the display's retrace (status
// port 3DAh bit 0). None of these moves the cursor or changes the window or
// the text attribute.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace digitkit {

// Segment of the text screen in use: B000h in mode 7, else B800h.
uint16_t ScreenSegment();

void ScreenWriteText(int x, int y, std::string_view text_cp860, int attr);
void ScreenWriteChars(int x, int y, int count, int ch, int attr);
// Every cell of the current window.
void ScreenFillWindow(int ch, int attr);

// 2 x width x height of the current window, as a 16-bit number.
uint16_t WindowBufferSize();
// The window's cells row by row (character, then attribute), no gaps. A
// buffer shorter than WindowBufferSize() takes (or gives) only as many
// cells as it holds.
void ScreenSaveWindow(std::span<uint8_t> buffer);
void ScreenRestoreWindow(std::span<const uint8_t> buffer);

}  // namespace digitkit
