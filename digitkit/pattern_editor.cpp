#include "digitkit/pattern_editor.h"

#include <array>
#include <cctype>
#include <vector>

#include "common/safe_file.h"
#include "digitkit/line_editor.h"
#include "digitkit/screen.h"
#include "pc/crt.h"
#include "pc/dos.h"

namespace digitkit {

namespace {

constexpr uint8_t kDarkAttr = 68;
constexpr uint8_t kLitAttr = 255;
constexpr uint8_t kCursorAttr = 17;
constexpr int64_t kPatternFileBytes = static_cast<int64_t>(kPatternFileSize);

using Grid = std::array<std::array<std::array<int8_t, kPatternColumns + 1>, kPatternRows + 1>,
                        kDigitCount>;  // [digit][row 1-9][column 1-6]

// A grid cell is two screen cells: a one-row window cleared in its colour.
void DrawCell(int digit, int row, int column, uint8_t attr) {
  const int k = digit % 5;
  const int x = 15 * k + 2 * column + 2;
  const int y = row + (digit < 5 ? 3 : 13);
  pc::Window(x, y, x + 1, y);
  pc::TextAttr() = attr;
  pc::ClrScr();
}

uint8_t CellAttr(int8_t v) { return v == kDark ? kDarkAttr : kLitAttr; }

void DrawEditorScreen() {
  pc::TextAttr() = 0;
  pc::Window(1, 1, 80, 25);
  pc::ClrScr();
  pc::TextAttr() = 48;
  const std::string left(14, ' '), right(13, ' ');
  pc::GotoXY(4, 1);
  pc::Write(left + "***   ENTRAR COM OS PADROES DOS NUMEROS   ***" + right);
  pc::GotoXY(4, 2);
  pc::Write(left + std::string(45, '-') + right);
  pc::GotoXY(4, 24);
  pc::Write(left + "Teclas permitidas : ESC, RET, TAB, ");
  pc::WriteBytes("\x1B, \x1A, \x19, \x18");
  pc::Write(right);
}

void DrawPrompt(int digit) {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 30;
  pc::GotoXY(4, 25);
  pc::Write(std::string(19, ' ') + "Entre com o padrao do algarismo '" + std::to_string(digit) +
            "'" + std::string(18, ' '));
}

// A typed name that the dialog takes: 1 to 8 characters without '.' that
// make a DOS name (accented letters of the code page too; no blanks,
// separators, wildcards or control characters).
bool AcceptableName(const std::string& name) {
  return name.find('.') == std::string::npos && rn::IsDosFileName(name);
}

// The current drive has room for a new pattern file (an unknown free space
// counts as room).
bool RoomForPatterns() {
  const int64_t free = pc::DiskFree(0);
  return free < 0 || free >= kPatternFileBytes;
}

// Writes through the routine; a failed write asks abort or retry.
bool SaveWithRetry(WindowStack& stack, const std::string& name, const PatternSaveRoutine& save) {
  for (;;) {
    if (save.save && save.save(name)) return true;
    bool give_up = false;
    DiskFullDialog(stack, name, give_up);
    if (give_up) return false;
  }
}

// The overwrite question in the dialog's rectangle, widened on both sides
// when the question is longer than the dialog's line. True for "S".
bool AskOverwrite(const std::string& name) {
  const std::string question = "OVERWRITE " + name + " ? (S/N)";
  int left = 27, right = 53;
  const int needed = static_cast<int>(question.size()) + 1 + 2;  // text, cursor, frame
  if (needed > right - left + 1) {
    const int extra = needed - (right - left + 1);
    left = std::max(1, left - extra / 2);
    right = std::min(80, right + (extra - extra / 2));
  }
  pc::Window(left, 12, right, 14);
  std::vector<uint8_t> under(WindowBufferSize());
  ScreenSaveWindow(under);
  FrameWindow("", SingleFrame, 31, 31);
  pc::TextAttr() = 31;
  pc::ClrScr();
  pc::WriteBytes(question);
  pc::TextAttr() = 17;
  pc::ClrEol();
  uint8_t k;
  do {
    k = static_cast<uint8_t>(std::toupper(pc::ReadKey()));
  } while (k != pc::key::Enter && k != 'N' && k != 'S');
  if (k != 'S') {
    // The next name is asked in the dialog's own rectangle: take the wider
    // box away first.
    pc::Window(left, 12, right, 14);
    ScreenRestoreWindow(under);
  }
  return k == 'S';
}

}  // namespace

void PatternEditor(WindowStack& stack, PatternSet& patterns, const PatternSaveRoutine& save) {
  DrawEditorScreen();
  Grid grid;
  for (int d = 0; d < kDigitCount; ++d) {
    for (int r = 1; r <= kPatternRows; ++r) {
      for (int c = 1; c <= kPatternColumns; ++c) {
        grid[d][r][c] = kDark;
        DrawCell(d, r, c, kDarkAttr);
      }
    }
  }
  for (int d = 0; d < kDigitCount; ++d) {
    int r = 1, c = 1;
    DrawCell(d, r, c, kCursorAttr);
    bool finished = false;
    while (!finished) {
      DrawPrompt(d);
      uint8_t k;
      do {
        k = pc::ReadKey();
      } while (k != pc::key::Tab && k != pc::key::Enter && k != pc::key::Esc &&
               k != pc::key::Up && k != pc::key::Left && k != pc::key::Right &&
               k != pc::key::Down);
      switch (k) {
        case pc::key::Esc:
          return;
        case pc::key::Tab:
          DrawCell(d, r, c, CellAttr(grid[d][r][c]));
          finished = true;
          break;
        case pc::key::Enter:
          grid[d][r][c] = grid[d][r][c] == kDark ? kLit : kDark;
          DrawCell(d, r, c, CellAttr(grid[d][r][c]));
          break;
        default:
          DrawCell(d, r, c, CellAttr(grid[d][r][c]));
          if (k == pc::key::Right) c = c == kPatternColumns ? 1 : c + 1;
          if (k == pc::key::Left) c = c == 1 ? kPatternColumns : c - 1;
          if (k == pc::key::Up) r = r == 1 ? kPatternRows : r - 1;
          if (k == pc::key::Down) r = r == kPatternRows ? 1 : r + 1;
          DrawCell(d, r, c, kCursorAttr);
          break;
      }
    }
  }
  for (int d = 0; d < kDigitCount; ++d) {
    for (int r = 1; r <= kPatternRows; ++r) {
      for (int c = 1; c <= kPatternColumns; ++c) patterns[d].At(r, c) = grid[d][r][c];
    }
  }
  SavePatternDialog(stack, ".pad", save);
}

bool SavePatternDialog(WindowStack& stack, std::string_view ext, const PatternSaveRoutine& save) {
  const std::string extension(ext.substr(0, 63));
  for (;;) {
    pc::Window(27, 12, 53, 14);
    FrameWindow(" Salve padrao no arquivo ", SingleFrame, 31, 31);
    pc::TextAttr() = 31;
    pc::ClrScr();
    std::string name = ReadLine(10);
    while (!AcceptableName(name)) {
      pc::ClrScr();
      name = ReadLine(10);
    }
    name += extension;
    if (!DataFileExists(name)) {
      if (save.check_free_space) {
        while (!RoomForPatterns()) {
          bool give_up = false;
          DiskFullDialog(stack, name, give_up);
          if (give_up) return false;
        }
      }
      return SaveWithRetry(stack, name, save);
    }
    if (AskOverwrite(name)) return SaveWithRetry(stack, name, save);
  }
}

bool DataFileExists(std::string_view name) {
  // What the name is, is known before it is opened, and the open does not
  // wait: a pipe of that name is no file.
  return rn::IsReadableFile(pc::HostFileName(name));
}

void DiskFullDialog(WindowStack& stack, std::string_view name, bool& give_up) {
  give_up = false;
  OpenWindowAt(stack, 22, 12, 36, 3, " Disco Cheio ", 31, 31);
  pc::WriteBytes("  ");
  pc::WriteBytes(name);
  pc::GotoXY(18, 1);
  pc::Write("[A]bort  [R]etry");
  pc::TextAttr() = 17;
  pc::ClrEol();
  uint8_t k;
  do {
    k = static_cast<uint8_t>(std::toupper(pc::ReadKey()));
  } while (k != 'A' && k != 'R');
  give_up = k == 'A';
  CloseWindow(stack);
}

}  // namespace digitkit
