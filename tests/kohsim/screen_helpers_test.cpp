// The screen helpers: frames, the one-line field, the file listing, the
// cursor switch, the tone and the graphics screens' adapter choice.
#include "kohsim/screen_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "harness.h"
#include "common/warnings.h"
#include "pc/crt.h"
#include "pc/graph.h"

namespace kohsim {
namespace {

using testing::RunWith;

// The case fields follow DrawFrame's six characters: upper left, horizontal, upper right,
// vertical, lower left, lower right. Every style runs on its own machine, so characters left by
// one style cannot satisfy the checks of the next.
TEST(DrawFrameTest, EachStyleUsesItsSixCharacters) {
  struct Case {
    int style;
    uint8_t ul, hor, ur, ver, ll, lr;
  };
  const Case cases[] = {
      {1, 218, 196, 191, 179, 192, 217},
      {2, 201, 205, 187, 186, 200, 188},
      {3, 213, 205, 184, 179, 212, 190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    pc::HeadlessMachine hm;
    int cx = 0, cy = 0;
    // The cursor position is read inside the body, directly after the drawing, and compared once
    // the run is over.
    RunWith(hm, {}, [&] {
      pc::TextBackground(1);
      DrawFrame(c.style, 14, 10, 5, 20, 9);
      cx = pc::WhereX();
      cy = pc::WhereY();
    });
    EXPECT_EQ(hm.Char(10, 5), c.ul);
    EXPECT_EQ(hm.Char(20, 5), c.ur);
    EXPECT_EQ(hm.Char(10, 9), c.ll);
    EXPECT_EQ(hm.Char(20, 9), c.lr);
    for (int x = 11; x <= 19; ++x) {
      EXPECT_EQ(hm.Char(x, 5), c.hor);
      EXPECT_EQ(hm.Char(x, 9), c.hor);
    }
    for (int y = 6; y <= 8; ++y) {
      EXPECT_EQ(hm.Char(10, y), c.ver);
      EXPECT_EQ(hm.Char(20, y), c.ver);
      EXPECT_EQ(hm.Char(15, y), ' ') << "interior untouched";
      EXPECT_EQ(hm.Attr(15, y), 7) << "interior untouched";
    }
    // An attribute holds the ink in its low four bits and the paper above them: 1 * 16 + 14 = 30.
    // Paper 1 comes from TextBackground, the 14 from DrawFrame's colour argument.
    EXPECT_EQ(hm.Attr(10, 5), 1 * 16 + 14) << "ink set, paper kept";
    EXPECT_EQ(hm.Attr(20, 9), 1 * 16 + 14);
    // The cursor ends on the first cell inside the frame, one right of and one below the corner at
    // (10, 5).
    EXPECT_EQ(cx, 11);
    EXPECT_EQ(cy, 6);
  }
}

TEST(DrawFrameTest, NarrowAndFlatFrames) {
  pc::HeadlessMachine hm;
  RunWith(hm, {}, [&] {
    // Columns 5 and 6 are both corners, so the horizontal loop has nothing to draw, while rows 4
    // to 6 still get their sides.
    DrawFrame(1, 7, 5, 3, 6, 7);    // two columns wide
    DrawFrame(2, 7, 30, 3, 40, 4);  // two rows high
  });
  EXPECT_EQ(hm.Char(5, 3), 218);
  EXPECT_EQ(hm.Char(6, 3), 191);
  EXPECT_EQ(hm.Char(7, 3), ' ') << "no horizontal character";
  EXPECT_EQ(hm.Char(5, 7), 192);
  EXPECT_EQ(hm.Char(6, 7), 217);
  EXPECT_EQ(hm.Char(5, 5), 179);
  EXPECT_EQ(hm.Char(6, 5), 179);
  // No side characters between the two rows of the flat frame.
  EXPECT_EQ(hm.Char(30, 3), 201);
  EXPECT_EQ(hm.Char(30, 4), 200);
  EXPECT_EQ(hm.Char(40, 4), 188);
  EXPECT_EQ(hm.Char(30, 5), ' ');
}

TEST(DrawFrameTest, ColourAboveFifteenBlinks) {
  pc::HeadlessMachine hm;
  // 30 is 16 + 14: the 16 becomes the blink bit, 128, and 14 remains as the ink, giving 142 on
  // black paper.
  RunWith(hm, {}, [&] { DrawFrame(1, 30, 1, 1, 3, 3); });
  EXPECT_EQ(hm.Attr(1, 1), 128 + 14);
}

TEST(DrawFrameTest, PositionsAreRelativeToTheWindow) {
  pc::HeadlessMachine hm;
  RunWith(hm, {}, [&] {
    // Window position (1, 1) is screen cell (11, 6), so the frame's (2, 1) lands on (12, 6) and
    // its (5, 3) on (15, 8).
    pc::Window(11, 6, 40, 20);
    DrawFrame(3, 7, 2, 1, 5, 3);
  });
  EXPECT_EQ(hm.Char(12, 6), 213);
  EXPECT_EQ(hm.Char(15, 8), 190);
}

// One typed entry and its result. An entry that ends empty gives the text "0" with typed false,
// although its cells stay blank; callers tell it from a typed 0 by the flag.
struct FieldCase {
  const char* name;
  pc::KeyScript keys;
  // Limit for further typing, not for the stored length: a leading dot is stored as "0.", so a
  // field of 1 can end with two characters.
  int max_len;
  std::string text;
  bool typed;
  std::string shown;  // the field's cells afterwards (8 columns)
};

// The backspace cases show that the added 0 is an ordinary character: "." gives "0.", one
// backspace leaves "0", a second empties the field. Cursor keys arrive as a zero and a second
// code; the codes 72, 80, 75 and 77 are taken as the letters H, P, K and M.
TEST(EditTextFieldTest, Cases) {
  const FieldCase cases[] = {
      {"plain", pc::KeyScript().Text("dados").Enter(), 8, "dados", true, "dados   "},
      {"dot first becomes 0.", pc::KeyScript().Text(".5").Enter(), 8, "0.5", true, "0.5     "},
      {"later dots unchanged, two accepted", pc::KeyScript().Text("1.2.").Enter(), 8, "1.2.", true,
       "1.2.    "},
      {"dot in a one-character field", pc::KeyScript().Text(".").Enter(), 1, "0.", true, "0.      "},
      {"backspace takes . then 0", pc::KeyScript().Text(".").Key(8).Text("x").Enter(), 8, "0x", true,
       "0x      "},
      {"backspace twice after 0.", pc::KeyScript().Text(".").Key(8).Key(8).Enter(), 8, "0", false,
       "        "},
      {"backspace in an empty field", pc::KeyScript().Key(8).Text("a").Enter(), 8, "a", true,
       "a       "},
      {"empty entry", pc::KeyScript().Enter(), 8, "0", false, "        "},
      {"cursor keys give their second code",
       pc::KeyScript().Ext(pc::key::Up).Ext(pc::key::Down).Ext(pc::key::Left).Ext(pc::key::Right).Enter(),
       8, "HPKM", true, "HPKM    "},
      {"case kept, Esc and Tab ignored", pc::KeyScript().Text("Ab").Esc().Key(9).Text("C").Enter(), 8,
       "AbC", true, "AbC     "},
      {"accented letters refused", pc::KeyScript().Text("ação").Enter(), 8, "ao", true, "ao      "},
      {"full field ignores keys until backspace",
       pc::KeyScript().Text("abcd").Text("ef").Key(8).Text("g").Enter(), 4, "abcg", true, "abcg    "},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessMachine hm;
    // Both variables start with values that an empty entry must overwrite, so a field that leaves
    // them alone fails those cases.
    std::string text = "old";
    bool typed = true;
    // EditTextField takes the row before the column, 7 then 49; the screen checks below take the
    // column first.
    RunWith(hm, c.keys, [&] { EditTextField(text, typed, c.max_len, 7, 49); });
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(typed, c.typed);
    // Eight cells are compared whatever max_len is, so a character that backspace failed to wipe
    // would show up.
    EXPECT_EQ(hm.Text(49, 7, 8), c.shown);
    EXPECT_EQ(hm.machine().text.cursor_start, 32) << "cursor hidden at the end";
  }
}

TEST(EditTextFieldTest, CursorHidesWhenTheFieldIsFull) {
  std::string text;
  bool typed = false;
  // A full field waiting for a key has the cursor hidden; one with room
  // shows it.
  pc::HeadlessMachine hm2;
  bool hidden_when_full = false;
  // The script has no Enter, so the field asks for a key that is not there and ScriptExhausted
  // ends the run. The machine then still shows the state of the waiting field. The flag is set
  // only in the handler, so a normal return fails the test too.
  try {
    RunWith(hm2, pc::KeyScript().Text("ab"), [&] { EditTextField(text, typed, 2, 3, 10); });
  } catch (const pc::ScriptExhausted&) {
    hidden_when_full = hm2.machine().text.cursor_start == 32;
  }
  EXPECT_TRUE(hidden_when_full);
  pc::HeadlessMachine hm3;
  bool shown_with_room = false;
  try {
    RunWith(hm3, pc::KeyScript().Text("a"), [&] { EditTextField(text, typed, 2, 3, 10); });
  } catch (const pc::ScriptExhausted&) {
    shown_with_room = hm3.machine().text.cursor_start == 6 && hm3.machine().text.cursor_end == 7;
  }
  EXPECT_TRUE(shown_with_room);
}

TEST(ListDataFilesTest, ListsPlainMatchingFilesOnly) {
  // The file names and the pattern are relative, so they meet in the current directory. The folder
  // object has to outlive the listing.
  testing::TempFolder folder;
  for (const char* name : {"b.koh", "A.KOH", "c.txt", "z.koh"}) std::ofstream(name) << "1\n";
  // The name matches the pattern, so this entry can be left out only for being a folder.
  std::filesystem::create_directory("d.koh");
  pc::HeadlessMachine hm;
  RunWith(hm, {}, [&] {
    pc::Window(25, 10, 50, 20);
    pc::GotoXY(1, 1);
    ListDataFiles("*.koh");
  });
  // b.koh was created before A.KOH, yet A comes first: the listing goes by name, not by creation.
  EXPECT_EQ(hm.Text(25, 10, 8), "A.KOH   ");
  EXPECT_EQ(hm.Text(25, 11, 8), "B.KOH   ") << "in capitals, as DOS shows names";
  EXPECT_EQ(hm.Text(25, 12, 8), "Z.KOH   ");
  EXPECT_EQ(hm.Text(25, 13, 8), "        ") << "no folder, no other extension";
}

TEST(ListDataFilesTest, NothingMatchingWritesNothing) {
  testing::TempFolder folder;
  std::ofstream("x.vlt") << "1\n";
  pc::HeadlessMachine hm;
  int x = 0, y = 0;
  RunWith(hm, {}, [&] {
    pc::GotoXY(5, 5);
    ListDataFiles("*.koh");
    x = pc::WhereX();
    y = pc::WhereY();
  });
  // With no match not even a line end is written, so the cursor stays where the caller put it.
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(hm.Row(5), std::string(80, ' '));
}

TEST(ListDataFilesTest, LongListScrollsTheWindow) {
  testing::TempFolder folder;
  // Starting at 10 keeps two digits in every name, so the order by name is also the order by
  // number.
  for (int i = 0; i < 14; ++i) {
    RN_GCC12_FALSE_RESTRICT(std::ofstream("f" + std::to_string(10 + i) + ".koh") << "1\n";)
  }
  pc::HeadlessMachine hm;
  RunWith(hm, {}, [&] {
    pc::Window(25, 10, 50, 20);  // 11 rows
    ListDataFiles("*.koh");
  });
  // 14 names and a line end each: the last name sits on the window's
  // second-last row, the first four have scrolled away.
  EXPECT_EQ(hm.Text(25, 19, 8), "F23.KOH ");
  EXPECT_EQ(hm.Text(25, 10, 8), "F14.KOH ");
  EXPECT_EQ(hm.Text(25, 9, 8), "        ") << "nothing above the window";
}

TEST(CursorAndToneTest, CursorShapesAndBeep) {
  pc::HeadlessMachine hm;
  uint8_t hidden_start = 0, hidden_end = 0, shown_start = 0, shown_end = 0;
  double before = 0, after = 0;
  RunWith(hm, {}, [&] {
    SetCursorVisible(false);
    hidden_start = pc::CursorStart();
    hidden_end = pc::CursorEnd();
    SetCursorVisible(true);
    shown_start = pc::CursorStart();
    shown_end = pc::CursorEnd();
    before = hm.EmulatedMs();
    Beep();
    after = hm.EmulatedMs();
  });
  // Bit 5 of the start line, value 32, switches a text cursor off.
  EXPECT_EQ(hidden_start, 32);
  EXPECT_EQ(hidden_end, 32);
  EXPECT_EQ(shown_start, 6);
  EXPECT_EQ(shown_end, 7);
  EXPECT_EQ(hm.Tones(), std::vector<unsigned>{1000});
  // The tone lasts 160 ms on the emulated clock, and the speaker must be silent again when Beep
  // returns.
  EXPECT_GE(after - before, 160.0);
  EXPECT_LT(after - before, 161.0);
  EXPECT_EQ(hm.machine().speaker.hz, 0u);
}

TEST(ChoosePlotAdapterTest, EgaOrBetterGetsTheEgaDriverElseCga) {
  // The driver asked for can differ from the one detected: a VGA is run as an EGA, an MCGA as a
  // CGA. The scale belongs to the chosen mode, so it changes together with the driver.
  struct Case {
    int detected;
    int driver, mode, scale;
    bool ega;
  };
  const Case cases[] = {
      {pc::grNotDetected, pc::CGA, pc::CGAHi, 410, false},
      {pc::CGA, pc::CGA, pc::CGAHi, 410, false},
      {pc::MCGA, pc::CGA, pc::CGAHi, 410, false},
      {pc::EGA, pc::EGA, pc::EGALo, 380, true},
      {pc::EGA64, pc::EGA, pc::EGALo, 380, true},
      {pc::VGA, pc::EGA, pc::EGALo, 380, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detected);
    pc::HeadlessOptions o;
    // The reported adapter is an option of the machine and has to be set before the machine is
    // built.
    o.graph_driver = c.detected;
    pc::HeadlessMachine hm(o);
    PlotAdapter a{};
    RunWith(hm, {}, [&] { a = ChoosePlotAdapter(); });
    EXPECT_EQ(a.driver, c.driver);
    EXPECT_EQ(a.mode, c.mode);
    EXPECT_EQ(a.plot_scale, c.scale);
    EXPECT_EQ(a.ega, c.ega);
  }
}

}  // namespace
}  // namespace kohsim
