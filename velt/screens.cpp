/*
 * Paints the text screens through the console layer and runs short key dialogs on top of them.
 * Ink, paper and the text window are shared console state, so a routine starts from what the one
 * before it left. DrawMainMenu lays the base, ShowTitle works in a smaller window and then gives
 * the full one back, and the boxes end by clearing their rectangle. EditGraphField stands apart:
 * it draws at pixel positions and hands its text back for the caller to parse.
 */
#include "velt/screens.h"

#include <optional>

#include "common/numform.h"
#include "common/warnings.h"
#include "kohsim/screen_helpers.h"
#include "pc/cp860.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/graph.h"

namespace velt {

using kohsim::DrawFrame;
using kohsim::EditTextField;
using kohsim::SetCursorVisible;

void Ink(int ink) { pc::TextColor(static_cast<uint8_t>(ink)); }
void Paper(int paper) { pc::TextBackground(static_cast<uint8_t>(paper)); }

// Expects a capital letter: 'S' (83) also matches 83 + 32 = 115, 's'.
bool IsKey(uint8_t k, char upper) { return k == upper || k == upper + ('a' - 'A'); }

void DrawMainMenu() {
  Paper(0);
  pc::ClrScr();
  SetCursorVisible(false);
  DrawFrame(2, 7, 2, 1, 79, 25);
  Ink(7);
  Paper(0);
  WriteAt(17, 1, " Simulador de aprendizado de REDES NEURONAIS ");
  Paper(1);
  Ink(7);
  // The bar's words lack their first letters. Each gap is filled below in ink 15: five blanks from
  // column 3 and one space put the C at column 8.
  WriteAt(3, 2, Blanks(76));
  WriteAt(3, 4, Blanks(76));
  WriteAt(3, 3,
          Blanks(5) + " lasses" + Blanks(6) + " aram.Iniciais" + Blanks(7) + " imulação" +
              Blanks(7) + " isual" + Blanks(7) + " im" + Blanks(5));
  Ink(15);
  WriteAt(8, 3, "C");
  WriteAt(21, 3, "P");
  WriteAt(42, 3, "S");
  WriteAt(58, 3, "V");
  WriteAt(71, 3, "F");
  DrawFrame(3, 7, 4, 2, 77, 4);
  pc::Window(1, 1, 80, 25);
  Paper(1);
  Ink(7);
}

bool ShowTitle() {
  pc::Delay(400);
  pc::Window(17, 7, 63, 21);
  Paper(1);
  pc::ClrScr();
  DrawFrame(2, 7, 2, 1, 46, 15);
  Ink(15);
  WriteAt(6, 2, "           - VELT 2.1 -            ");
  WriteAt(6, 3, "Simulador Gráfico do aprendizado de");
  WriteAt(15, 4, "REDES NEURONAIS");
  WriteAt(10, 5, "Utilizando BACKPROPAGATION ");
  WriteAt(13, 6, "de uma ou duas camadas");
  // The credits: the names in white before the question, their labels in
  // grey after it.
  WriteAt(12, 9, "Curso de Redes Neurais");
  WriteAt(9, 11, "Laboratório de Ensino");
  WriteAt(22, 12, "Edição Linux");
  WriteAt(7, 14, "Entre com numero de camadas (1 ou 2):");
  Ink(7);
  WriteAt(12, 8, "Material didático do");
  WriteAt(14, 10, "Preparado pelo");
  WriteAt(10, 12, "Versão:");
  bool two = false;
  for (;;) {
    const uint8_t k = pc::ReadKey();
    if (k == '1' || k == '2') {
      two = k == '2';
      break;
    }
  }
  Paper(0);
  // Clears just the title window, so it must come before the full window is restored.
  pc::ClrScr();
  pc::Window(1, 1, 80, 25);
  Paper(1);
  Ink(7);
  return two;
}

uint8_t AskInQuestionBox(std::string_view text33) {
  WriteAt(23, 6, Blanks(33));
  WriteAt(23, 8, Blanks(33));
  WriteAt(23, 7, text33);
  // Drawn after the text because its sides, columns 24 and 54, lie within the text's columns 23 to
  // 55.
  DrawFrame(3, 7, 24, 6, 54, 8);
  const uint8_t k = pc::ReadKey();
  ClearArea(23, 6, 55, 8);
  return k;
}

void DrawMessageBox(std::string_view text33) {
  Ink(14);
  Paper(4);
  WriteAt(23, 6, Blanks(33));
  WriteAt(23, 8, Blanks(33));
  WriteAt(23, 7, text33);
  DrawFrame(2, 15, 24, 6, 54, 8);
}

void RemoveMessageBox() {
  ClearArea(23, 5, 55, 9);
  Ink(14);
}

void ShowMessage(std::string_view text33) {
  DrawMessageBox(text33);
  pc::Delay(1000);
  RemoveMessageBox();
}

void ShowErrorBox(std::string_view text) {
  // Counted in CP860, where an accented letter is one byte and one column; its UTF-8 form would
  // count as two.
  const int len = static_cast<int>(pc::ToCp860(text).size());
  const int width = len + 6 > 33 ? len + 6 : 33;
  // A 20-column text gives width 33 and left 23, like the other boxes; 40 columns give width 46
  // and left 17.
  const int left = 39 - (width - 1) / 2;
  auto centred = [&](std::string_view t, int n) {
    const int lead = (width - n) / 2;
    return Blanks(lead) + std::string(t) + Blanks(width - lead - n);
  };
  Ink(14);
  Paper(4);
  WriteAt(left, 6, Blanks(width));
  WriteAt(left, 7, centred(text, len));
  WriteAt(left, 8, centred("Tecle <ESC>", 11));
  WriteAt(left, 9, Blanks(width));
  DrawFrame(2, 15, left + 1, 6, left + width - 2, 9);
  while (pc::ReadKey() != pc::key::Esc) {
  }
  ClearArea(left, 5, left + width - 1, 10);
  Ink(7);
}

std::string Fixed4(Real6 v) { return rn::FormatReal(v.Value(), 6, 4); }

void ValueField(int x, int y, int blanks, Real6& value) {
  WriteAt(x, y, Fixed4(value));
  pc::AwaitKey();
  for (;;) {
    WriteAt(x, y, Blanks(blanks));
    std::string text;
    bool typed = false;
    EditTextField(text, typed, 6, y, x);
    // Text that is no number starts the field again, blank. Without typed input the parsed number
    // is dropped and the old value stands.
    if (const std::optional<Real6> v = rn::ParseReal6(text)) {
      if (typed) value = *v;
      break;
    }
  }
  WriteAt(x, y, Fixed4(value));
}

void EditGraphField(std::string& text, bool& typed, int max_len, int y, int x, int colour) {
  typed = false;
  text.clear();
  pc::SetColor(colour);
  for (;;) {
    const uint8_t k = pc::ReadKey();
    if (k == pc::key::Enter) break;
    // Once the text is full, further printable keys fall through and are ignored; Backspace still
    // works.
    if (static_cast<int>(text.size()) < max_len && k >= 32 && k <= 126) {
      if (k == '.' && text.empty()) {
        text += '0';
        pc::OutTextXYBytes(x, y, "0");
        x += 8;
      }
      text += static_cast<char>(k);
      pc::OutTextXYBytes(x, y, std::string(1, static_cast<char>(k)));
      x += 8;
    } else if (k == pc::key::Backspace && !text.empty()) {
      x -= 8;
      // Redrawing the glyph in colour 0 blanks it on a black ground. The ink is then set back,
      // since the loop doesn't set it for each key.
      pc::SetColor(0);
      pc::OutTextXYBytes(x, y, std::string(1, text.back()));
      pc::SetColor(colour);
      text.pop_back();
    }
  }
  // Judged on the final text, so typing and then erasing everything counts as nothing typed. The
  // "0" gives the caller's parser a valid number.
  if (text.empty()) {
    RN_GCC12_FALSE_RESTRICT(text = "0";)
  } else {
    typed = true;
  }
}

}  // namespace velt
