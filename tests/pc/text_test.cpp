// The text screen: window, wrap and scroll, control characters, clearing,
// attributes, line input, cursor shape and direct screen memory.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "pc/costs.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/headless.h"

namespace {

using pc::HeadlessMachine;
using pc::KeyScript;

// A row of the screen, trailing blanks removed.
std::string Trimmed(const HeadlessMachine& hm, int row) {
  std::string s = hm.Row(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(TextScreen, StartsBlankWithTheWholeScreenAsWindow) {
  HeadlessMachine hm;
  hm.Run([&] {
    EXPECT_EQ(pc::WindMin(), 0);
    EXPECT_EQ(pc::WindMax(), 24 << 8 | 79);
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 1);
  });
  EXPECT_EQ(hm.Char(80, 25), ' ');
  EXPECT_EQ(hm.Attr(80, 25), 7);
}

TEST(TextScreen, WindowSetsCornersHomesCursorAndRejectsBadCorners) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::GotoXY(30, 20);
    pc::Window(10, 5, 14, 7);
    EXPECT_EQ(pc::WindMin(), (4 << 8) | 9);
    EXPECT_EQ(pc::WindMax(), (6 << 8) | 13);
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 1);
    pc::GotoXY(3, 2);
    // Each of these is ignored: off the screen or corners out of order.
    for (auto [x1, y1, x2, y2] : {std::array{0, 1, 10, 10}, std::array{1, 1, 81, 10},
                                  std::array{1, 1, 10, 26}, std::array{5, 1, 4, 10},
                                  std::array{1, 6, 10, 5}}) {
      pc::Window(x1, y1, x2, y2);
      EXPECT_EQ(pc::WindMin(), (4 << 8) | 9);
      EXPECT_EQ(pc::WindMax(), (6 << 8) | 13);
    }
    EXPECT_EQ(pc::WhereX(), 3);
    EXPECT_EQ(pc::WhereY(), 2);
    // GotoXY outside the window is ignored too.
    pc::GotoXY(6, 1);
    pc::GotoXY(1, 4);
    pc::GotoXY(0, 1);
    pc::GotoXY(INT_MAX, 1);  // far off: ignored, without overflow
    pc::GotoXY(1, INT_MAX);
    EXPECT_EQ(pc::WhereX(), 3);
    EXPECT_EQ(pc::WhereY(), 2);
  });
}

TEST(TextScreen, WriteWrapsAtTheWindowEdgeAndScrollsTheWindowOnly) {
  HeadlessMachine hm;
  hm.Run([&] {
    // A marker around the window that must survive the scrolling.
    pc::GotoXY(9, 4);
    pc::Write("#######");
    pc::GotoXY(9, 8);
    pc::Write("#######");
    pc::Window(10, 5, 14, 7);  // 5 columns, 3 rows
    pc::TextAttr() = 0x1E;
    pc::Write("ABCDE");  // fills row 1: the write into the last column wraps
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 2);
    pc::Write("FGHIJKLMN");
    EXPECT_EQ(pc::WhereX(), 5);
    EXPECT_EQ(pc::WhereY(), 3);
    pc::TextAttr() = 0x47;
    pc::Write("O");  // bottom-right cell: the window scrolls at once
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 3);
  });
  EXPECT_EQ(hm.Text(9, 4, 7), "#######");
  EXPECT_EQ(hm.Text(9, 8, 7), "#######");
  EXPECT_EQ(hm.Text(9, 5, 7), " FGHIJ ");
  EXPECT_EQ(hm.Text(9, 6, 7), " KLMNO ");
  EXPECT_EQ(hm.Text(9, 7, 7), "       ");
  EXPECT_EQ(hm.Attr(10, 5), 0x1E);
  EXPECT_EQ(hm.Attr(14, 6), 0x47);
  // The new row is blank in the attribute current at the scroll.
  EXPECT_EQ(hm.Attr(10, 7), 0x47);
  EXPECT_EQ(hm.Attr(9, 7), 7);
  EXPECT_EQ(hm.Attr(15, 7), 7);
}

TEST(TextScreen, ControlCharacters) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::Window(11, 3, 30, 6);
    pc::Write("abc\rX");  // CR: back to the window's first column
    EXPECT_EQ(pc::WhereX(), 2);
    pc::Write("\nY");  // LF: next row, same column
    EXPECT_EQ(pc::WhereX(), 3);
    EXPECT_EQ(pc::WhereY(), 2);
    pc::Write("\b\bZ");  // BS moves back without erasing
    pc::Write("\r\b");   // and stops at the window's edge
    EXPECT_EQ(pc::WhereX(), 1);
    pc::WriteLn("end");
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 3);
    pc::Write("\n\n\n");  // line feeds at the bottom scroll
    EXPECT_EQ(pc::WhereY(), 4);
  });
  // After two scrolls the window's rows 1-2 are gone and the rest is blank.
  for (int row = 3; row <= 6; ++row) EXPECT_EQ(hm.Text(11, row, 4), "    ") << row;
  HeadlessMachine hm2;
  hm2.Run([&] {
    pc::Window(11, 3, 30, 6);
    pc::Write("abc\rX\nY\b\bZ\r\bend");
  });
  EXPECT_EQ(hm2.Text(11, 3, 4), "Xbc ");
  EXPECT_EQ(hm2.Text(11, 4, 4), "end ");
}

TEST(TextScreen, BellSoundsAndTakesTime) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::Write("a\ab");
    EXPECT_EQ(pc::WhereX(), 3);  // the bell takes no cell
  });
  ASSERT_EQ(hm.Tones().size(), 1u);
  EXPECT_EQ(hm.Tones()[0], pc::cost::kBellHz);
  EXPECT_GE(hm.EmulatedMs(), pc::InMs(pc::cost::kBellBeep));
  EXPECT_EQ(hm.machine().speaker.hz, 0u);
}

TEST(TextScreen, ColourSettings) {
  HeadlessMachine hm;
  hm.Run([&] {
    struct Case {
      uint8_t before, ink, after;
    };
    for (const Case& c : {Case{0x17, 14, 0x1E}, Case{0x9E, 3, 0x13}, Case{0x10, 20, 0x94},
                          Case{0x70, 31, 0xFF}, Case{0x07, 128 + 4, 0x84}}) {
      pc::TextAttr() = c.before;
      pc::TextColor(c.ink);
      EXPECT_EQ(pc::TextAttr(), c.after) << int(c.before) << " ink " << int(c.ink);
    }
    pc::TextAttr() = 0x8E;
    pc::TextBackground(4);
    EXPECT_EQ(pc::TextAttr(), 0xCE);  // blink and ink kept
    pc::TextBackground(9);            // bits above 7 are dropped
    EXPECT_EQ(pc::TextAttr(), 0x9E);
  });
}

TEST(TextScreen, ClrScrAndClrEolStayInTheWindow) {
  HeadlessMachine hm;
  hm.Run([&] {
    for (int i = 0; i < 25 * 80 - 1; ++i) pc::Write("x");
    pc::Window(5, 5, 20, 10);
    pc::TextAttr() = 0x1F;
    pc::ClrScr();
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 1);
    pc::TextAttr() = 0x70;
    pc::Window(1, 1, 80, 25);
    pc::GotoXY(70, 3);
    pc::ClrEol();
    EXPECT_EQ(pc::WhereX(), 70);
  });
  EXPECT_EQ(hm.Text(4, 5, 18), "x                x");
  EXPECT_EQ(hm.Attr(5, 10), 0x1F);
  EXPECT_EQ(hm.Attr(20, 5), 0x1F);
  EXPECT_EQ(hm.Attr(21, 5), 7);
  EXPECT_EQ(hm.Char(5, 11), 'x');
  EXPECT_EQ(hm.Text(69, 3, 12), "x           ");
  EXPECT_EQ(hm.Attr(80, 3), 0x70);
  EXPECT_EQ(hm.Attr(69, 3), 7);
}

TEST(TextScreen, WriteConvertsUtf8AndWriteBytesDoesNot) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::Write("Simulação ");
    pc::WriteBytes("Vers\x84o \xC9\xCD\xBB");
    pc::WriteChar(0x87);
  });
  EXPECT_EQ(Trimmed(hm, 1), "Simulação Versão ╔═╗ç");
  EXPECT_EQ(hm.Char(7, 1), 0x87);
}

TEST(TextScreen, NumbersInTheClassicForms) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::WriteInt(42, 5);
    pc::WriteInt(-7);
    pc::Write("|");
    pc::WriteReal(0.5, 8, 3);
    pc::Write("|");
    pc::WriteReal(0.5);
  });
  EXPECT_EQ(Trimmed(hm, 1), "   42-7|   0.500| 5.0000000000E-01");
}

TEST(TextScreen, CursorShape) {
  HeadlessMachine hm;
  hm.Run([&] {
    EXPECT_EQ(pc::CursorStart(), 6);
    EXPECT_EQ(pc::CursorEnd(), 7);
    pc::SetCursorShape(32, 32);
    EXPECT_EQ(pc::CursorStart(), 32);
    EXPECT_EQ(pc::CursorEnd(), 32);
  });
}

TEST(TextScreen, DirectMemoryFollowsTheBiosModeByte) {
  HeadlessMachine hm;
  hm.Run([&] {
    EXPECT_EQ(pc::BiosVideoMode(), 3);
    EXPECT_EQ(pc::BiosColumns(), 80);
    EXPECT_EQ(pc::SegmentMemory(0xA000), nullptr);
    uint8_t* colour = pc::SegmentMemory(0xB800);
    uint8_t* mono = pc::SegmentMemory(0xB000);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(mono, nullptr);
    const size_t at = 2 * (2 * 80 + 4);  // column 5, row 3
    colour[at] = 'C';
    colour[at + 1] = 0x4E;
    mono[at] = 'M';
    mono[at + 1] = 0x70;
    pc::ChargeCellWrites(2);
  });
  EXPECT_EQ(hm.Char(5, 3), 'C');
  EXPECT_EQ(hm.Attr(5, 3), 0x4E);
  hm.Run([&] {
    pc::BiosVideoMode() = 7;  // monochrome: the screen shows B000h
    pc::GotoXY(1, 1);
    pc::Write("mono");
    EXPECT_EQ(pc::SegmentMemory(0xB000)[0], 'm');
    EXPECT_EQ(pc::SegmentMemory(0xB800)[0], ' ');
  });
  EXPECT_EQ(hm.Char(5, 3), 'M');
  EXPECT_EQ(hm.Text(1, 1, 4), "mono");
}

TEST(TextScreen, OddRowWidthStaysInsideTheMemory) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::BiosColumns() = 0xFFFF;
    pc::GotoXY(79, 25);
    pc::Write("x");
    pc::ClrScr();  // and every cell of the screen, cleared and written
    for (int i = 0; i < 80 * 25 + 40; ++i) pc::Write("y");
    pc::GotoXY(79, 25);
    pc::Write("x");
  });
  int xs = 0;
  for (size_t i = 0; i < pc::kSegmentBytes; i += 2) xs += hm.machine().text.b800[i] == 'x';
  EXPECT_EQ(xs, 1);
}

TEST(TextScreen, SnowCheckLoopEnds) {
  HeadlessMachine hm;
  hm.Run([&] {
    EXPECT_FALSE(pc::CheckSnow());
    pc::CheckSnow() = true;
    // The store of one cell in the retrace, as a snow-safe routine does it.
    for (int cell = 0; cell < 100; ++cell) {
      int reads = 0;
      while (pc::ReadStatusPort() & 1) ASSERT_LT(++reads, 10);
      while (!(pc::ReadStatusPort() & 1)) ASSERT_LT(++reads, 10);
    }
    const double before = hm.EmulatedMs();
    pc::ChargeCellWrites(100);
    EXPECT_NEAR(hm.EmulatedMs() - before, pc::InMs(100 * pc::cost::kSnowSafeCellWrite), 0.01);
  });
}

// The window stack of the digit programs shrinks and grows the window by
// writing the corner words itself: the next ClrScr, GotoXY, Write and
// WhereX work in the window the words now describe, and the cursor is not
// moved by the change.
TEST(TextScreen, CornerWordsWrittenDirectlyRuleTheNextCalls) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::TextAttr() = 0x1F;
    pc::Window(10, 5, 16, 8);  // 7 x 4
    pc::Write("#######");      // the frame's top row; wraps to row 2
    pc::WindMin() += 0x0101;   // inner window: columns 11-15, rows 6-7
    pc::WindMax() -= 0x0101;
    EXPECT_EQ(pc::WhereX(), 0);  // the cursor stays at (10, 6), left of it
    EXPECT_EQ(pc::WhereY(), 1);
    pc::TextAttr() = 0x4E;
    pc::ClrScr();
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 1);
    pc::GotoXY(4, 2);
    pc::Write("abc");  // wraps at column 15 and scrolls the two inner rows
    EXPECT_EQ(pc::WhereX(), 2);
    EXPECT_EQ(pc::WhereY(), 2);
    pc::GotoXY(6, 1);  // outside the inner window: ignored
    EXPECT_EQ(pc::WhereX(), 2);
    pc::WindMin() -= 0x0101;  // and back
    pc::WindMax() += 0x0101;
    pc::GotoXY(6, 4);
    pc::Write("$");
  });
  EXPECT_EQ(hm.Text(10, 5, 7), "#######");
  EXPECT_EQ(hm.Text(10, 6, 7), "    ab ");
  EXPECT_EQ(hm.Text(10, 7, 7), " c     ");
  EXPECT_EQ(hm.Text(10, 8, 7), "     $ ");
  EXPECT_EQ(hm.Attr(16, 5), 0x1F);  // the frame row is neither cleared nor scrolled
  EXPECT_EQ(hm.Attr(10, 6), 7);
  EXPECT_EQ(hm.Attr(11, 6), 0x4E);
  EXPECT_EQ(hm.Attr(15, 7), 0x4E);
  EXPECT_EQ(hm.Attr(16, 7), 7);
}

// A program starts by switching to 80 x 25 colour text: whatever the
// screen held and whatever window, attribute and cursor were set, the
// screen is blank in attribute 7 with the whole screen as the window.
TEST(TextScreen, TextModeStartsTheScreenAfresh) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::TextAttr() = 0x4E;
    pc::Write("old text");
    pc::Window(10, 5, 30, 8);
    pc::GotoXY(3, 2);
    pc::SetCursorShape(32, 32);
    pc::BiosVideoMode() = 7;
    pc::SegmentMemory(0xB800)[2 * 81] = 'Q';
    pc::TextMode(pc::CO80);
    EXPECT_EQ(pc::BiosVideoMode(), 3);
    EXPECT_EQ(pc::BiosColumns(), 80);
    EXPECT_EQ(pc::WindMin(), 0);
    EXPECT_EQ(pc::WindMax(), 24 << 8 | 79);
    EXPECT_EQ(pc::TextAttr(), 7);
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 1);
    EXPECT_EQ(pc::CursorStart(), 6);
    EXPECT_EQ(pc::CursorEnd(), 7);
  });
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(hm.Char(col, row), ' ') << col << "," << row;
      ASSERT_EQ(hm.Attr(col, row), 7) << col << "," << row;
    }
  }
  // Mono shows B000h; a 40-column mode is taken as its 80-column twin.
  hm.Run([&] {
    pc::TextMode(pc::Mono);
    EXPECT_EQ(pc::BiosVideoMode(), 7);
    pc::Write("m");
    EXPECT_EQ(pc::SegmentMemory(0xB000)[0], 'm');
    pc::TextMode(pc::CO40);
    EXPECT_EQ(pc::BiosVideoMode(), 3);
    EXPECT_EQ(pc::WindMax(), 24 << 8 | 79);
    // Out of graphics, too.
    int d = pc::VGA, m = pc::VGAHi;
    pc::InitGraph(d, m, "");
    ASSERT_EQ(pc::GraphResult(), pc::grOk);
    pc::TextMode(pc::CO80);
    EXPECT_EQ(hm.machine().display, pc::DisplayMode::Text);
    EXPECT_EQ(pc::BiosVideoMode(), 3);
  });
}

// ---- line input --------------------------------------------------------------

TEST(LineInput, BackspaceEscEnterAndExtendedKeys) {
  struct Case {
    const char* name;
    KeyScript keys;
    std::string line;
    std::string shown;
  };
  Case cases[] = {
      {"plain", KeyScript().Text("0.5").Enter(), "0.5", "0.5"},
      {"backspace", KeyScript().Text("abc").Key(8).Text("d").Enter(), "abd", "abd"},
      {"backspace on empty", KeyScript().Key(8).Key(8).Text("x").Enter(), "x", "x"},
      {"esc", KeyScript().Text("xyz").Esc().Text("q").Enter(), "q", "q"},
      {"esc then backspace", KeyScript().Text("xy").Esc().Key(8).Enter(), "", ""},
      {"extended keys ignored",
       KeyScript().Text("1").Ext(pc::key::Up).Ext(pc::key::Left).Text("2").Enter(), "12", "12"},
      {"control keys ignored", KeyScript().Text("a").Key(9).Key(1).Text("b").Enter(), "ab", "ab"},
      {"accented", KeyScript().Text("ção").Enter(), "\x87\x84o", "ção"},
  };
  for (auto& c : cases) {
    HeadlessMachine hm;
    hm.Feed(c.keys);
    std::string got;
    hm.Run([&] {
      pc::GotoXY(5, 3);
      pc::Write(">");
      got = pc::ReadLn();
      EXPECT_EQ(pc::WhereX(), 1) << c.name;
      EXPECT_EQ(pc::WhereY(), 4) << c.name;
    });
    EXPECT_EQ(got, c.line) << c.name;
    EXPECT_EQ(Trimmed(hm, 3), "    >" + c.shown) << c.name;
  }
}

TEST(LineInput, AtMost127Characters) {
  HeadlessMachine hm;
  hm.Feed(KeyScript().Text(std::string(130, 'a')).Key(8).Text("z").Enter());
  std::string got;
  hm.Run([&] { got = pc::ReadLn(); });
  EXPECT_EQ(got, std::string(126, 'a') + "z");
  // The echo wrapped over two rows; Backspace took back the last cell.
  EXPECT_EQ(hm.Char(47, 2), 'z');
  EXPECT_EQ(hm.Char(48, 2), ' ');
}

TEST(LineInput, BackspaceAndEscReachBackOverAWrappedRow) {
  HeadlessMachine hm;
  hm.Feed(KeyScript().Text("abcdefg").Key(8).Key(8).Key(8).Key(8).Text("X").Enter());
  hm.Feed(KeyScript().Text("abcdefg").Esc().Text("Y").Enter());
  std::string first, second;
  hm.Run([&] {
    pc::Window(1, 1, 5, 25);
    first = pc::ReadLn();
    second = pc::ReadLn();
  });
  EXPECT_EQ(first, "abcX");
  EXPECT_EQ(second, "Y");
  EXPECT_EQ(hm.Text(1, 1, 5), "abcX ");
  EXPECT_EQ(hm.Text(1, 2, 5), "Y    ");  // the second line, wrapped and erased
  EXPECT_EQ(hm.Text(1, 3, 5), "     ");
}

TEST(LineInput, EnterOnTheLastRowScrolls) {
  HeadlessMachine hm;
  hm.Feed(KeyScript().Text("7").Enter());
  hm.Run([&] {
    pc::Window(1, 20, 80, 22);
    pc::WriteLn("first");
    pc::GotoXY(1, 3);
    pc::Write("n? ");
    EXPECT_EQ(pc::ReadLn(), "7");
    EXPECT_EQ(pc::WhereY(), 3);
  });
  EXPECT_EQ(Trimmed(hm, 20), "");
  EXPECT_EQ(Trimmed(hm, 21), "n? 7");
  EXPECT_EQ(Trimmed(hm, 22), "");
}

}  // namespace

namespace {

// The layer runs at the speed of a PC of about 1990: output and polling
// take emulated time in proportion to the work.
TEST(TextTiming, OutputAndPollingTakeThePeriodsTime) {
  HeadlessMachine hm;
  hm.Run([&] {
    double t0 = hm.EmulatedMs();
    for (int r = 0; r < 24; ++r) pc::WriteLn(std::string(79, 'x'));
    const double screen = hm.EmulatedMs() - t0;
    EXPECT_GT(screen, 20.0);  // tens of milliseconds for a screenful
    EXPECT_LT(screen, 100.0);
    t0 = hm.EmulatedMs();
    pc::Write(std::string(10, 'x'));
    const double ten = hm.EmulatedMs() - t0;
    t0 = hm.EmulatedMs();
    pc::Write(std::string(20, 'x'));
    const double twenty = hm.EmulatedMs() - t0;
    EXPECT_NEAR(twenty - ten, pc::InMs(10 * pc::cost::kTextCharWrite), 1e-9);
    t0 = hm.EmulatedMs();
    for (int i = 0; i < 1000; ++i) pc::KeyPressed();
    EXPECT_NEAR(hm.EmulatedMs() - t0, pc::InMs(1000 * pc::cost::kKeyPressed), 1e-6);
    t0 = hm.EmulatedMs();
    pc::ClrScr();
    const double clear = hm.EmulatedMs() - t0;
    EXPECT_GT(clear, 1.0);  // 2000 cells through the BIOS
    EXPECT_LT(clear, screen / 4);
  });
}

}  // namespace
