// Menu item 3: a trained network and its pattern file are loaded, and the
// user presents digits with an adjustable noise and sees the clean digit,
// the noisy input and the answer of the class that the input joins.
#include <cctype>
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

namespace digcpn {

namespace {

using pc::Blanks;
using pc::WriteAt;

// Selects the full screen first because the position is absolute. Rounding affects only the
// display: 7.6 is shown as 8, while the caller keeps 7.6.
void WriteNoise(Real6 noise) {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 15;
  WriteAt(36, 20, "Ruido : " + rn::FormatInt(rn::Round(noise), 2) + "%");
}

void DrawScreen(Real6 noise) {
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 0;
  pc::ClrScr();
  pc::TextAttr() = 48;
  // The text bars are 73 columns wide (here 22 + 27 + 24), so from column 4 they end at column 76.
  WriteAt(4, 1, Blanks(22) + "****  MODO DE OPERACAO ****" + Blanks(24));
  WriteAt(4, 2, Blanks(22) + std::string(27, '-') + Blanks(24));
  WriteAt(4, 25, Blanks(22) + "<R>uido           <O>peracao" + Blanks(23));
  pc::TextAttr() = 15;
  WriteAt(21, 6, "Padrao");
  WriteAt(37, 6, "Entrada");
  WriteAt(55, 6, "Saida");
  WriteNoise(noise);
  // Every cell of the three panels dark.
  const Pattern dark = Pattern::AllDark();
  for (int panel = 1; panel <= 3; ++panel) digitkit::DrawPatternPanel(panel, dark);
}

// The "O" mode: digits until Esc.
void PresentDigits(Program& p, Real6 noise) {
  ClassLayer& L = p.layer;
  pc::TextAttr() = 31;
  pc::Window(1, 1, 80, 25);
  WriteAt(4, 24, Blanks(28) + "MODO DE OPERACAO" + Blanks(29));
  for (;;) {
    const uint8_t k = pc::ReadKey();
    if (k == pc::key::Esc) return;
    if (k < '0' || k > '9') continue;
    const int d = k - '0';
    // A reference into the layer, so the noise goes into the copy below and the stored digit stays
    // clean for the next key.
    const Pattern& clean = L.patterns[d];
    Pattern input = clean;
    const int n = OperationNoiseCells(noise);
    // Slot 0 is unused, which leaves room for 11 picks. The highest noise, 20% of 54 cells, is
    // 10.8 and fits even when rounded up.
    std::array<int, 12> picks{};
    PickDistinctCells(p.rng, n, picks);
    // Negation swaps lit and dark because loaded cells are -1 or +1. The picks must be distinct: a
    // cell picked twice would flip back.
    for (int j = 1; j <= n; ++j) input.Cell(picks[j]) = static_cast<int8_t>(-input.Cell(picks[j]));
    const Pattern output = Recognise(L, input);
    digitkit::DrawPatternPanel(3, output);
    digitkit::DrawPatternPanel(1, clean);
    digitkit::DrawPatternPanel(2, input);
  }
}

// The "R" question; returns the new noise.
Real6 AskNoise(Program& p, Real6 noise) {
  pc::TextAttr() = 31;
  pc::Window(1, 1, 80, 25);
  WriteAt(4, 24, Blanks(32) + "Ruido" + Blanks(36));
  digitkit::OpenWindowAt(p.windows, 21, 20, 40, 3, " Ruido ", 31, 31);
  for (;;) {
    pc::ClrScr();
    pc::Write("  Valor entre 0 e 20% : ");
    const std::string answer = digitkit::ReadLine(12);
    // An empty answer keeps the noise passed in; an unreadable or out-of-range one asks again.
    if (answer.empty()) break;
    const std::optional<Real6> v = rn::ParseReal6(answer);
    // Both ends are accepted, and so are fractions such as 7.5.
    if (v && *v >= Real6(0) && *v <= Real6(20)) {
      noise = *v;
      break;
    }
  }
  // The box opens over row 20, where the noise line stands, so it is closed before the new value
  // is written there.
  digitkit::CloseWindow(p.windows);
  WriteNoise(noise);
  return noise;
}

}  // namespace

void RunOperationMode(Program& p) {
  ClassLayer& L = p.layer;
  // Seeded at each entry, so the noisy cells vary with the time of day.
  p.rng.SetSeed(ClockSeedNow());
  pc::Window(1, 1, 80, 25);
  pc::TextAttr() = 0;
  pc::ClrScr();
  const std::string name = digitkit::ChooseFileShortList("red");
  if (name.empty()) return;
  if (const FileResult r = LoadPatternsOrPrototypes(L, pc::HostFileName(name));
      r != FileResult::Ok) {
    ShowFileError(p, name, r);
    return;
  }
  // The pattern file must share the network's base name: DIGITOS.RED leads to DIGITOS.PAD. The
  // network is already in the layer here, so a return below leaves it beside the earlier patterns.
  const std::string patterns = digitkit::NameWithExtension(name, "PAD");
  if (!digitkit::DataFileExists(patterns)) {
    ShowFileError(p, patterns, FileResult::NotFound);
    return;
  }
  if (const FileResult r = LoadPatternsOrPrototypes(L, pc::HostFileName(patterns));
      r != FileResult::Ok) {
    ShowFileError(p, patterns, r);
    return;
  }

  // Local to this call, so each entry starts again without noise.
  Real6 noise(0);
  DrawScreen(noise);
  bool end = false;
  while (!end) {
    const uint8_t k = static_cast<uint8_t>(std::toupper(pc::ReadKey()));
    // Esc during digit presentation only returns to this loop; a second Esc ends the mode.
    if (k == pc::key::Esc) {
      end = true;
    } else if (k == 'O') {
      PresentDigits(p, noise);
    } else if (k == 'R') {
      noise = AskNoise(p, noise);
    }
    // Blanks in attribute 0 wipe the banner that either mode leaves on row 24; it ends at column
    // 76, hence the 76 blanks.
    pc::TextAttr() = 0;
    pc::Window(1, 1, 80, 25);
    WriteAt(1, 24, Blanks(76));
  }
}

}  // namespace digcpn
