// The pattern editor, the save-pattern dialog with its overwrite question,
// the disk-full dialog and the file-exists test.
#include "digitkit/pattern_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/safe_file.h"
#include "digitkit/core/by_extension.h"
#include "harness.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "tests/support/hostile_files.h"

namespace digitkit {
namespace {

namespace fs = std::filesystem;
using testing::RunWith;
using testing::TempFolder;

// A program's side of the dialogs: its patterns, its window stack and a
// save routine that records the names it was asked to write.
struct Fixture {
  WindowStack windows;
  PatternSet patterns;
  std::vector<std::string> saved;
  bool fail_writes = false;
  // The routine keeps a pointer to this Fixture, so the Fixture must outlive every call of it.
  PatternSaveRoutine Routine(bool check_free_space = true) {
    return {[this](const std::string& name) {
              // The name is noted before the write is tried, so saved counts failed attempts as
              // well.
              saved.push_back(name);
              if (fail_writes) return false;
              // The dialog hands over the name in code page bytes; HostFileName turns it into the
              // name used on disk.
              return SavePatternFile(pc::HostFileName(name), patterns) == FileResult::kOk;
            },
            check_free_space};
  }
};

// In the editor each Tab ends one digit, so Tabs(9) leads from digit 0 to digit 9 and a tenth
// finishes the set.
pc::KeyScript Tabs(int n, pc::KeyScript s = {}) {
  for (int i = 0; i < n; ++i) s.Key(pc::key::Tab);
  return s;
}

// Screen column of cell (row, column) of digit d, and its screen row.
int CellCol(int d, int c) { return 15 * (d % 5) + 2 * c + 2; }
// Cells are two columns wide, grids 15 apart, five to a band. Cell (9,6) of digit 7 starts at
// column 15 * 2 + 12 + 2 = 44 on row 9 + 13 = 22.
int CellRow(int d, int r) { return r + (d < 5 ? 3 : 13); }

PatternSet Marked() {
  PatternSet s;
  // Digit d is filled with d + 2, values the editor does not store, and a different one for each
  // digit. A pattern that was kept can thus be told from one that was drawn.
  for (int d = 0; d < kDigitCount; ++d) s[d].cells.fill(static_cast<int8_t>(d + 2));
  return s;
}

TEST(PatternEditorTest, ScreenLayout) {
  TempFolder folder;
  pc::HeadlessMachine hm;
  Fixture f;
  // With no keys the editor draws its screen and throws at its first read, which freezes the
  // screen for the checks below. Other tests here stop a dialog in the same way, at the read where
  // their keys run out.
  EXPECT_THROW(RunWith(hm, {}, [&] { PatternEditor(f.windows, f.patterns, f.Routine()); }),
               pc::ScriptExhausted);
  hm.Screenshot(testing::OutputDir() / "digitkit-editor-start.png");
  // 14 blanks, 45 characters and 13 blanks make 72, the full width from column 4 to 75.
  EXPECT_EQ(hm.Text(4, 1, 72), std::string(14, ' ') +
                                   "***   ENTRAR COM OS PADROES DOS NUMEROS   ***" +
                                   std::string(13, ' '));
  EXPECT_EQ(hm.Text(4, 2, 72), std::string(14, ' ') + std::string(45, '-') + std::string(13, ' '));
  EXPECT_EQ(hm.Text(18, 24, 35), "Teclas permitidas : ESC, RET, TAB, ");
  // The 35 characters before end at column 52. The arrows follow three columns apart and are
  // compared by code: 27 left, 26 right, 25 down, 24 up.
  EXPECT_EQ(hm.Char(53, 24), 27);
  EXPECT_EQ(hm.Char(56, 24), 26);
  EXPECT_EQ(hm.Char(59, 24), 25);
  EXPECT_EQ(hm.Char(62, 24), 24);
  EXPECT_EQ(hm.Text(63, 24, 13), std::string(13, ' '));
  for (int x : {4, 40, 75}) {
    EXPECT_EQ(hm.Attr(x, 1), 48);
    EXPECT_EQ(hm.Attr(x, 24), 48);
  }
  EXPECT_EQ(hm.Attr(3, 1), 0);
  EXPECT_EQ(hm.Attr(76, 1), 0);
  EXPECT_EQ(hm.Text(23, 25, 35), "Entre com o padrao do algarismo '0'");
  EXPECT_EQ(hm.Attr(4, 25), 30);
  EXPECT_EQ(hm.Attr(75, 25), 30);
  EXPECT_EQ(hm.Attr(76, 25), 0);
  // The ten grids: digits 0-4 on rows 4-12, 5-9 on rows 14-22, grids from
  // columns 4, 19, 34, 49, 64, each 12 columns wide; the cursor on digit 0.
  for (int d = 0; d < kDigitCount; ++d) {
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 6; ++c) {
        // 17 is the cursor on a dark cell, 68 a dark cell without it.
        int want = d == 0 && r == 1 && c == 1 ? 17 : 68;
        EXPECT_EQ(hm.Attr(CellCol(d, c), CellRow(d, r)), want) << d << " " << r << " " << c;
        EXPECT_EQ(hm.Attr(CellCol(d, c) + 1, CellRow(d, r)), want) << d << " " << r << " " << c;
      }
    }
    // The columns on either side of a grid keep attribute 0; three such columns lie between one
    // grid and the next.
    EXPECT_EQ(hm.Attr(CellCol(d, 1) - 1, CellRow(d, 1)), 0);
    EXPECT_EQ(hm.Attr(CellCol(d, 6) + 2, CellRow(d, 1)), 0);
  }
  // A check of the helper itself against known columns, since the loop above relies on it.
  EXPECT_EQ(CellCol(4, 1), 64);
  EXPECT_EQ(CellCol(4, 6) + 1, 75);
  EXPECT_EQ(hm.Attr(10, 13), 0) << "the row between the bands";
}

TEST(PatternEditorTest, KeysDrawAndMoveTheCursor) {
  TempFolder folder;
  pc::HeadlessMachine hm;
  Fixture f;
  pc::KeyScript keys;
  // Digit 0: (1,1), (1,2), then left twice wraps to (1,6), up wraps to
  // (9,6), down twice to (2,6); each lit.
  keys.Enter().Ext(77).Enter().Ext(75).Ext(75).Enter().Ext(72).Enter().Ext(80).Ext(80).Enter();
  keys.Text("x1 ");  // ignored
  keys.Key(pc::key::Tab);
  // Digit 1: toggled twice stays dark; "M" moves right like the arrow, the
  // cursor stays on (1,3) when the digit ends.
  keys.Enter().Enter().Text("MM").Enter().Key(pc::key::Tab);
  // Digit 2: the cursor is left on a lit cell, drawn then in its colour.
  keys.Ext(80).Enter();
  EXPECT_THROW(RunWith(hm, keys, [&] { PatternEditor(f.windows, f.patterns, f.Routine()); }),
               pc::ScriptExhausted);
  hm.Screenshot(testing::OutputDir() / "digitkit-editor-drawing.png");
  // 255 is the colour of a lit cell in the editor, also when the cursor stands on it.
  auto lit = [&](int d, int r, int c) { return hm.Attr(CellCol(d, c), CellRow(d, r)) == 255; };
  EXPECT_TRUE(lit(0, 1, 1));
  EXPECT_TRUE(lit(0, 1, 2));
  EXPECT_TRUE(lit(0, 1, 6));
  EXPECT_TRUE(lit(0, 9, 6));
  EXPECT_TRUE(lit(0, 2, 6));
  // Counting the whole grid catches a cell lit by mistake, which the five checks above would miss.
  int lit0 = 0;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 6; ++c) lit0 += lit(0, r, c);
  }
  EXPECT_EQ(lit0, 5);
  EXPECT_EQ(hm.Attr(CellCol(1, 1), CellRow(1, 1)), 68) << "toggled twice";
  // After two presses of M the cursor is on (1,3), so the third Enter lights that cell and not
  // (1,1).
  EXPECT_EQ(hm.Attr(CellCol(1, 3), CellRow(1, 1)), 255);
  EXPECT_EQ(hm.Attr(CellCol(2, 1), CellRow(2, 2)), 255) << "Enter shows the lit colour at once";
  // A cell that the cursor leaves must be redrawn in its own colour and not stay in 17.
  EXPECT_EQ(hm.Attr(CellCol(2, 1), CellRow(2, 1)), 68) << "the cursor left (1,1)";
  EXPECT_EQ(hm.Text(23, 25, 35), "Entre com o padrao do algarismo '2'");
  EXPECT_EQ(f.patterns, PatternSet{}) << "nothing stored before the tenth Tab";
  EXPECT_TRUE(f.saved.empty());
}

TEST(PatternEditorTest, EscLeavesThePatternsEvenAfterNineDigits) {
  TempFolder folder;
  pc::HeadlessMachine hm;
  Fixture f;
  f.patterns = Marked();
  // Enter lights a cell of digit 0 and the nine Tabs lead to digit 9, where another cell is lit
  // before Esc. There is thus drawn work to throw away when the editor ends.
  pc::KeyScript keys = Tabs(9, pc::KeyScript().Enter());
  keys.Enter().Esc();
  RunWith(hm, keys, [&] { PatternEditor(f.windows, f.patterns, f.Routine()); });
  EXPECT_EQ(f.patterns, Marked());
  EXPECT_TRUE(f.saved.empty());
  EXPECT_EQ(hm.KeysLeft(), 0u);
  // No file was made either: Esc ends the editor without passing through the save dialog.
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(PatternEditorTest, TenTabsStoreAndSave) {
  TempFolder folder;
  pc::HeadlessMachine hm;
  Fixture f;
  f.patterns = Marked();
  pc::KeyScript keys;
  // Down and Right take the cursor from (1,1) to (2,1) and (2,2).
  keys.Enter().Ext(80).Ext(77).Enter().Key(pc::key::Tab);  // digit 0: (1,1) and (2,2)
  keys = Tabs(8, keys);                                    // digits 1-8 untouched
  // Digit 9 starts at (1,1) again: Up wraps to (9,1), Left to (9,6). The Tab after it is the
  // tenth, so the next keys go to the save dialog as the name.
  keys.Ext(72).Ext(75).Enter().Key(pc::key::Tab);          // digit 9: (9,6)
  keys.Text("digitos").Enter();
  RunWith(hm, keys, [&] { PatternEditor(f.windows, f.patterns, f.Routine()); });
  ASSERT_EQ(f.saved, std::vector<std::string>{"digitos.pad"});
  // Digits 1 to 8 are wanted dark although the Fixture held marks: the editor starts from empty
  // grids, and the whole set is replaced.
  PatternSet want;
  for (int d = 0; d < kDigitCount; ++d) want[d] = Pattern::AllDark();
  want[0].At(1, 1) = kLit;
  want[0].At(2, 2) = kLit;
  want[9].At(9, 6) = kLit;
  EXPECT_EQ(f.patterns, want);
  std::string bytes = rn::ReadWholeFile("digitos.pad", 1 << 20).value_or("");
  // One byte for each cell: 10 digits of 9 * 6 = 54 cells.
  ASSERT_EQ(bytes.size(), 540u);
  EXPECT_EQ(bytes, want.ToBytes());
  EXPECT_EQ(bytes.substr(54, 54), std::string(54, '\xFF')) << "an untouched digit is all FFh";
  // Cells are stored row by row, so (2,2) of digit 0 is byte 1 * 6 + 1 = 7, and (9,6) of digit 9
  // is 9 * 54 + 53 = 539.
  EXPECT_EQ(static_cast<uint8_t>(bytes[7]), 0x01);
  EXPECT_EQ(static_cast<uint8_t>(bytes[539]), 0x01);
}

TEST(SavePatternDialogTest, NameRulesAndFrame) {
  TempFolder folder;
  pc::HeadlessMachine hm;
  Fixture f;
  f.patterns = Marked();
  pc::KeyScript keys;
  // Each refused name makes the dialog ask again within the same call, so one script can hold the
  // whole series. The last name is accepted and ends it.
  keys.Enter();                     // empty
  keys.Text("123456789").Enter();   // nine characters
  keys.Text("abcdefghijk").Enter(); // ten taken, refused
  keys.Text("ab.c").Enter();        // a dot
  keys.Text("a/b").Enter();         // not a name of this folder
  keys.Text("a b").Enter();         // a blank
  keys.Text("abcdefg").Enter();     // seven letters
  bool written = false;
  RunWith(hm, keys, [&] { written = SavePatternDialog(f.windows, ".pad", f.Routine()); });
  EXPECT_TRUE(written);
  EXPECT_EQ(f.saved, std::vector<std::string>{"abcdefg.pad"});
  EXPECT_EQ(rn::ReadWholeFile("abcdefg.pad", 1 << 20).value_or(""), Marked().ToBytes());
  // Counting the entries shows that no refused name left a file behind and that the save left no
  // second one beside its result.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  // The box spans columns 27 to 53 and rows 12 to 14. That leaves 25 columns inside, exactly the
  // length of the title.
  EXPECT_EQ(hm.Char(27, 12), SingleFrame[0]);
  EXPECT_EQ(hm.Char(53, 14), SingleFrame[7]);
  EXPECT_EQ(hm.Text(28, 12, 25), " Salve padrao no arquivo ");
  EXPECT_EQ(hm.Text(28, 13, 8), "abcdefg ");
  EXPECT_EQ(hm.Attr(28, 13), 31);
  EXPECT_EQ(hm.Attr(52, 13), 31);
  // Each window the dialog opened on the stack has been closed again.
  EXPECT_EQ(f.windows.count, 0);
}

// A DOS name may hold the code page's accented letters; separators,
// wildcards, blanks and control characters are asked again.
TEST(SavePatternDialogTest, AccentedLettersAreTakenSeparatorsAreNot) {
  TempFolder folder;
  pc::HeadlessMachine hm;
  Fixture f;
  f.patterns = Marked();
  pc::KeyScript keys;
  for (const char* refused : {"a+b", "a*", "a?", "a\\b", "a:b", "a;b", "a,b", "a=b", "[a]", "a|b", "a<b"}) {
    keys.Text(refused).Enter();
  }
  // The control character must make the whole name fail, though a good letter follows it.
  keys.Key(1).Text("x").Enter();  // Ctrl-A: a control character
  keys.Text("TRÊS").Enter();      // typed through the code page: Ê is byte 89h
  bool written = false;
  RunWith(hm, keys, [&] { written = SavePatternDialog(f.windows, ".pad", f.Routine()); });
  EXPECT_TRUE(written);
  // The name stays in code page bytes up to the save routine; on disk it is UTF-8, as the next
  // check shows.
  EXPECT_EQ(f.saved, std::vector<std::string>{"TR\x89S.pad"});
  EXPECT_EQ(rn::ReadWholeFile("TRÊS.pad", 1 << 20).value_or(""), Marked().ToBytes()) << "its name in UTF-8";
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  EXPECT_EQ(hm.Text(28, 13, 5), "TRÊS ");
  // Saved again in other letters, the overwrite question finds the file.
  pc::HeadlessMachine hm2;
  Fixture f2;
  // The throw itself is part of the proof: had the existing file not been found, the dialog would
  // have saved and returned. Matching must therefore ignore case for ê and Ê as well.
  EXPECT_THROW(RunWith(hm2, pc::KeyScript().Text("três").Enter(),
                       [&] { SavePatternDialog(f2.windows, ".pad", f2.Routine()); }),
               pc::ScriptExhausted);
  EXPECT_NE(hm2.Row(13).find("OVERWRITE três.pad ? (S/N)"), std::string::npos) << hm2.Row(13);
}

TEST(SavePatternDialogTest, OverwriteQuestion) {
  TempFolder folder;
  std::ofstream("velho.pad") << "old";
  pc::HeadlessMachine hm;
  Fixture f;
  f.patterns = Marked();
  // First answer N: the question goes and the name is asked again.
  EXPECT_THROW(RunWith(hm, pc::KeyScript().Text("velho").Enter(),
                       [&] { SavePatternDialog(f.windows, ".pad", f.Routine()); }),
               pc::ScriptExhausted);
  hm.Screenshot(testing::OutputDir() / "digitkit-overwrite.png");
  const std::string q = "OVERWRITE velho.pad ? (S/N)";
  // 27 characters: the box is widened to columns 26-55 to show all of it.
  EXPECT_EQ(hm.Text(27, 13, static_cast<int>(q.size())), q);
  EXPECT_EQ(hm.Attr(27, 13), 31);
  EXPECT_EQ(hm.Attr(27 + static_cast<int>(q.size()), 13), 17) << "cleared to the end in 17";
  EXPECT_EQ(hm.Char(26, 12), SingleFrame[0]);
  EXPECT_EQ(hm.Char(55, 14), SingleFrame[7]);
  EXPECT_EQ(hm.Char(30, 12), SingleFrame[1]) << "an empty title";
  // Until the question is answered the save routine is not called and the old file keeps its
  // content.
  EXPECT_TRUE(f.saved.empty());
  EXPECT_EQ(rn::ReadWholeFile("velho.pad", 1 << 20).value_or(""), "old");
}

TEST(SavePatternDialogTest, OverwriteAnswers) {
  // In the velho field "new" is a mark for the bytes of Marked(), not the content itself. Any key
  // that refuses leads back to the name, so those cases type a second one.
  struct Case {
    const char* what;
    pc::KeyScript keys;
    std::vector<std::string> saved;
    std::string velho;  // content of velho.pad afterwards
  } cases[] = {
      {"S overwrites", pc::KeyScript().Text("velho").Enter().Text("xS"), {"velho.pad"}, "new"},
      {"s counts as S", pc::KeyScript().Text("velho").Enter().Text("s"), {"velho.pad"}, "new"},
      {"N asks again", pc::KeyScript().Text("velho").Enter().Text("N").Text("novo").Enter(),
       {"novo.pad"}, "old"},
      {"Enter asks again", pc::KeyScript().Text("velho").Enter().Enter().Text("velho").Enter().Text("S"),
       {"velho.pad"}, "new"},
      {"a file in other case exists too", pc::KeyScript().Text("VELHO").Enter().Text("n").Text("b").Enter(),
       {"b.pad"}, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, as some of them overwrite velho.pad and would spoil the next.
    TempFolder folder;
    std::ofstream("velho.pad") << "old";
    pc::HeadlessMachine hm;
    Fixture f;
    f.patterns = Marked();
    bool written = false;
    RunWith(hm, c.keys, [&] { written = SavePatternDialog(f.windows, ".pad", f.Routine()); });
    EXPECT_TRUE(written);
    EXPECT_EQ(f.saved, c.saved);
    std::string velho = rn::ReadWholeFile("velho.pad", 1 << 20).value_or("");
    EXPECT_EQ(velho, c.velho == "old" ? "old" : Marked().ToBytes());
    EXPECT_EQ(hm.KeysLeft(), 0u);
  }
}

TEST(SavePatternDialogTest, NoWiderBoxLeftBehindAfterN) {
  TempFolder folder;
  std::ofstream("velho.pad") << "old";
  pc::HeadlessMachine hm;
  Fixture f;
  EXPECT_THROW(RunWith(hm, pc::KeyScript().Text("velho").Enter().Text("N"),
                       [&] {
                         // A known background is needed: the question box is wider than the name
                         // box by one column on the left and two on the right, and those cells
                         // must come back as they were.
                         pc::TextAttr() = 0x07;
                         pc::ClrScr();
                         SavePatternDialog(f.windows, ".pad", f.Routine());
                       }),
               pc::ScriptExhausted);
  EXPECT_EQ(hm.Char(26, 12), ' ');
  // Attribute 7 shows that the background was put back, not just that the frame character is gone.
  EXPECT_EQ(hm.Attr(26, 12), 7);
  EXPECT_EQ(hm.Char(55, 14), ' ');
  EXPECT_EQ(hm.Char(27, 12), SingleFrame[0]);
  EXPECT_EQ(hm.Text(28, 12, 25), " Salve padrao no arquivo ");
}

TEST(SavePatternDialogTest, DiskFullAbortAndRetry) {
  TempFolder folder;
  pc::HeadlessMachine hm;
  Fixture f;
  f.patterns = Marked();
  // One byte less than the 540 of a pattern file, so the disk is full by the narrowest margin.
  int64_t free_bytes = 539;
  hm.machine().dos.free_space = [&] { return free_bytes; };
  // The dialog stands while the disk is full.
  EXPECT_THROW(RunWith(hm, pc::KeyScript().Text("cheio").Enter(),
                       [&] { SavePatternDialog(f.windows, ".pad", f.Routine()); }),
               pc::ScriptExhausted);
  hm.Screenshot(testing::OutputDir() / "digitkit-diskfull.png");
  EXPECT_EQ(hm.Text(33, 12, 13), " Disco Cheio ");
  EXPECT_EQ(hm.Text(23, 13, 11), "  cheio.pad");
  EXPECT_EQ(hm.Text(40, 13, 16), "[A]bort  [R]etry");
  EXPECT_EQ(hm.Attr(40, 13), 31);
  EXPECT_EQ(hm.Attr(56, 13), 17);
  EXPECT_EQ(hm.Char(22, 12), SingleFrame[0]);
  EXPECT_EQ(hm.Char(57, 14), SingleFrame[7]);
  // The space is tested before the save routine is called, so a full disk leaves no attempt on
  // record.
  EXPECT_TRUE(f.saved.empty());

  struct Case {
    const char* what;
    pc::KeyScript keys;
    bool written;
  } cases[] = {
      {"abort", pc::KeyScript().Text("cheio").Enter().Text("xA"), false},
      {"lower-case abort", pc::KeyScript().Text("cheio").Enter().Text("a"), false},
      {"retry while full, then room", pc::KeyScript().Text("cheio").Enter().Text("r").Text("R"),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder inner;
    pc::HeadlessMachine m2;
    Fixture g;
    int calls = 0;
    // The first two questions get 100 and the third gets 540. In the retry case these are the test
    // after the name, the one after r and the one after R; the abort cases do not reach the third.
    m2.machine().dos.free_space = [&] { return ++calls >= 3 ? 540 : 100; };
    // Starts as true, so the false of the abort cases must come from the dialog. For the retry
    // case the file on disk is the stronger evidence.
    bool written = true;
    RunWith(m2, c.keys, [&] { written = SavePatternDialog(g.windows, ".pad", g.Routine()); });
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(fs::exists("cheio.pad"), c.written);
    EXPECT_EQ(g.windows.count, 0) << "the disk-full window is closed";
    EXPECT_EQ(m2.KeysLeft(), 0u);
    if (c.written) {
      EXPECT_EQ(calls, 3);
    }
  }
}

TEST(SavePatternDialogTest, WithoutTheFreeSpaceTestANewNameIsSavedAtOnce) {
  TempFolder folder;
  pc::HeadlessMachine hm;
  Fixture f;
  int asked = 0;
  // It reports a full disk and counts its calls, so both a refusal and a needless question would
  // show.
  hm.machine().dos.free_space = [&] { ++asked; return int64_t{0}; };
  bool written = false;
  RunWith(hm, pc::KeyScript().Text("cpn").Enter(),
          [&] { written = SavePatternDialog(f.windows, ".pad", f.Routine(false)); });
  EXPECT_TRUE(written);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(f.saved, std::vector<std::string>{"cpn.pad"});
}

TEST(SavePatternDialogTest, AFailedWriteAsksAbortOrRetry) {
  TempFolder folder;
  pc::HeadlessMachine hm;
  Fixture f;
  f.fail_writes = true;
  bool written = true;
  // Retry calls the routine again with the same name, without asking for it; Abort then ends the
  // dialog with false.
  RunWith(hm, pc::KeyScript().Text("falha").Enter().Text("R").Text("A"),
          [&] { written = SavePatternDialog(f.windows, ".pad", f.Routine()); });
  EXPECT_FALSE(written);
  // Two entries, one for each failed attempt, because the Fixture records a name before it fails.
  EXPECT_EQ(f.saved, (std::vector<std::string>{"falha.pad", "falha.pad"}));
}

TEST(DiskFullDialogTest, RestoresTheScreenAndSaysAbortOrRetry) {
  struct Case {
    char key;
    bool give_up;
  } cases[] = {{'A', true}, {'a', true}, {'R', false}, {'r', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    pc::HeadlessMachine hm;
    WindowStack st;
    // Starts as the opposite of the expected answer, so the dialog has to set it for the check to
    // pass.
    bool give_up = !c.give_up;
    std::vector<std::string> before, after;
    WindowState s0, s1;
    // q and z come first and must not count as an answer.
    RunWith(hm, pc::KeyScript().Text("qz").Key(static_cast<uint8_t>(c.key)), [&] {
      // An unusual attribute and some text give the dialog something to restore. Rows and window
      // state are taken just before and just after it, inside the same run.
      pc::TextAttr() = 0x2A;
      pc::ClrScr();
      pc::Write("fundo da tela");
      SaveWindowState(s0);
      for (int r = 1; r <= 25; ++r) before.push_back(hm.Row(r));
      DiskFullDialog(st, "REDE.RED", give_up);
      for (int r = 1; r <= 25; ++r) after.push_back(hm.Row(r));
      SaveWindowState(s1);
    });
    EXPECT_EQ(give_up, c.give_up);
    EXPECT_EQ(before, after);
    EXPECT_EQ(s0, s1);
    EXPECT_EQ(st.count, 0);
    EXPECT_EQ(hm.KeysLeft(), 0u);
  }
}

TEST(DataFileExistsTest, Cases) {
  TempFolder folder;
  std::ofstream("dados.pad") << "x";
  fs::create_directory("pasta.pad");
  pc::HeadlessMachine hm;
  std::vector<bool> got;
  RunWith(hm, {}, [&] {
    // The answers are in the order of the names: an exact match, one in other letters, a missing
    // file, a folder and an empty name. A folder does not count as a data file.
    for (const char* name : {"dados.pad", "DADOS.PAD", "nada.pad", "pasta.pad", ""}) {
      got.push_back(DataFileExists(name));
    }
  });
  EXPECT_EQ(got, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(fs::exists("dados.pad"));
  EXPECT_EQ(fs::file_size("dados.pad"), 1u) << "nothing created or truncated";
}

// A pipe is no file and is not waited for; a link out of the folder is no
// file either, a link within it is.
TEST(DataFileExistsTest, PipesAndLinks) {
  TempFolder folder;
  // Opening a pipe for reading normally waits until somebody writes to it, so an existence test
  // that opened this one would hang.
  ASSERT_TRUE(rn::testing::MakeFifo("cano.pad"));
  // The folder lies beside the temporary one, named after it so that runs do not meet. TempFolder
  // does not cover it, hence the removal by hand below.
  fs::create_directory("../fora-" + folder.path().filename().string());
  const fs::path outside = fs::path("..") / ("fora-" + folder.path().filename().string()) / "x.pad";
  std::ofstream(outside) << "x";
  fs::create_symlink(outside, "longe.pad");
  std::ofstream("dados.pad") << "x";
  fs::create_symlink("dados.pad", "perto.pad");
  // The time limit turns a hang into an empty answer. The machine and the result are local to the
  // function, which hands its answer back by value.
  const std::optional<bool> answers = rn::testing::EndsWithin(std::chrono::seconds(5), [] {
    pc::HeadlessMachine hm;
    bool ok = false;
    RunWith(hm, {}, [&] {
      // The capital names take the search that ignores case; it must turn away the pipe and accept
      // the near link just as the exact names do.
      ok = !DataFileExists("cano.pad") && !DataFileExists("CANO.PAD") && !DataFileExists("longe.pad") &&
           DataFileExists("perto.pad") && DataFileExists("PERTO.PAD");
    });
    return ok;
  });
  // Removed before the ASSERT, which leaves the test at once when it fails and would skip the
  // cleaning up.
  fs::remove_all(outside.parent_path());
  ASSERT_TRUE(answers.has_value()) << "the test waited for a writer";
  EXPECT_TRUE(*answers);
}

}  // namespace
}  // namespace digitkit
