// Menu item 2: the training set-up (pattern file, distance and noise), the
// graphic training loop with its class display, and the network's save.
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "common/numform.h"
#include "digcpn/program.h"
#include "digitkit/core/by_extension.h"
#include "digitkit/file_choosers.h"
#include "digitkit/line_editor.h"
#include "digitkit/pattern_editor.h"
#include "digitkit/windows.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/graph.h"

namespace digcpn {

namespace {

// A whole percentage from 0 to hi as typed (a number without a fractional
// part); nullopt for anything else.
std::optional<int> WholePercent(const std::string& answer, int hi) {
  const std::optional<double> v = rn::ParseReal(answer);
  if (!v || *v != std::floor(*v) || *v < 0 || *v > hi) return std::nullopt;
  return static_cast<int>(*v);
}

// Asks in the current (top) window until the answer is empty or a whole
// percentage from 0 to hi; returns it, nullopt for the empty answer.
std::optional<int> AskPercent(const char* question, int hi) {
  for (;;) {
    pc::ClrScr();
    pc::Write(question);
    const std::string answer = digitkit::ReadLine(2);
    if (answer.empty()) return std::nullopt;
    if (const std::optional<int> v = WholePercent(answer, hi)) return v;
  }
}

// The overwrite question for the network file, drawn straight on the
// screen. True for "S".
bool AskOverwrite(const std::string& name) {
  pc::Window(23, 12, 57, 14);
  digitkit::FrameWindow("", digitkit::SingleFrame, 31, 31);
  pc::TextAttr() = 31;
  pc::ClrScr();
  pc::GotoXY(2, 1);
  pc::Write("OVERWRITE " + name + " ? (S/N)");
  pc::TextAttr() = 17;
  pc::ClrEol();
  for (;;) {
    const uint8_t k = static_cast<uint8_t>(std::toupper(pc::ReadKey()));
    if (k == 'S') return true;
    if (k == 'N' || k == pc::key::Enter) return false;
  }
}

bool IsVga(const Program& p) { return p.graphDriver == pc::VGA; }

}  // namespace

std::string IntegerText(int32_t n) { return std::to_string(n); }

void DrawViewportFrame() {
  pc::ViewPortType vp{};
  pc::GetViewSettings(vp);
  pc::SetLineStyle(pc::SolidLn, 0, pc::ThickWidth);
  pc::Rectangle(0, 0, vp.x2 - vp.x1, vp.y2 - vp.y1);
}

void DrawTitleBar(Program& p, int x1, int y1, int x2, const std::string& title) {
  const int th = pc::TextHeight("M");
  pc::SetFillStyle(pc::SolidFill, 3);
  pc::SetViewPort(x1, y1, x2, y1 + th + 8, true);
  pc::ClearViewPort();
  if (!IsVga(p)) pc::SetColor(0);
  pc::Bar(1, 1, x2 - x1 - 2, th + 7);
  DrawViewportFrame();
  pc::SetTextJustify(pc::CenterText, pc::CenterText);
  pc::OutTextXY((x2 - x1 - 2) / 2, (th + 6) / 2, title);
  pc::GraphDefaults();
}

void DrawPrototypes(Program& p, int count, int digit) {
  const PrototypeBlock& b = p.layer.block;
  const int maxX = pc::GetMaxX();
  const int maxY = pc::GetMaxY();
  const int th = pc::TextHeight("M");
  const int u = maxX / 64, x0 = maxX / 32, y0 = maxY / 12, dx = maxX / 7, dy = maxY / 5;
  for (int s = 0; s <= count; ++s) {
    const int sc = s % 7, sr = s / 7;
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 6; ++c) {
        const bool lit = s < count && s < kMaxClasses &&
                         b.patterns[(r - 1) * 6 + c][s + 1] == Real6(1);
        pc::SetFillStyle(pc::SolidFill, lit ? 15 : 0);
        pc::Bar((c - 1) * u + x0 + sc * dx, (r - 1) * u + y0 + sr * dy, c * u + x0 + sc * dx,
                r * u + y0 + sr * dy);
      }
    }
  }
  const int ybar = maxY - th - 8;
  pc::SetFillStyle(pc::SolidFill, 3);
  pc::Bar(0, ybar, maxX, maxY);
  pc::Line(0, ybar, maxX, ybar);
  DrawViewportFrame();
  if (!IsVga(p)) pc::SetColor(0);
  pc::OutTextXY(5, (2 * maxY - th - 16) / 2,
                "Nº Classes : " + IntegerText(count) + "   Digito : " + IntegerText(digit) +
                    "   Passo : " + IntegerText(p.displayStep));
  ++p.displayStep;
}

void TrainPrototypes(Program& p) {
  ClassLayer& L = p.layer;
  const uint32_t clearSeed = ClockSeedNow();
  StartTraining(L, p.rng, clearSeed, ClockSeedNow());
  int step = 1;

  // Graphics: the adapter as detected, but an EGA runs the CGA driver in
  // its mode 0.
  pc::DetectGraph(p.graphDriver, p.graphMode);
  if (p.graphDriver == pc::EGA || p.graphDriver == pc::EGA64) {
    p.graphDriver = pc::CGA;
    p.graphMode = pc::CGAC0;
  }
  int driver = p.graphDriver, mode = p.graphMode;
  pc::InitGraph(driver, mode, " ");
  p.graphResult = pc::GraphResult();
  if (p.graphResult != pc::grOk) {
    // The message goes on the screen row below the noise window: written
    // at the cursor inside that one-row window it would scroll out of
    // sight at once.
    pc::Window(1, 1, 80, 25);
    pc::GotoXY(19, 14);
    pc::WriteLn("Erro Gráfico : " + pc::GraphErrorMsg(p.graphResult));
    pc::Delay(1000);
    pc::Halt(1);
  }

  DrawViewportFrame();
  DrawTitleBar(p, 0, 0, pc::GetMaxX(), "Classes Reconhecidas pela rede");
  p.displayStep = 1;

  bool end = false;
  while (!end) {
    do {
      const Presentation r = Present(L, p.rng, ClockSeedNow());
      DrawPrototypes(p, L.classCount, r.digit);
      FinishPresentation(L, step);
    } while (step != kTrainingSteps + 1 && !pc::KeyPressed());
    if (step == kTrainingSteps + 1 || pc::ReadKey() == pc::key::Esc) end = true;
  }
  // The last ageing may have removed a class and moved the ones above it
  // down; their output patterns follow them before the network is kept.
  BinarisePrototypes(L);
  pc::RestoreCrtMode();
}

void TrainingSetup(Program& p) {
  ClassLayer& L = p.layer;
  const std::string name = digitkit::ChooseFileShortList("PAD");
  if (name.empty()) return;
  if (const FileResult r = LoadPatternsOrPrototypes(L, pc::HostFileName(name));
      r != FileResult::Ok) {
    ShowFileError(p, name, r);
    return;
  }
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 0;
  pc::ClrScr();

  digitkit::OpenWindowAt(p.windows, 19, 11, 40, 3, " Distancia ", 31, 31);
  if (const std::optional<int> v = AskPercent("Distancia de Hamming (0 a 50%) : ", 50)) {
    L.hammingThreshold = ThresholdFromPercent(*v);
  }
  pc::ClrScr();
  digitkit::OpenWindowAt(p.windows, 19, 11, 40, 3, " Ruido ", 31, 31);
  if (const std::optional<int> v = AskPercent("Ruido de treinamento (0 a 20%) : ", 20)) {
    L.noiseCells = NoiseCellsFromPercent(*v);
  }

  TrainPrototypes(p);
  digitkit::CloseWindow(p.windows);
  digitkit::CloseWindow(p.windows);

  const std::string network = digitkit::NameWithExtension(name, "RED");
  bool save = true;
  if (digitkit::DataFileExists(network)) save = AskOverwrite(network);
  if (save) {
    if (const FileResult r = SavePatternsOrPrototypes(L, pc::HostFileName(network));
        r != FileResult::Ok) {
      pc::Window(1, 1, 80, 25);
      ShowFileError(p, network, r);
    }
  }
}

}  // namespace digcpn
