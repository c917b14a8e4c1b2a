// The line editor, the menu highlight and the pattern panel.
#include "digitkit/line_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "harness.h"
#include "pc/cp860.h"
#include "pc/crt.h"

namespace digitkit {
namespace {

using testing::RunWith;

// The machine lives inside RunReadLine, so whatever the checks need is copied here before it goes.
struct LineRun {
  std::string text;
  std::string shown;  // screen row 5, columns 10-19
  int attr_at_start = 0;
  int cx = 0, cy = 0;
};

LineRun RunReadLine(int max_len, const pc::KeyScript& keys) {
  pc::HeadlessMachine hm;
  LineRun out;
  RunWith(hm, keys, [&] {
    // The screen is cleared in 7 and the attribute then set to 0x1F, so a cell written by the echo
    // differs from one that was merely cleared.
    pc::TextAttr() = 7;
    pc::ClrScr();
    pc::TextAttr() = 0x1F;
    pc::GotoXY(10, 5);
    out.text = ReadLine(max_len);
    // The cursor is read before anything else can move it. No window is set, so these are screen
    // coordinates.
    out.cx = pc::WhereX();
    out.cy = pc::WhereY();
  });
  out.shown = hm.Text(10, 5, 10);
  out.attr_at_start = hm.Attr(10, 5);
  return out;
}

TEST(ReadLineTest, Cases) {
  // An extended key arrives as two characters, 0 and then its scan code: Up is 0 and 72, the
  // letter H. With MaxLen 2 and one letter typed, the 0 fills the line and the 80 is dropped.
  // Texts holding a 0 are built with their length, as a plain literal would end at the 0.
  struct Case {
    const char* what;
    int max_len;
    pc::KeyScript keys;
    std::string text;
    std::string shown;
  } cases[] = {
      {"MaxLen 2 ignores a third digit", 2, pc::KeyScript().Text("123").Enter(), "12",
       "12        "},
      {"Backspace removes the 2 and blanks its cell", 2,
       pc::KeyScript().Text("123").Key(8).Enter(), "1", "1         "},
      {"Esc keeps what was typed", 10, pc::KeyScript().Text("ab").Esc(), "ab", "ab        "},
      {"Enter on an empty line", 10, pc::KeyScript().Enter(), "", "          "},
      {"Backspace on an empty line does nothing", 5,
       pc::KeyScript().Key(8).Key(8).Text("x").Enter(), "x", "x         "},
      {"an arrow adds 0 and its scan code", 10, pc::KeyScript().Text("a").Ext(72).Enter(),
       std::string("a\0H", 3), std::string("a\0H       ", 10)},
      {"an arrow with room for one only adds the 0", 2, pc::KeyScript().Text("a").Ext(80).Enter(),
       std::string("a\0", 2), std::string("a\0        ", 10)},
      {"typing after Backspace reuses the cell", 4,
       pc::KeyScript().Text("abc").Key(8).Key(8).Text("XY").Enter(), "aXY", "aXY       "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineRun r = RunReadLine(c.max_len, c.keys);
    // The returned text is compared as it is, zeros included; blanks replace them in the copies of
    // the screen text below.
    EXPECT_EQ(r.text, c.text);
    std::string shown = r.shown;
    for (char& ch : shown) {
      if (ch == '\0') ch = ' ';
    }
    std::string want = c.shown;
    EXPECT_EQ(r.shown.size(), 10u);
    // Character 0 shows as a blank cell; compare the visible text.
    for (char& ch : want) {
      if (ch == '\0') ch = ' ';
    }
    EXPECT_EQ(shown, want);
  }
}

TEST(ReadLineTest, EchoIsInTheCurrentAttributeAndCursorEndsAfterTheText) {
  LineRun r = RunReadLine(10, pc::KeyScript().Text("abc").Enter());
  EXPECT_EQ(r.attr_at_start, 0x1F);
  // The text starts at column 10, so three letters leave the cursor on 13. After Backspace it
  // stands on 12, where the c was.
  EXPECT_EQ(r.cx, 13);
  EXPECT_EQ(r.cy, 5);
  LineRun b = RunReadLine(10, pc::KeyScript().Text("abc").Key(8).Enter());
  EXPECT_EQ(b.cx, 12) << "Backspace leaves the cursor on the blanked cell";
}

constexpr std::array<std::string_view, 4> kItems{"Entrar com o Padráo", "Treinar a Rede",
                                                 "Operaçáo", "Danificar Rede"};

TEST(HighlightMenuItemTest, RowsAndAttributes) {
  // An item's row is offset + 2 * item: item 2 with offset 9 is on row 13, item 3 with offset 10
  // on row 16.
  struct Case {
    int current, previous, offset;
    int plain_row, bar_row;
  } cases[] = {
      {2, 1, 9, 11, 13},   // digbp: items on rows 11, 13, 15, 17
      {4, 1, 9, 11, 17},   // wrapping up from item 1
      {1, 3, 10, 16, 12},  // digcpn: one row lower
      {3, 3, 9, 15, 15},   // the same item: left highlighted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " " << c.previous << " " << c.offset);
    pc::HeadlessMachine hm;
    uint16_t wmin = 0, wmax = 0;
    int attr = 0;
    // An empty script also shows that no key is read, for a read would throw ScriptExhausted.
    RunWith(hm, {}, [&] {
      pc::TextAttr() = 7;
      pc::ClrScr();
      HighlightMenuItem(c.current, c.previous, kItems, c.offset);
      wmin = pc::WindMin();
      wmax = pc::WindMax();
      attr = pc::TextAttr();
    });
    const std::string bar_text(kItems[c.current - 1]);
    // Text counts cells but returns UTF-8, so the start of the row is cut to the byte length of
    // the item.
    EXPECT_EQ(hm.Text(30, c.bar_row, 21).substr(0, bar_text.size()), bar_text);
    for (int x = 30; x <= 50; ++x) {
      // The bar is as long as the item in code page characters, not in UTF-8 bytes. Item 3 has 10
      // bytes but 8 characters, so 78 covers columns 30 to 37 and 68 the rest up to 50.
      int want = x < 30 + static_cast<int>(pc::ToCp860(bar_text).size()) ? 78 : 68;
      EXPECT_EQ(hm.Attr(x, c.bar_row), want) << x;
    }
    // When both numbers name the same item, the row carries the bar and has no plain look to
    // check.
    if (c.plain_row != c.bar_row) {
      const std::string plain(kItems[c.previous - 1]);
      EXPECT_EQ(hm.Text(30, c.plain_row, 21).substr(0, plain.size()), plain);
      for (int x = 30; x <= 50; ++x) EXPECT_EQ(hm.Attr(x, c.plain_row), 31) << x;
    }
    EXPECT_EQ(hm.Attr(29, c.bar_row), 7);
    EXPECT_EQ(hm.Attr(51, c.bar_row), 7);
    // The window is left on the bar's row. The limits count from zero, row in the high byte: row
    // 13 and column 30 give (12 << 8) | 29 = 3101.
    EXPECT_EQ(wmin, ((c.bar_row - 1) << 8) | 29);
    EXPECT_EQ(wmax, ((c.bar_row - 1) << 8) | 49);
    EXPECT_EQ(attr, 68);
  }
}

TEST(DrawPatternPanelTest, CellsAreTwoWideRedDarkGreyLit) {
  Pattern p = Pattern::AllDark();
  p.At(1, 1) = kLit;
  p.At(9, 6) = 5;  // any value but -1 shows lit
  p.At(4, 3) = 0;
  for (int panel = 1; panel <= 3; ++panel) {
    SCOPED_TRACE(panel);
    pc::HeadlessMachine hm;
    uint16_t wmin = 0;
    RunWith(hm, {}, [&] {
      pc::TextAttr() = 7;
      pc::ClrScr();
      DrawPatternPanel(panel, p);
      wmin = pc::WindMin();
    });
    // Panel 1 starts at column 18, and its sixth cell covers 28 and 29, so left + 12 = 30 is the
    // first column outside. The rows run from 9 to 17.
    const int left = 17 * panel + 1;  // screen column of column 1
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 6; ++c) {
        int want = p.At(r, c) == kDark ? 68 : 119;
        EXPECT_EQ(hm.Attr(left + 2 * c - 2, r + 8), want) << r << "," << c;
        EXPECT_EQ(hm.Attr(left + 2 * c - 1, r + 8), want) << r << "," << c;
      }
    }
    EXPECT_EQ(hm.Attr(left - 1, 9), 7);
    EXPECT_EQ(hm.Attr(left + 12, 17), 7);
    EXPECT_EQ(hm.Attr(left, 8), 7);
    EXPECT_EQ(hm.Attr(left, 18), 7);
    // For panel 1 the low byte is 27, which is column 28 counted from zero: the left half of cell
    // (9,6).
    EXPECT_EQ(wmin, (16 << 8) | (17 * panel + 10)) << "left at the last cell";
  }
}

}  // namespace
}  // namespace digitkit
