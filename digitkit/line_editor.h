// The one-line editor behind every name and number typed in the digit
// programs, the highlight bar of their main menus and the menus' loop, and
// the drawing of one pattern as a panel of coloured cells.
//
// Usage:
//   pc::GotoXY(2, 1); std::string text = digitkit::ReadLine(12);
//   constexpr std::array<std::string_view, 4> kItems{"Entrar com o Padráo", ...};
//   digitkit::HighlightMenuItem(current, previous, kItems, 9);  // digbp: 9, digcpn: 10
//   digitkit::RunOptionsMenu({kItems, 9, DrawOptionsMenu, [&](int item) { ... }},
//                            p.current, p.previous);
//   digitkit::DrawPatternPanel(2, noisy_pattern);               // panel 1, 2 or 3
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "digitkit/core/patterns.h"

namespace digitkit {

// Reads keys until Enter or Esc (both return what was typed); Backspace
// drops the last character and blanks its cell; any other code (the 0 and
// the scan code of an extended key are two characters) is appended and
// echoed at the cursor in the current attribute while the text is shorter
// than max_len, otherwise ignored. The result holds the codes as typed
// (code page 860 bytes).
std::string ReadLine(int max_len);

// The menu bar: item `previous` drawn plain (window columns 30-50 of screen
// row 2 x previous + row_offset, attribute 31), then item `current`
// highlighted (attribute 78) followed by a clear to the end of that row in
// attribute 68. Items are numbered from 1; items[0] is item 1 (UTF-8). The
// current window stays the one-row window of item `current`, attribute 68.
void HighlightMenuItem(int current, int previous, std::span<const std::string_view> items,
                       int row_offset);

// A program's options menu: its items, where its bar runs, how its box is
// drawn and what each item does.
struct OptionsMenu {
  std::span<const std::string_view> items;  // item 1 first (UTF-8); at least one
  int row_offset = 0;                       // as for HighlightMenuItem
  std::function<void()> draw;               // the box with its items, none highlighted
  std::function<void(int item)> run;        // Enter on an item, numbered from 1
};

// The menu until Esc. The bar starts on item 1, the last item counting as
// the one before. Each round draws the box and the bar (HighlightMenuItem)
// and reads keys until Enter, Esc, Up or Down comes; the codes are taken as
// they come, so the 0 before a cursor key is dropped, the capitals 'H' and
// 'P' (the codes of Up and Down) move the bar too, and every other key does
// nothing. Up on item 1 goes to the last item, Down on the last to item 1,
// each followed by the bar drawn again; Enter runs the current item. On Esc
// the whole screen is cleared in attribute 15. current and previous are the
// caller's, so that it can look at them afterwards.
void RunOptionsMenu(const OptionsMenu& menu, int& current, int& previous);

// Panel 1, 2 or 3: the pattern's cells as two-character blocks at screen
// columns 17 x panel + 2c - 1 and 17 x panel + 2c of screen row r + 8;
// attribute 68 for -1, 119 for any other value. The current window is left
// at the last cell.
void DrawPatternPanel(int panel, const Pattern& p);

}  // namespace digitkit
