// The file choosers: the list window, the bar, wrapping and scrolling.
#include "digitkit/file_choosers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "pc/crt.h"

namespace digitkit {
namespace {

using testing::RunWith;
using testing::TempFolder;

// "F01.PAD" ... in directory order.
std::string FileName(int i) {
  // The zero in front keeps name order equal to number order up to 99 files; without it F10.PAD
  // would sort before F2.PAD.
  char buf[16];
  std::snprintf(buf, sizeof buf, "F%02d.PAD", i);
  return buf;
}

// The names are relative, so the files land in the current folder, and a TempFolder must stand
// before the call. With n = 0 the folder holds OTHER.RED alone, which is the "no file" case.
void MakeFiles(int n) {
  for (int i = 1; i <= n; ++i) std::ofstream(FileName(i)) << "x";
  std::ofstream("OTHER.RED") << "x";  // another extension: never listed
}

std::string Trim(std::string s) {
  size_t a = s.find_first_not_of(' ');
  // A string of blanks ends here; going on would call substr with npos, which throws.
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

struct ChooserRun {
  // Held by pointer so that the machine outlives RunChooser and its screen can be examined after
  // the chooser has returned.
  std::unique_ptr<pc::HeadlessMachine> hm = std::make_unique<pc::HeadlessMachine>();
  std::string result;
  size_t keys_left = 0;
  // The names shown on lines 1..count (screen rows 3...), read at the
  // chooser's name columns.
  std::vector<std::string> Lines(int first_col, int count) const {
    std::vector<std::string> out;
    // A name sits at the right end of a field of 17 columns. F01.PAD has 7 characters, so 10
    // blanks come first and Trim removes them.
    for (int i = 0; i < count; ++i) out.push_back(Trim(hm->Text(first_col, 3 + i, 17)));
    return out;
  }
  // The line (1-based) that carries the bar, 0 when none.
  int BarLine(int bar_col) const {
    int found = 0;
    // Line n of the list is on screen row n + 2. The loop goes one line past the 21 of the long
    // list, so a bar drawn one row too low comes back as 22 and not as 0.
    for (int line = 1; line <= 22; ++line) {
      if (hm->Attr(bar_col, line + 2) == 78) {
        EXPECT_EQ(found, 0) << "two bars";
        found = line;
      }
    }
    return found;
  }
};

ChooserRun RunChooser(int files, const pc::KeyScript& keys, bool short_list,
                      const char* shot = nullptr) {
  // Built before MakeFiles and gone when the function returns; what remains for the checks is the
  // screen, the result and the key count.
  TempFolder folder;
  MakeFiles(files);
  ChooserRun r;
  RunWith(*r.hm, keys, [&] {
    // The two choosers get the extension in different letters, while the files on disk end in
    // capital PAD.
    r.result = short_list ? ChooseFileShortList("pad") : ChooseFile("PAD");
    // Taken inside the run, after the chooser has returned, so the picture shows the screen as the
    // chooser left it.
    if (shot) r.hm->Screenshot(testing::OutputDir() / shot);
  });
  r.keys_left = r.hm->KeysLeft();
  return r;
}

std::vector<std::string> Names(int from, int to) {
  std::vector<std::string> v;
  // Both ends count: Names(5, 25) gives 21 names, one full page of the long list.
  for (int i = from; i <= to; ++i) v.push_back(FileName(i));
  return v;
}

// n presses of a cursor key after the keys of s.
pc::KeyScript Downs(int n, pc::KeyScript s = {}) {
  // The presses go after the keys already in s, so nested calls read from the inside out: Ups(1,
  // Downs(3)) is three Downs and then one Up.
  for (int i = 0; i < n; ++i) s.Ext(pc::key::Down);
  return s;
}
pc::KeyScript Ups(int n, pc::KeyScript s = {}) {
  for (int i = 0; i < n; ++i) s.Ext(pc::key::Up);
  return s;
}

// The name field begins one column before the place where BarLine looks for the bar colour, hence
// a pair of constants for each chooser.
constexpr int kLongNames = 28;   // ChooseFile: inner window from screen column 28
constexpr int kLongBar = 29;
constexpr int kShortNames = 23;  // ChooseFileShortList
constexpr int kShortBar = 24;

TEST(ChooseFileTest, NoFileShowsNenhumUntilEsc) {
  // Had Enter closed the notice, the Down key (scan code 80) and Esc would still be waiting. The
  // empty result alone could not tell the two apart, so the key count decides.
  ChooserRun r = RunChooser(0, pc::KeyScript().Text("x").Enter().Ext(80).Esc(), false);
  EXPECT_EQ(r.result, "");
  EXPECT_EQ(r.keys_left, 0u) << "only Esc ends the notice";
  EXPECT_EQ(r.hm->Text(28, 3, 14), "        Nenhum");
  // Eight blanks and the six letters of Nenhum fill columns 28 to 41, so 41 is the last letter and
  // 42 the first cleared cell.
  EXPECT_EQ(r.hm->Attr(41, 3), 31);
  EXPECT_EQ(r.hm->Attr(42, 3), 17) << "the rest of the line cleared in 17";
  EXPECT_EQ(r.hm->Attr(49, 3), 17);
  EXPECT_EQ(r.hm->Char(27, 1), 0xC9);
  EXPECT_EQ(r.hm->Char(50, 5), 0xBC);
  EXPECT_EQ(r.hm->Text(28, 1, 22), " Arquivos Disponiveis ");
}

TEST(ChooseFileTest, OneFileBarStaysAndEnterPicksIt) {
  // With one file each press wraps back onto the same line.
  ChooserRun r = RunChooser(1, Ups(1, Downs(3)).Enter(), false);
  EXPECT_EQ(r.result, "F01.PAD");
  EXPECT_EQ(r.BarLine(kLongBar), 1);
  EXPECT_EQ(r.hm->Char(27, 5), 0xC8) << "frame on rows 1 to N + 4";
  EXPECT_EQ(r.hm->Text(38, 3, 7), "F01.PAD") << "the name ends at column 44";
  for (int x = 29; x <= 44; ++x) EXPECT_EQ(r.hm->Attr(x, 3), 78) << x;
  for (int x = 45; x <= 48; ++x) EXPECT_EQ(r.hm->Attr(x, 3), 68) << x;
}

// 21 names take rows 3 to 23 and the frame ends on row N + 4 = 25, the last of the screen. This is
// the longest list that shows whole, so the names must stand still while the bar wraps.
TEST(ChooseFileTest, TwentyOneFilesWrapWithoutScrolling) {
  struct Case {
    pc::KeyScript keys;
    std::string want;
    int line;
  } cases[] = {
      {Downs(20).Enter(), FileName(21), 21},
      {Downs(21).Enter(), FileName(1), 1},      // down on the last wraps to the first
      {Ups(1).Enter(), FileName(21), 21},       // up on the first wraps to the last
      {Ups(2).Enter(), FileName(20), 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    ChooserRun r = RunChooser(21, c.keys, false);
    EXPECT_EQ(r.result, c.want);
    EXPECT_EQ(r.BarLine(kLongBar), c.line);
    EXPECT_EQ(r.Lines(kLongNames, 21), Names(1, 21));
    EXPECT_EQ(r.hm->Char(27, 25), 0xC8) << "the window reaches row 25";
    EXPECT_EQ(r.hm->Char(50, 25), 0xBC);
  }
}

TEST(ChooseFileTest, ThirtyFilesScroll) {
  struct Case {
    const char* what;
    pc::KeyScript keys;
    int want, first, line;
  } cases[] = {
      {"down on line 21", Downs(21).Enter(), 22, 2, 21},
      {"down on file 30", Downs(30).Enter(), 1, 1, 1},
      {"up on file 1", Ups(1).Enter(), 30, 10, 21},
      {"down past the end and back up", Ups(21, Downs(25)).Enter(), 5, 5, 1},
      {"up once more scrolls by one", Ups(22, Downs(25)).Enter(), 4, 4, 1},
      {"down then up within the page", Ups(2, Downs(5)).Enter(), 4, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text is compared as a std::string, since == on two char pointers would compare
    // addresses.
    ChooserRun r = RunChooser(30, c.keys, false,
                              std::string(c.what) == "up on file 1" ? "digitkit-chooser-30.png"
                                                                    : nullptr);
    EXPECT_EQ(r.result, FileName(c.want));
    EXPECT_EQ(r.Lines(kLongNames, 21), Names(c.first, c.first + 20));
    EXPECT_EQ(r.BarLine(kLongBar), c.line);
    EXPECT_EQ(r.hm->Char(27, 25), 0xC8);
  }
}

TEST(ChooseFileTest, TwentyFiveFilesScrollAsWell) {
  // The two routes must end on the same page: one Up jumps to the end, while 24 Downs move the bar
  // 20 lines and then scroll 4 times. The top file is 25 - 20 = 5 both times.
  ChooserRun up = RunChooser(25, Ups(1).Enter(), false);
  EXPECT_EQ(up.result, FileName(25));
  EXPECT_EQ(up.Lines(kLongNames, 21), Names(5, 25));
  EXPECT_EQ(up.BarLine(kLongBar), 21);
  ChooserRun down = RunChooser(25, Downs(24).Enter(), false);
  EXPECT_EQ(down.result, FileName(25));
  EXPECT_EQ(down.Lines(kLongNames, 21), Names(5, 25));
  EXPECT_EQ(down.BarLine(kLongBar), 21);
}

TEST(ChooseFileTest, EscAfterMovingGivesNothing) {
  ChooserRun r = RunChooser(30, Downs(23).Esc(), false);
  EXPECT_EQ(r.result, "");
  EXPECT_EQ(r.keys_left, 0u);
}

TEST(ChooseFileTest, OtherKeysAreIgnoredButCapitalHAndPMove) {
  // The letters P and H have codes 80 and 72, the scan codes of Down and Up. The bar goes 1, 2, 3,
  // 2, 3, and the other characters leave it where it is.
  ChooserRun r = RunChooser(5, pc::KeyScript().Text("xyPPaH").Key(' ').Text("P").Enter(), false);
  EXPECT_EQ(r.result, FileName(3));
}

TEST(ChooseFileTest, TwelveCharacterNameAndAnyCaseExtension) {
  TempFolder folder;
  std::ofstream("ABCDEFGH.PAD") << "x";
  std::ofstream("b.Pad") << "x";
  std::ofstream("c.padx") << "x";
  pc::HeadlessMachine hm;
  std::string result;
  RunWith(hm, pc::KeyScript().Ext(80).Enter(), [&] { result = ChooseFile("pad"); });
  EXPECT_EQ(hm.Text(33, 3, 12), "ABCDEFGH.PAD") << "17 - 12 = 5 blanks in front";
  EXPECT_EQ(hm.Char(32, 3), ' ');
  EXPECT_EQ(Trim(hm.Text(28, 4, 17)), "B.PAD") << "in capitals, as DOS shows names";
  // c.padx would have come third, on row 5; an extension that merely begins with pad does not
  // match.
  EXPECT_EQ(Trim(hm.Text(28, 5, 17)), "");
  EXPECT_EQ(result, "B.PAD");
}

TEST(ChooseFileShortListTest, TwentyFiveFilesListOnlyTheFirstTwenty) {
  // Entry 20 is the end of the list although 25 files exist, so wrapping goes between 1 and 20 and
  // the names shown stay the same.
  struct Case {
    pc::KeyScript keys;
    int want, line;
  } cases[] = {
      {Ups(1).Enter(), 20, 20},     // up on the first goes to entry 20
      {Downs(20).Enter(), 1, 1},    // down on entry 20 wraps to 1
      {Downs(19).Enter(), 20, 20},
      {Downs(3).Enter(), 4, 4},
  };
  for (const Case& c : cases) {
    ChooserRun r = RunChooser(25, c.keys, true, c.want == 20 && c.line == 20 ? "digitkit-shortlist-25.png" : nullptr);
    EXPECT_EQ(r.result, FileName(c.want));
    EXPECT_EQ(r.BarLine(kShortBar), c.line);
    EXPECT_EQ(r.Lines(kShortNames, 20), Names(1, 20));
    // Names stand on rows 3 to 22, so row 23 is where a 21st would appear.
    EXPECT_EQ(Trim(r.hm->Text(kShortNames, 23, 17)), "") << "no 21st name";
    EXPECT_EQ(r.hm->Char(22, 24), 0xC8) << "frame on rows 1 to 24";
    EXPECT_EQ(r.hm->Char(45, 24), 0xBC);
    EXPECT_EQ(r.hm->Text(33, 3, 7), FileName(1)) << "names end at column 39";
  }
}

TEST(ChooseFileShortListTest, NoFileShowsNenhumUntilEnter) {
  // The keys are the reverse of those for ChooseFile: if Esc closed this notice, the letter and
  // Enter would be left over.
  ChooserRun r = RunChooser(0, pc::KeyScript().Esc().Text("a").Enter(), true);
  EXPECT_EQ(r.result, "");
  EXPECT_EQ(r.keys_left, 0u) << "Esc does not end the notice, Enter does";
  EXPECT_EQ(r.hm->Text(23, 3, 14), "        Nenhum");
  EXPECT_EQ(r.hm->Char(22, 1), 0xC9);
  EXPECT_EQ(r.hm->Char(45, 5), 0xBC);
}

TEST(ChooseFileShortListTest, EscGivesNothingAndOneFileStays) {
  ChooserRun esc = RunChooser(3, Downs(2).Esc(), true);
  EXPECT_EQ(esc.result, "");
  // The Up comes first here, then the two Downs.
  ChooserRun one = RunChooser(1, Downs(2, Ups(1)).Enter(), true);
  EXPECT_EQ(one.result, FileName(1));
  EXPECT_EQ(one.BarLine(kShortBar), 1);
}

}  // namespace
}  // namespace digitkit
