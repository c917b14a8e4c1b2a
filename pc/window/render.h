// Drawing the PC's display into RGB pixels (0xAARRGGBB, opaque), as a VGA
// card shows it; used by the window backend for its frames.
//
// Text mode is 720 x 400: 80 x 25 cells of 9 x 16 pixels, glyphs from the
// 8 x 16 font. As on a VGA card the ninth column is paper, except for the
// line-drawing characters 0xC0-0xDF, which repeat their eighth column so
// that horizontal lines join. Attribute bit 7 blinks the character: in the
// off phase it is drawn in its paper colour (paper colours 0-7 only).
//
// The cursor is drawn in the ink colour of its cell, across the whole cell
// width, on the scan lines given by the cursor shape. The shape is in the
// BIOS's 8-line units (the classic 6-7 underline, 0-7 block); on the
// 16-line cell line v spans cell lines 2v and 2v+1, so the cursor covers
// lines 2*start+1 to 2*end: the 6-7 underline becomes lines 13-14 (the
// VGA's own default cursor), 0-7 a block over lines 1-14. A start that
// comes out below the end is raised to it, so every shape with
// start <= end shows at least one line. Values above 7 are taken as lines
// of the 16-line cell as they stand. Start with bit 5 set (32 and above)
// hides the cursor, and so does an end above the start.
#pragma once

#include <cstdint>

#include "pc/machine.h"

namespace pc::window {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = kTextCols * kCellWidth;     // 720
constexpr int kTextHeight = kTextRows * kCellHeight;   // 400

// The cell lines the cursor covers (first, last); false when the shape
// hides it.
bool CursorLines(uint8_t start, uint8_t end, int& first, int& last);

// Draws the text screen into out (kTextWidth * kTextHeight pixels).
// blink_on: the blinking characters' visible phase; cursor_on: the
// cursor's visible phase.
void RenderText(const TextScreen& text, bool blink_on, bool cursor_on, uint32_t* out);

// Draws the graphics frame into out (frame.width * frame.height pixels)
// with its palette.
void RenderFrame(const FrameBuffer& frame, uint32_t* out);

}  // namespace pc::window
