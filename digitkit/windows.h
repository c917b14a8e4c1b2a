// Framed text windows: a frame drawer for the current text window, and a
// stack of overlapping windows that remember the cells they cover and the
// window, cursor and attribute current before them, so that closing the
// top window restores the screen exactly.
//
// Usage:
//   struct Program { digitkit::WindowStack windows; ... };   // fresh per run
//   digitkit::OpenWindowAt(p.windows, 22, 12, 36, 3, " Disco Cheio ", 31, 31);
//   pc::Write("  texto");             // inside the cleared inner window
//   digitkit::CloseWindow(p.windows); // screen, window, cursor, attribute back
//
//   pc::Window(27, 12, 53, 14);       // a box drawn straight on the screen
//   digitkit::FrameWindow(" Titulo ", digitkit::SingleFrame, 31, 31);
//   // the current window is now the inner area (columns 28-52, row 13)
//
// Titles are UTF-8 (converted to code page 860); only their first 63
// characters are used, and a title longer than the frame's width - 2 is
// cut. While a window is the top window, its inner area must be the
// current window whenever another window is opened or the top one closed.
// Window coordinates for opening are absolute 1-based screen columns and
// rows; they are used as given (no checks), as the text layer allows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace digitkit {

// Upper-left, top, upper-right, left, right, lower-left, bottom, lower-right
// (code page 860 box characters).
using FrameChars = std::array<uint8_t, 8>;
inline constexpr FrameChars SingleFrame{0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};
inline constexpr FrameChars DoubleFrame{0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};
// Double horizontal with single vertical lines, and the reverse (unused by
// the programs, kept with the other two).
inline constexpr FrameChars DoubleHorizontalFrame{0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE};
inline constexpr FrameChars DoubleVerticalFrame{0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD};

// The text-screen state that a window covers up.
struct WindowState {
  uint16_t wind_min = 0;  // upper-left: column in the low byte, row in the high (0-based)
  uint16_t wind_max = 0;  // lower-right, same form
  uint8_t cursor_x = 1;   // 1-based within the window
  uint8_t cursor_y = 1;
  uint8_t attr = 0;
  bool operator==(const WindowState&) const = default;
};

// One window of the stack.
struct WindowNode {
  std::unique_ptr<WindowNode> next;  // the window below; null for the bottom one
  WindowState state;                 // current just before the window opened
  std::string title;                 // code page 860, at most 63 characters
  uint8_t title_attr = 0;
  uint8_t frame_attr = 0;
  std::vector<uint8_t> cells;        // the cells under the window, frame included
};

// The window stack: the toolkit's state, owned by the program's state and
// made fresh (empty) for every run.
struct WindowStack {
  std::unique_ptr<WindowNode> top;   // null when no window is open
  uint16_t count = 0;                // open windows
};
inline const WindowNode* TopWindow(const WindowStack& s) { return s.top.get(); }
inline uint16_t WindowCount(const WindowStack& s) { return s.count; }

void SaveWindowState(WindowState& state);
// Sets both corners directly (no clearing, no homing), then the cursor,
// then the attribute.
void RestoreWindowState(const WindowState& state);

// Frame on the border cells of the current window, the title on its top
// edge (centred: column (W - length) / 2 + 1), then the current window
// shrinks by one cell on each side. Nothing inside is cleared; the cursor
// does not move.
void FrameWindow(std::string_view title_utf8, const FrameChars& frame, int title_attr,
                 int frame_attr);
// Grows the current window by one cell on each side.
void UnframeWindow();

// Redraws the top window's frame: double with its title attribute when
// active, single with the title in the frame attribute when not. Nothing
// when the stack is empty.
void ActivateTopWindow(WindowStack& stack, bool active);
// Pushes a window whose frame occupies (x1, y1)-(x2, y2); the inside is not
// cleared. The window below becomes inactive (single frame).
void OpenWindow(WindowStack& stack, int x1, int y1, int x2, int y2, std::string_view title_utf8,
                int title_attr, int frame_attr);
// Frame on columns x to x + width - 1, rows y to y + height - 1; then the
// attribute is frame_attr and the inner window is cleared, cursor at (1, 1).
void OpenWindowAt(WindowStack& stack, int x, int y, int width, int height,
                  std::string_view title_utf8, int title_attr, int frame_attr);
// Closes the top window, restoring the cells, window, cursor and attribute
// from before it; the window below becomes active (double frame). Nothing
// when the stack is empty.
void CloseWindow(WindowStack& stack);

}  // namespace digitkit
