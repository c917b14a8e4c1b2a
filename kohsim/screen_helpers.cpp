/*
 * Works on the shared text screen, where the current window, cursor and colours carry over from
 * one call to the next. AskFileName joins most of the pieces: it frames a box with DrawFrame,
 * reads the name with EditTextField, lists files on "?" and removes box and list with ClearArea.
 * LookUpFile and ChoosePlotAdapter draw nothing and only report on a file name and on the graphics
 * adapter.
 */
#include "kohsim/screen_helpers.h"

#include <string>

#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/graph.h"

namespace kohsim {

void SetCursorVisible(bool visible) {
  if (visible) {
    pc::SetCursorShape(6, 7);
  } else {
    pc::SetCursorShape(32, 32);
  }
}

void Beep() {
  // Sound only starts the tone, so the delay sets its length and NoSound must follow, or it would
  // go on sounding.
  pc::Sound(1000);
  pc::Delay(160);
  pc::NoSound();
}

namespace {

// The six characters of a frame style, in code page 860: upper-left,
// horizontal, upper-right, vertical, lower-left, lower-right.
struct FrameChars {
  char ul, hor, ur, ver, ll, lr;
};

FrameChars CharsOf(int style) {
  switch (style) {
    case 2:
      return {'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};
    case 3:
      return {'\xD5', '\xCD', '\xB8', '\xB3', '\xD4', '\xBE'};
    default:
      return {'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};
  }
}

}  // namespace

void DrawFrame(int style, int colour, int x1, int y1, int x2, int y2) {
  const FrameChars f = CharsOf(style);
  pc::TextColor(static_cast<uint8_t>(colour));
  const int inner = x2 - x1 - 1;
  std::string top(1, f.ul);
  std::string bottom(1, f.ll);
  // From x1 = 23 to x2 = 56 there are 32 line characters between the corners. The test also keeps
  // a negative width from turning into a huge size_t.
  if (inner > 0) {
    top.append(static_cast<size_t>(inner), f.hor);
    bottom.append(static_cast<size_t>(inner), f.hor);
  }
  top += f.ur;
  bottom += f.lr;
  pc::GotoXY(x1, y1);
  pc::WriteBytes(top);
  pc::GotoXY(x1, y2);
  pc::WriteBytes(bottom);
  const std::string side(1, f.ver);
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    pc::GotoXY(x1, y);
    pc::WriteBytes(side);
    pc::GotoXY(x2, y);
    pc::WriteBytes(side);
  }
  pc::GotoXY(x1 + 1, y1 + 1);
}

// The entry is built in line, so text keeps its old value until Enter. count stays the length of
// line and echo stays column + count, which lets Backspace find the cell to blank.
void EditTextField(std::string& text, bool& typed, int max_len, int row, int column) {
  typed = false;
  std::string line;
  int count = 0;
  int echo = column;
  auto echo_char = [&](char c) {
    pc::GotoXY(echo, row);
    pc::WriteChar(static_cast<uint8_t>(c));
    line += c;
    ++count;
    ++echo;
  };
  for (;;) {
    pc::GotoXY(echo, row);
    SetCursorVisible(count < max_len);
    const uint8_t code = pc::ReadKey();
    if (code == pc::key::Enter) break;
    if (count < max_len && code >= 32 && code <= 126) {
      // Room is tested before the "0" goes in, so a one-character field
      // still takes "0." from a '.'.
      if (code == '.' && count == 0) echo_char('0');
      echo_char(static_cast<char>(code));
    } else if (code == pc::key::Backspace && count > 0) {
      --echo;
      pc::GotoXY(echo, row);
      pc::WriteChar(' ');
      line.pop_back();
      --count;
    }
  }
  if (!line.empty()) {
    text = line;
    typed = true;
  } else {
    text.assign(1, '0');
  }
  SetCursorVisible(false);
}

void ListDataFiles(std::string_view mask) {
  pc::SearchRec rec;
  int rc = pc::FindFirst(mask, pc::attr::Archive, rec);
  while (rc == 0) {
    pc::WriteBytes(rec.name);  // code page 860, as DOS names it
    pc::WriteLn();
    rc = pc::FindNext(rec);
  }
}

void ClearArea(int x1, int y1, int x2, int y2) {
  // The small window confines ClrScr to the rectangle; without it the whole screen would go.
  pc::Window(x1, y1, x2, y2);
  pc::TextBackground(0);
  pc::ClrScr();
  pc::Window(1, 1, 80, 25);
  pc::TextBackground(1);
}

std::string AskFileName(std::string_view prompt, int field_column, std::string_view mask) {
  pc::WriteAt(23, 6, pc::Blanks(33));
  pc::WriteAt(23, 8, pc::Blanks(33));
  pc::WriteAt(23, 7, prompt);
  // The frame comes last because its left side covers the first column of the blanks and the
  // prompt.
  DrawFrame(3, 7, 23, 6, 56, 8);
  std::string text;
  bool typed = false;
  for (;;) {
    EditTextField(text, typed, 8, 7, field_column);
    if (text != "?") break;
    pc::Window(25, 10, 50, 20);
    // Positions now count from the window, so (1, 1) is screen cell (25, 10), and a long list
    // scrolls inside these 11 rows instead of over the dialog.
    pc::GotoXY(1, 1);
    ListDataFiles(mask);
    pc::Window(1, 1, 80, 25);
    pc::WriteAt(48, 7, pc::Blanks(8));
  }
  ClearArea(22, 6, 57, 20);
  // An empty entry leaves "0" in text, so typed has to decide: Enter alone gives an empty name,
  // while a typed 0 gives "0".
  return typed ? text : std::string();
}

NamedFile LookUpFile(std::string_view name) {
  NamedFile f;
  f.path = pc::HostFileName(name);
  f.found = !pc::FSearch(name, pc::GetEnv("PATH")).empty();
  return f;
}

PlotAdapter ChoosePlotAdapter() {
  int driver = pc::Detect, mode = 0;
  pc::DetectGraph(driver, mode);
  if (driver >= pc::EGA) return PlotAdapter{pc::EGA, pc::EGALo, 380, true};
  return PlotAdapter{pc::CGA, pc::CGAHi, 410, false};
}

}  // namespace kohsim
