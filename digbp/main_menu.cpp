// The program body: the opening window, the options menu, the damage of a
// stored network, the network save step, and the file helpers that every
// screen shares.
#include <cctype>
#include <string>

#include "common/random.h"
#include "digbp/core/network.h"
#include "digbp/core/operation.h"
#include "digbp/program.h"
#include "digitkit/core/by_extension.h"
#include "digitkit/file_choosers.h"
#include "digitkit/line_editor.h"
#include "digitkit/pattern_editor.h"
#include "digitkit/windows.h"
#include "pc/crt.h"
#include "pc/dos.h"

namespace digbp {

// Callers in the core take the seed as a plain number, so the clock is read here. Two calls within
// the same hundredth of a second give the same seed.
uint32_t ClockSeed() {
  uint16_t h = 0, m = 0, s = 0, hs = 0;
  pc::GetTime(h, m, s, hs);
  return rn::ClockSeed(h, m, s, hs);
}


// Lower and upper case answers come out alike, so callers compare with capitals only: 's' and 'S'
// both arrive as 'S'. Digits, Esc and Enter pass unchanged.
uint8_t ReadUpperKey() {
  return static_cast<uint8_t>(std::toupper(pc::ReadKey()));
}

// ---- files -------------------------------------------------------------------

digitkit::ByExtensionTargets FileTargets(Program& p) {
  // The lambdas below hold p by reference, so the targets must not outlive p. LoadFile and
  // WriteFile build them anew for each call.
  digitkit::ByExtensionTargets t;
  t.patterns = &p.patterns;
  t.network_record = [&p] {
    const std::string bytes = EncodeNetworkBlock(p.net.block);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  };
  // The record is decoded into a separate block first and copied into p.net only when it was
  // accepted, so a refused record changes nothing. Only p.net.block is replaced; trainingStage and
  // the noisy patterns are not touched here.
  t.take_network_record = [&p](std::span<const uint8_t> record) {
    const std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
    std::optional<NetworkBlock> block = DecodeNetworkBlock(bytes);
    if (!block) return false;
    p.net.block = *block;
    return true;
  };
  // Both texts are made from the same p.trainer.table, so a file gets whatever training or a
  // statistics run stored there last.
  t.table_text = [&p] { return FormatPerformanceTable(p.trainer.table); };
  t.statistics_text = [&p] { return FormatStatisticsBlock(p.trainer.table); };
  return t;
}

// The name starts in column 3 and the text in column 18, which leaves 15 columns for the name. An
// 8.3 name takes at most 12; a name longer than 15 would be partly overwritten by the text.
void ShowErrorBox(Program& p, const std::string& name, std::string_view text) {
  digitkit::OpenWindowAt(p.windows, 18, 12, 43, 3, " Erro ", 31, 31);
  WriteAt(1, 1, "  ");
  pc::WriteBytes(name);
  WriteAt(18, 1, text);
  pc::TextAttr() = 17;
  pc::ClrEol();
  while (ReadUpperKey() != pc::key::Esc) {
  }
  digitkit::CloseWindow(p.windows);
}

bool LoadFile(Program& p, const std::string& name) {
  const digitkit::FileResult r = digitkit::LoadByExtension(pc::HostFileName(name), FileTargets(p));
  switch (r) {
    case digitkit::FileResult::kOk:
      return true;
    case digitkit::FileResult::kNotFound:
      ShowErrorBox(p, name, "Nao encontrado ! <ESC>");
      return false;
    default:
      // Too short, not of the network's size, or counts or weights beyond the
      // network's limits (a network file of another program shares the extension).
      ShowErrorBox(p, name, "Arquivo invalido <ESC>");
      return false;
  }
}

bool WriteFile(Program& p, const std::string& name) {
  for (;;) {
    const digitkit::FileResult r =
        digitkit::SaveByExtension(pc::HostFileName(name), FileTargets(p));
    // kNoLayout means that no retry can help, so it ends the loop with false and without a dialog.
    // Every other result except kOk leads to the dialog and, unless the user gives up, to a new
    // attempt.
    if (r == digitkit::FileResult::kOk || r == digitkit::FileResult::kNoLayout) {
      return r == digitkit::FileResult::kOk;
    }
    bool giveUp = false;
    digitkit::DiskFullDialog(p.windows, name, giveUp);
    if (giveUp) return false;
  }
}

namespace {
// An unknown free space (a drive that does not say) is taken as enough:
// the write itself then tells whether it went through.
bool HasRoom(int64_t size) {
  const int64_t free = pc::DiskFree(0);
  return free < 0 || free >= size;
}
}  // namespace

// The loop repeats only while room is lacking and the user wants another try. With 500 bytes free
// and a size of 600 the dialog comes up; if space has been freed by the next turn, the file is
// written.
void WriteNewFile(Program& p, const std::string& name, int64_t size) {
  bool giveUp = true;
  do {
    if (HasRoom(size)) {
      // The result is not used: WriteFile has its own retry dialog, so once it returns there is
      // nothing left to ask and the loop ends.
      WriteFile(p, name);
      giveUp = true;
    } else {
      digitkit::DiskFullDialog(p.windows, name, giveUp);
    }
  } while (!giveUp);
}

void SaveNetworkFile(Program& p) {
  // Only the extension changes: a chosen "A.PAD" is stored as "A.RED". Callers must therefore have
  // set chosenFileName before this step.
  p.networkFileName = digitkit::NameWithExtension(p.chosenFileName, "RED");
  if (digitkit::DataFileExists(p.networkFileName)) {
    pc::Window(23, 12, 57, 14);
    digitkit::FrameWindow("", digitkit::SingleFrame, 31, 31);
    pc::TextAttr() = 31;
    pc::ClrScr();
    WriteAt(2, 1, "OVERWRITE ");
    pc::WriteBytes(p.networkFileName);
    pc::Write(" ? (S/[N])");
    pc::TextAttr() = 17;
    pc::ClrEol();
    for (;;) {
      const uint8_t k = ReadUpperKey();
      if (k == 'S') {
        // An existing file is written without the free-space test; a failed write is still caught
        // by the dialog in WriteFile.
        WriteFile(p, p.networkFileName);
        return;
      }
      // Enter counts as the bracketed default N. The network then stays in memory but is not
      // stored.
      if (k == 'N' || k == pc::key::Enter) return;
    }
  }
  WriteNewFile(p, p.networkFileName, static_cast<int64_t>(kNetworkBlockSize));
}

// ---- screens ------------------------------------------------------------------

void ShowOpeningWindow() {
  pc::TextAttr() = 15;
  pc::ClrScr();
  // This first window, filled with cyan, lies two columns right of and one row below the real one.
  // The part left uncovered, columns 73 to 74 and row 21, looks like a shadow, so it must be drawn
  // first.
  pc::Window(8, 6, 74, 21);
  pc::TextAttr() = 51;
  pc::ClrScr();
  pc::TextAttr() = 31;
  pc::Window(6, 5, 72, 20);
  digitkit::FrameWindow(" Trabalho PrÁtico de Redes Neurais - V2.2 ", digitkit::SingleFrame, 31,
                        31);
  pc::ClrScr();
  auto line = [](int x, int y, std::string_view text) {
    WriteAt(x, y, text);
    pc::WriteLn();
  };
  auto arrowLine = [](int y, std::string_view text) {
    pc::GotoXY(15, y);
    pc::WriteChar(26);
    pc::Write(text);
    pc::WriteLn();
  };
  line(3, 3, "Reconhecimento de Algarismos pelo Método de Backpropagation");
  line(3, 4, "Com Opção de Simulação de Danos na Rede Neuronal");
  line(3, 6, "Disciplina :");
  arrowLine(7, " Redes Neurais Artificiais");
  line(3, 9, "Rede :");
  arrowLine(10, " 54 entradas, camada escondida de 1 a 30 neurônios");
  line(3, 12, "Programa :");
  arrowLine(13, " Desenhe os algarismos, treine e opere a rede");
  arrowLine(14, " e veja como os danos degradam o reconhecimento");
  pc::TextAttr() = 17;
  pc::ClrEol();
  while (pc::ReadKey() != pc::key::Enter) {
  }
}

void DrawOptionsMenu() {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 15;
  pc::ClrScr();
  pc::Window(27, 9, 53, 19);
  digitkit::FrameWindow(" Opçòes ", digitkit::SingleFrame, 31, 31);
  pc::TextAttr() = 31;
  pc::ClrScr();
  for (int i = 0; i < 4; ++i) {
    // Inside the frame, row 2 is screen row 11, which agrees with 2 x item + 9 for item 1. A
    // change of window or spacing must be matched in kMenuRowOffset.
    WriteAt(3, 2 * (i + 1), kMenuItems[static_cast<size_t>(i)]);
    pc::WriteLn();
  }
}

namespace {

void EnterPatterns(Program& p) {
  digitkit::PatternSaveRoutine save{
      [&p](const std::string& name) {
        return digitkit::SavePatternFile(pc::HostFileName(name), p.patterns) ==
               digitkit::FileResult::kOk;
      },
      /*check_free_space=*/true};
  digitkit::PatternEditor(p.windows, p.patterns, save);
}

// Menu item 4: damage a stored network and store it again.
void DamageStoredNetwork(Program& p) {
  // An empty choice or a refused file returns before the dialog, so the damage is applied only to
  // a network that was just loaded. The save step then proposes the same file name and asks before
  // overwriting.
  pc::TextAttr() = 31;
  p.chosenFileName = digitkit::ChooseFile("red");
  if (p.chosenFileName.empty()) return;
  pc::TextAttr() = 31;
  if (!LoadFile(p, p.chosenFileName)) return;
  DamageDialog(p);
  SaveNetworkFile(p);
}

// The same p goes to every item, so patterns, network and table stay in memory from one menu
// choice to the next.
void RunMenuItem(Program& p, int item) {
  switch (item) {
    case 1: EnterPatterns(p); break;
    case 2: TrainNetwork(p); break;
    case 3: OperationMode(p); break;
    default: DamageStoredNetwork(p); break;
  }
}

}  // namespace

void MainProgram(Program& p) {
  // A state handed in by a caller may still list open windows. The list is emptied before the
  // screen is set up; the network, patterns and other fields are kept.
  p.windows.top.reset();
  p.windows.count = 0;
  pc::TextMode(pc::CO80);
  ShowOpeningWindow();
  digitkit::RunOptionsMenu(
      {kMenuItems, kMenuRowOffset, DrawOptionsMenu, [&p](int item) { RunMenuItem(p, item); }},
      p.current, p.previous);
}

void MainProgram() {
  Program p;
  MainProgram(p);
}

}  // namespace digbp
