/*
 * Keeps no state of its own between calls; what carries over is the console's window, cursor and
 * attribute. RunOptionsMenu moves the caller's two item numbers and has HighlightMenuItem repaint
 * from them. Bars and pattern cells are painted by clearing a one-row window, so window and
 * attribute must be set before ClrScr.
 */
#include "digitkit/line_editor.h"

#include "pc/crt.h"

namespace digitkit {

std::string ReadLine(int max_len) {
  // Only the low byte counts: 80 stays 80, but 256 becomes 0 and no character is accepted.
  const size_t limit = static_cast<size_t>(max_len & 0xFF);
  int x = pc::WhereX();
  const int y = pc::WhereY();
  std::string text;
  for (;;) {
    uint8_t c = pc::ReadKey();
    if (c == pc::key::Enter || c == pc::key::Esc) break;
    if (c == pc::key::Backspace) {
      if (!text.empty()) {
        text.pop_back();
        --x;
        pc::GotoXY(x, y);
        pc::WriteChar(' ');
        pc::GotoXY(x, y);
      }
    } else if (text.size() < limit) {
      text.push_back(static_cast<char>(c));
      pc::GotoXY(x, y);
      pc::WriteChar(c);
      ++x;
    }
  }
  return text;
}

void HighlightMenuItem(int current, int previous, std::span<const std::string_view> items,
                       int row_offset) {
  auto item = [&](int i) -> std::string_view {
    // A number outside 1 to items.size() gives empty text, so its row is cleared but no item is
    // read.
    return i >= 1 && static_cast<size_t>(i) <= items.size() ? items[i - 1] : std::string_view{};
  };
  // With offset 9, item 1 lies on row 11 and item 2 on row 13. The previous item goes first, so
  // that when both numbers are equal the row ends highlighted.
  int row = 2 * previous + row_offset;
  pc::Window(30, row, 50, row);
  pc::TextAttr() = 31;
  pc::ClrScr();
  pc::Write(item(previous));
  row = 2 * current + row_offset;
  pc::Window(30, row, 50, row);
  pc::TextAttr() = 78;
  pc::ClrScr();
  pc::Write(item(current));
  pc::TextAttr() = 68;
  pc::ClrEol();
}

void RunOptionsMenu(const OptionsMenu& menu, int& current, int& previous) {
  const int last = static_cast<int>(menu.items.size());
  auto highlight = [&] { HighlightMenuItem(current, previous, menu.items, menu.row_offset); };
  current = 1;
  previous = last;
  for (;;) {
    menu.draw();
    highlight();
    uint8_t k = 0;
    do {
      k = pc::ReadKey();
    } while (k != pc::key::Enter && k != pc::key::Esc && k != pc::key::Up && k != pc::key::Down);
    if (k == pc::key::Esc) break;
    if (k == pc::key::Up) {
      previous = current;
      current = current == 1 ? last : current - 1;
      highlight();
    } else if (k == pc::key::Down) {
      previous = current;
      current = current == last ? 1 : current + 1;
      highlight();
    } else {
      // current survives the run, so the next round redraws the box with the bar on the same item.
      menu.run(current);
    }
  }
  pc::TextAttr() = 15;
  pc::Window(1, 1, 80, 25);
  pc::ClrScr();
}

void DrawPatternPanel(int panel, const Pattern& p) {
  for (int r = 1; r <= kPatternRows; ++r) {
    for (int c = 1; c <= kPatternColumns; ++c) {
      pc::TextAttr() = p.At(r, c) == kDark ? 68 : 119;
      // Panel 2, column 1, row 1 gives screen columns 35 and 36 on row 9.
      pc::Window(17 * panel + 2 * c - 1, r + 8, 17 * panel + 2 * c, r + 8);
      pc::ClrScr();
    }
  }
}

}  // namespace digitkit
