// The program body: the title window and the options menu with its three
// items; and the program's error box for files.
#include <array>
#include <string>
#include <string_view>

#include "digcpn/program.h"
#include "digitkit/line_editor.h"
#include "digitkit/pattern_editor.h"
#include "digitkit/windows.h"
#include "pc/crt.h"
#include "pc/dos.h"

namespace digcpn {

namespace {

constexpr std::array<std::string_view, 3> kMenuItems = {"Entrar com o Padráo", "Treinar a Rede",
                                                        "Operaçáo"};
// Item i of the menu stands on screen row 2i + 10.
constexpr int kMenuRowOffset = 10;

// Patterns drawn in the editor are saved through the program's own routine,
// without a free-space test.
void EnterPatterns(Program& p) {
  const digitkit::PatternSaveRoutine save{
      [&p](const std::string& name) {
        return SavePatternsOrPrototypes(p.layer, pc::HostFileName(name)) == FileResult::Ok;
      },
      /*check_free_space=*/false};
  digitkit::PatternEditor(p.windows, p.layer.patterns, save);
}

void RunMenuItem(Program& p, int item) {
  if (item == 1) {
    EnterPatterns(p);
  } else if (item == 2) {
    TrainingSetup(p);
  } else {
    RunOperationMode(p);
  }
}

}  // namespace

uint32_t ClockSeedNow() {
  uint16_t h = 0, m = 0, s = 0, hs = 0;
  pc::GetTime(h, m, s, hs);
  return rn::ClockSeed(h, m, s, hs);
}

void ShowTitleWindow() {
  pc::TextAttr() = 15;
  pc::ClrScr();
  pc::Window(6, 6, 76, 21);
  pc::TextAttr() = 51;
  pc::ClrScr();
  pc::TextAttr() = 31;
  pc::Window(4, 5, 74, 20);
  digitkit::FrameWindow(" Trabalho PrÁtico de Redes Neurais ", digitkit::SingleFrame, 31, 31);
  pc::ClrScr();
  pc::GotoXY(3, 2);
  pc::Write("Reconhecimento de Algarismos pelo Método de Counterpropagation-ART");
  struct Line {
    int col, row;
    bool arrow;
    const char* text;
  };
  static const Line kCredits[] = {
      {3, 5, false, "Disciplina :"},
      {7, 6, true, " Redes Neurais Artificiais"},
      {3, 8, false, "Orientação :"},
      {7, 9, true, " Professor da disciplina"},
      {3, 11, false, "Realização :"},
      {7, 12, true, " Grupo de trabalho da turma"},
      {7, 13, true, " Laboratório de Redes Neurais"},
  };
  for (const Line& l : kCredits) {
    pc::GotoXY(l.col, l.row);
    if (l.arrow) pc::WriteChar(26);
    pc::Write(l.text);
  }
  pc::GotoXY(1, 14);
  pc::TextAttr() = 17;
  pc::ClrEol();
  while (pc::ReadKey() != pc::key::Enter) {
  }
}

void DrawMenuBox() {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 15;
  pc::ClrScr();
  pc::Window(27, 10, 53, 18);
  digitkit::FrameWindow(" Opçòes ", digitkit::SingleFrame, 31, 31);
  pc::TextAttr() = 31;
  pc::ClrScr();
  for (int i = 0; i < 3; ++i) {
    pc::GotoXY(3, 2 * (i + 1));
    pc::WriteLn(kMenuItems[static_cast<size_t>(i)]);
  }
}

void RunMainMenu() {
  Program p;
  RunMainMenu(p);
}

void RunMainMenu(Program& p) {
  // The window stack starts empty (a fresh state).
  p.windows = digitkit::WindowStack{};
  pc::TextMode(pc::CO80);
  ShowTitleWindow();
  digitkit::RunOptionsMenu(
      {kMenuItems, kMenuRowOffset, DrawMenuBox, [&p](int item) { RunMenuItem(p, item); }},
      p.current, p.previous);
}

// The message (at most 17 characters, so that the line ends before the
// window's last column and does not scroll) stands at column 18.
void ShowFileError(Program& p, const std::string& name, const std::string& message) {
  digitkit::OpenWindowAt(p.windows, 18, 12, 43, 3, " Erro ", 31, 31);
  pc::Write("  " + name);
  pc::GotoXY(18, 1);
  pc::Write(message + " <ESC>");
  pc::TextAttr() = 17;
  pc::ClrEol();
  while (pc::ReadKey() != pc::key::Esc) {
  }
  digitkit::CloseWindow(p.windows);
}

void ShowFileError(Program& p, const std::string& name, FileResult r) {
  ShowFileError(p, name, FileResultText(r));
}

}  // namespace digcpn
