// Menu item 3: a stored network with the pattern file of the same name,
// digits presented one at a time with noise, and the statistics run with
// its table and its "*.EST" file.
#include <optional>
#include <string>

#include "common/numform.h"
#include "digbp/core/operation.h"
#include "digbp/program.h"
#include "digitkit/core/by_extension.h"
#include "digitkit/file_choosers.h"
#include "digitkit/line_editor.h"
#include "digitkit/pattern_editor.h"
#include "digitkit/windows.h"
#include "pc/crt.h"

namespace digbp {

namespace {

// The noise is shown without decimals, while p.operationNoise keeps the fraction that was typed.
// The full-screen window is set first because the position is given in screen coordinates.
void WriteNoise(const Program& p) {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 15;
  WriteAt(36, 20, "Ruido : " + rn::FormatReal(p.operationNoise.Value(), 2, 0) + "%");
}

void DrawOperationScreen(Program& p) {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 0;
  pc::ClrScr();
  pc::TextAttr() = 48;
  WriteAt(4, 1, "                      ****  MODO DE OPERACAO ****               " + Blanks(9));
  WriteAt(4, 2, "                      ---------------------------               " + Blanks(9));
  WriteAt(4, 25, "         <R>uido           <O>peracao          <E>statistica    " + Blanks(9));
  // Each entry into the operation mode starts without noise. This must come before WriteNoise,
  // which shows the value.
  p.operationNoise = Real6(0.0);
  pc::TextAttr() = 15;
  WriteAt(21, 6, "Padrao");
  WriteAt(37, 6, "Entrada");
  WriteNoise(p);
  WriteAt(55, 6, "Saida");
  pc::TextAttr() = 68;
  for (int k = 1; k <= 3; ++k)
    for (int r = 1; r <= 9; ++r)
      for (int c = 1; c <= 6; ++c) {
        // Each cell is a window two columns wide and one row high, cleared in red. Panel 1 covers
        // columns 18 to 29, panel 2 columns 35 to 46 and panel 3 columns 52 to 63, all in rows 9
        // to 17; for k = 2 and c = 1 the cell is columns 35 and 36.
        pc::Window(17 * k + 2 * c - 1, r + 8, 17 * k + 2 * c, r + 8);
        pc::ClrScr();
      }
  // Without this, later writes would be confined to the last cell's window.
  pc::Window(1, 1, 80, 25);
}

// Presents digit d and shows the clean pattern, the input and the answer.
std::optional<int> Show(Program& p, int d) {
  // The noisy copy on panel 2 is read from p.net after PresentDigit has run, so the panels are
  // drawn afterwards. With no answer, panel 3 is shown all dark.
  const std::optional<int> answer =
      PresentDigit(p.net, p.patterns, d, p.operationNoise, p.rng, ClockSeed());
  digitkit::DrawPatternPanel(1, p.patterns[d]);
  digitkit::DrawPatternPanel(2, p.net.noisyPatterns[d]);
  digitkit::DrawPatternPanel(3, answer ? p.patterns[*answer] : Pattern::AllDark());
  return answer;
}

void PresentationMode(Program& p) {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 31;
  WriteAt(4, 24, Blanks(28) + "MODO DE OPERACAO" + Blanks(29));
  for (;;) {
    const uint8_t k = pc::ReadKey();
    // Esc leads back to CommandLoop, not to the options menu. Keys other than Esc and the digits
    // are ignored.
    if (k == pc::key::Esc) return;
    if (k >= '0' && k <= '9') Show(p, k - '0');
  }
}

void NoiseQuestion(Program& p) {
  digitkit::OpenWindowAt(p.windows, 21, 20, 40, 3, " Ruido ", 31, 31);
  for (;;) {
    pc::ClrScr();
    pc::Write("  Valor entre 0 e 20% : ");
    const std::string text = digitkit::ReadLine(12);
    // An empty answer keeps the noise as it was. Text that is not a number, or a value such as
    // 20.5, asks again; 0 and 20 themselves are accepted.
    if (text.empty()) break;
    const std::optional<Real6> v = rn::ParseReal6(text);
    if (v && *v >= Real6(0.0) && *v <= Real6(20.0)) {
      p.operationNoise = *v;
      break;
    }
  }
  digitkit::CloseWindow(p.windows);
  WriteNoise(p);
}

void StatusLine(const std::string& tail) {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 31;
  // The 21 blanks and 28 letters put the tail at column 53. With 24 blanks as tail the bar ends at
  // column 76, the last column that CommandLoop wipes.
  WriteAt(4, 24, Blanks(21) + "GERA ESTATISTICA DE OPERACAO" + tail);
}

void StatisticsRunScreen(Program& p, const std::string& operationName) {
  StatusLine(Blanks(24));
  StatisticsRun run;
  uint8_t lastKey = 'E';
  do {
    RecordPresentation(run, Show(p, run.nextDigit));
    // The number shown is one more than the presentations made.
    StatusLine("     N = " + rn::FormatInt(run.presentations + 1, 3) + Blanks(11));
    // KeyPressed is asked first so that the run does not stop to wait for a key. An Esc is kept in
    // lastKey until nextDigit is 0 again; another key pressed in the meantime replaces it and the
    // run goes on.
    if (pc::KeyPressed()) lastKey = pc::ReadKey();
  } while (!(lastKey == pc::key::Esc && run.nextDigit == 0));

  // The rates replace whatever table training left in p.trainer. They must be stored before the
  // windows below show them and before the file is written, since both read this table.
  StoreRates(run, p.trainer.table);
  digitkit::OpenWindowAt(p.windows, 25, 5, 30, 3, "", 31, 31);
  pc::Write("    Tabela  Estatística    ");
  pc::TextAttr() = 17;
  pc::ClrEol();
  digitkit::OpenWindowAt(p.windows, 25, 9, 30, 14, "", 31, 31);
  for (int m = 0; m <= 9; ++m) {
    // Digit m has its rate in entry m + 1, as a fraction: 0.9 is shown as 90%.
    pc::Write("   Padrao[" + rn::FormatInt(m) + "]        " +
              rn::FormatReal((p.trainer.table[m + 1] * Real6(100.0)).Value(), 2, 0) + "%");
    pc::WriteLn();
  }
  pc::WriteLn();
  pc::Write("   Média Geral      " +
            rn::FormatReal(MeanRatePercent(p.trainer.table).Value(), 2, 0) + "%");
  pc::TextAttr() = 17;
  pc::ClrEol();
  pc::ReadKey();
  // Two windows were opened, so two are closed, the rates first and then the title.
  digitkit::CloseWindow(p.windows);
  digitkit::CloseWindow(p.windows);

  digitkit::OpenWindowAt(p.windows, 19, 12, 44, 3, "", 31, 31);
  pc::Write(" Salva tabela com Estatistica ( S/N ) ?");
  pc::TextAttr() = 17;
  pc::ClrEol();
  uint8_t k = 0;
  do {
    k = ReadUpperKey();
  } while (k != 'S' && k != 'N');
  digitkit::CloseWindow(p.windows);
  if (k != 'S') return;
  // operationName is the pattern file's name and only lends its stem: "A.PAD" gives "A.EST". An
  // existing file of that name is replaced without a question.
  const std::string name = digitkit::NameWithExtension(operationName, "EST");
  if (digitkit::DataFileExists(name)) {
    WriteFile(p, name);
  } else {
    WriteNewFile(p, name, kStatisticsBlockSize);
  }
}

void CommandLoop(Program& p, const std::string& operationName) {
  bool quit = false;
  while (!quit) {
    const uint8_t k = ReadUpperKey();
    if (k == pc::key::Esc) {
      quit = true;
    } else if (k == 'O') {
      PresentationMode(p);
    } else if (k == 'R') {
      NoiseQuestion(p);
    } else if (k == 'E') {
      StatisticsRunScreen(p, operationName);
    }
    // After each key, the message bar in row 24 is wiped in black and the full-screen window
    // restored, so the next command starts from the same screen state.
    pc::TextAttr() = 0;
    pc::Window(1, 1, 80, 25);
    WriteAt(1, 24, Blanks(76));
  }
}

}  // namespace

void OperationMode(Program& p) {
  p.net.trainingStage = 2;
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 0;
  pc::ClrScr();
  for (;;) {
    const std::string chosen = digitkit::ChooseFile("red");
    // An empty choice is the way out before a network is in operation. Every failure below returns
    // to the chooser instead.
    if (chosen.empty()) return;
    // A refused network file leaves the network in memory as it was.
    if (!LoadFile(p, chosen)) continue;
    const std::string patternName = digitkit::NameWithExtension(chosen, "PAD");
    // By now the chosen network is already in memory, and it stays there when its pattern file is
    // missing or refused.
    if (!digitkit::DataFileExists(patternName)) {
      ShowErrorBox(p, patternName, "Nao encontrado ! <ESC>");
      continue;
    }
    if (!LoadFile(p, patternName)) continue;
    DrawOperationScreen(p);
    CommandLoop(p, patternName);
    return;
  }
}

}  // namespace digbp
