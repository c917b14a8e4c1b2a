// Drawing the PC's display into a picture of 0xRRGGBB pixels, as a VGA
// card shows it. Both backends draw through this one renderer: the window
// shows the picture scaled into its 4:3 screen, the headless backend saves
// it as screenshots.
//
// Text mode is 720 x 400: 80 x 25 cells of 9 x 16 pixels, glyphs from the
// 8 x 16 font. As on a VGA card the ninth column is paper, except for the
// line-drawing characters C0h-DFh, which repeat their eighth column so that
// horizontal lines join. Attribute bit 7 blinks the character: in the off
// phase it is drawn in its paper colour (paper colours 0-7 only).
//
// The cursor is drawn in the ink colour of its cell, across the whole cell
// width, on the scan lines given by the cursor shape (see CursorShapeLines).
//
// Graphics modes: the frame through its palette, with 320-pixel rows and
// 200-line modes doubled as the VGA scans them (320 x 200 and 640 x 200
// give 640 x 400); 640 x 350 and 640 x 480 as they are. Graphics without a
// frame give a black 640 x 480 picture; pixels missing from a frame that is
// shorter than its size are black.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/geometry.h"
#include "pc/machine.h"

namespace pc {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = kTextCols * kCellWidth;     // 720
constexpr int kTextHeight = kTextRows * kCellHeight;   // 400

// Which phase of the blinking a picture shows.
struct BlinkPhases {
  bool characters_on;  // blinking characters visible
  bool cursor_on;      // the cursor visible
};
// Screenshots: blinking characters in their visible phase, no cursor.
inline constexpr BlinkPhases kScreenshotPhases{true, false};

// The blinking as a VGA card times it, by counting the frames of its 70 Hz
// text refresh: the cursor is on for 8 frames and off for 8 (a period of
// about 229 ms), blinking characters are visible for 16 frames and hidden
// for 16 (about 457 ms); both start visible at time 0.
constexpr int64_t kBlinkRefreshHz = 70;
constexpr int64_t kCursorBlinkFrames = 8;
constexpr int64_t kCharacterBlinkFrames = 16;
// The phases at time t after the display started (t >= 0).
BlinkPhases BlinkPhasesAt(std::chrono::nanoseconds t);
// The time from t to the next change of the cursor's phase (when the
// cursor blinks) or of the characters' phase (when it does not): at least
// 1 ns.
std::chrono::nanoseconds TimeToNextBlinkChange(std::chrono::nanoseconds t, bool cursor_blinks);

// The cell lines (0-15) that the cursor covers.
struct CursorLines {
  int first;
  int last;
  friend bool operator==(const CursorLines&, const CursorLines&) = default;
};

// The lines of a cursor shape, nullopt when the shape hides the cursor.
// The shape is in the BIOS's 8-line units (the classic 6-7 underline, 0-7
// block); on the 16-line cell line v spans cell lines 2v and 2v+1, so the
// cursor covers lines 2*start+1 to 2*end: the 6-7 underline becomes lines
// 13-14 (the VGA's own default cursor), 0-7 a block over lines 1-14. A
// start that comes out below the end is raised to it, so every shape with
// start <= end shows at least one line. Values above 7 are taken as lines
// of the 16-line cell as they stand. Start with bit 5 set (32 and above)
// hides the cursor, and so does an end above the start.
std::optional<CursorLines> CursorShapeLines(uint8_t start, uint8_t end);

// Whether the text screen shows its cursor, and on which lines: the
// cursor's cell lies on the screen and its shape does not hide it.
std::optional<CursorLines> VisibleCursor(const TextScreen& text);

// A picture of the display.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
  Size size() const { return Size{width, height}; }
};

// The size of the picture of the machine's display as it stands.
Size PictureSize(const Machine& m);

// Draws the display into out (resized to PictureSize).
void RenderScreen(const Machine& m, BlinkPhases phases, ScreenImage& out);
ScreenImage RenderScreen(const Machine& m, BlinkPhases phases = kScreenshotPhases);

}  // namespace pc
