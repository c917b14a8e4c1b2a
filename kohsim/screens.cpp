/*
 * Paints fixed boxes and screens in absolute cells, then puts the window and paper back for the
 * next writer. A typical error box sets yellow on red, writes full-width rows, lays the frame over
 * their edges, waits and clears its rectangle. The waits differ: WaitForEsc consumes keys up to
 * and including Esc, while AwaitKey leaves the key for whoever reads next. The file message and
 * error boxes compute their columns from the text, and ReadNumberField repeats its input until it
 * parses.
 */
#include "kohsim/screens.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/numform.h"
#include "kohsim/screen_helpers.h"
#include "pc/cp860.h"
#include "pc/crt.h"
#include "pc/dos.h"

namespace kohsim {

namespace {

// Clears a box's rectangle and leaves paper 1 and ink 7, as every error box
// of the menu and the dialogs leaves the screen.
void ClearBox(int x1, int y1, int x2, int y2) {
  // ClearArea resets window and paper but not the ink, which is still that of the frame drawn
  // last.
  ClearArea(x1, y1, x2, y2);
  pc::TextColor(7);
}

void WaitForEsc() {
  while (pc::ReadKey() != pc::key::Esc) {
  }
}

}  // namespace

void ShowTitleScreen() {
  pc::Delay(400);
  // The window is 47 columns by 14 rows and the positions below are relative to it. The frame
  // stops at column 46, so its last corner does not wrap and scroll the window.
  pc::Window(17, 8, 63, 21);
  pc::TextBackground(1);
  pc::ClrScr();
  DrawFrame(2, 7, 2, 1, 46, 14);
  pc::TextColor(15);
  WriteAt(6, 3, " Simulador Gráfico do aprendizado de");
  WriteAt(16, 6, "  REDES NEURAIS");
  WriteAt(9, 8, " Utilizando Camada de KOHONEN");
  WriteAt(18, 10, " Versao 2.0");
  // The credit line: the name in white, its label in grey in front of it.
  WriteAt(20, 12, "Redes Neurais");
  pc::TextColor(7);
  WriteAt(8, 12, "Disciplina:");
  pc::AwaitKey();
  pc::TextBackground(0);
  // Cleared while the small window is still set, so the rest of the screen stays as it was.
  pc::ClrScr();
  pc::Window(1, 1, 80, 25);
  pc::TextBackground(1);
  pc::TextColor(7);
}

void DrawMainScreen() {
  pc::TextBackground(0);
  pc::ClrScr();
  SetCursorVisible(false);
  DrawFrame(2, 7, 2, 1, 79, 25);
  WriteAt(18, 1, " Simulador de aprendizado de REDES NEURAIS ");
  pc::TextBackground(1);
  pc::TextColor(7);
  WriteAt(3, 2, Blanks(76));
  WriteAt(3, 4, Blanks(76));
  // Each word starts with a blank where its command letter goes, so the letters can be written in
  // white afterwards. Five blanks from column 3 put the first gap at column 8, where "C" is
  // written; changing a word or a gap means moving the letters after it.
  WriteAt(3, 3,
          Blanks(5) + " luster" + Blanks(6) + " esos Iniciais" + Blanks(7) + " imulação" +
              Blanks(7) + " isual" + Blanks(7) + " im" + Blanks(5));
  pc::TextColor(15);
  WriteAt(8, 3, "C");
  WriteAt(21, 3, "P");
  WriteAt(42, 3, "S");
  WriteAt(58, 3, "V");
  WriteAt(71, 3, "F");
  DrawFrame(3, 7, 4, 2, 77, 4);
}

void ShowWeightsUndefined() {
  pc::TextColor(14);
  pc::TextBackground(4);
  WriteAt(22, 6, Blanks(34));
  WriteAt(22, 7, "   Pesos Iniciais não definidos   ");
  WriteAt(22, 8, Blanks(34));
  DrawFrame(2, 15, 23, 6, 54, 8);
  Beep();
  pc::AwaitKey();
  ClearBox(22, 6, 55, 8);
}

void ShowWeightError() {
  SetCursorVisible(false);
  pc::TextColor(14);
  pc::TextBackground(4);
  const char* lines[] = {"",
                         "         ERRO          ",
                         "",
                         "    Peso incorreto     ",
                         "  Fora do circulo de   ",
                         "  de raio unitario     ",
                         "",
                         "      Tecle <ESC>      ",
                         ""};
  int y = 9;
  for (const char* line : lines) {
    // An empty entry stands for a blank row of the full 23 columns. The other lines must be padded
    // to that width by hand, or the old screen would show through the red box.
    WriteAt(56, y++, *line ? std::string(line) : Blanks(23));
  }
  DrawFrame(2, 14, 56, 9, 78, 17);
  Beep();
  WaitForEsc();
  ClearBox(56, 9, 78, 17);
  // The cursor comes back on here, unlike after the other boxes, so typing can go on in a field.
  SetCursorVisible(true);
}

void ShowClusterError(ClusterKind edited) {
  // Both positions leave room for 36 columns: 3 to 38 on the left half, 43 to 78 on the right.
  const int left = edited == ClusterKind::Circle ? 3 : 43;
  pc::TextColor(14);
  pc::TextBackground(4);
  const char* lines[] = {"",
                         "                ERRO                ",
                         "",
                         "  Definicao do Cluster incorreta    ",
                         "  Cluster fora do circulo de raio 1 ",
                         "",
                         "  Tecle <ESC> e redefina o Cluster  ",
                         ""};
  int y = 17;
  for (const char* line : lines) {
    WriteAt(left, y++, *line ? std::string(line) : Blanks(36));
  }
  DrawFrame(2, 14, left, 17, left + 35, 24);
  Beep();
  WaitForEsc();
  ClearBox(left, 17, left + 35, 24);
}

void ShowCountError() {
  pc::TextColor(14);
  pc::TextBackground(4);
  WriteAt(23, 15, "  Erro:Tem de estar entre 1 e 30 ");
  // Rows 14 and 16 need no blanks first, since the frame's horizontal lines fill them from corner
  // to corner.
  DrawFrame(3, 14, 23, 14, 56, 16);
  WaitForEsc();
  ClearBox(22, 6, 58, 20);
}

namespace {

// The columns of a file message box: its left column and its width.
struct FileMessageBox {
  int left, width, len;
};

FileMessageBox FileMessageColumns(std::string_view text) {
  // The not-found box is 27 columns wide from column 26 with its text after
  // three blanks ("   Arquivo nao encontrado  ", frame from 27 to 51);
  // longer texts widen the box around the same centre.
  const int len = static_cast<int>(pc::ToCp860(text).size());
  const int width = std::max(27, len + 5);
  // A text of 30 columns gives width 35 and left column 22, so the box covers columns 22 to 56. Up
  // to 71 columns of text keep the box and its cleared margin on the screen.
  return {39 - (width - 1) / 2, width, len};
}

}  // namespace

void DrawFileMessage(std::string_view text) {
  const FileMessageBox b = FileMessageColumns(text);
  // At the minimum width the text starts after three blanks however short it is; only wider boxes
  // centre it. With 30 columns in 35 the lead is 2 and the remaining 3 go to the right.
  const int lead = b.width == 27 ? 3 : (b.width - b.len) / 2;
  pc::TextColor(14);
  pc::TextBackground(4);
  WriteAt(b.left, 6, Blanks(b.width));
  WriteAt(b.left, 7, Blanks(lead) + std::string(text) + Blanks(b.width - lead - b.len));
  WriteAt(b.left, 8, Blanks(b.width));
  DrawFrame(2, 15, b.left + 1, 6, b.left + b.width - 2, 8);
}

void ShowFileMessage(std::string_view text) {
  DrawFileMessage(text);
  pc::Delay(2500);
  // Computed again from the same text, so the cleared area matches the box drawn; it reaches one
  // column further left and one row above and below.
  const FileMessageBox b = FileMessageColumns(text);
  ClearArea(b.left - 1, 5, b.left + b.width - 1, 9);
}

void ShowErrorBox(std::string_view text) {
  const std::string esc = "Tecle <ESC>";
  const int len = static_cast<int>(pc::ToCp860(text).size());
  // The minimum of 33 puts the box at columns 23 to 55, with 11 blanks on each side of the Esc
  // line. An odd blank left over by centring goes to the right.
  const int width = std::max(33, len + 6);
  const int left = 39 - (width - 1) / 2;
  auto centred = [&](std::string_view t, int n) {
    const int lead = (width - n) / 2;
    return Blanks(lead) + std::string(t) + Blanks(width - lead - n);
  };
  pc::TextColor(14);
  pc::TextBackground(4);
  WriteAt(left, 6, Blanks(width));
  WriteAt(left, 7, centred(text, len));
  WriteAt(left, 8, centred(esc, static_cast<int>(esc.size())));
  WriteAt(left, 9, Blanks(width));
  DrawFrame(2, 15, left + 1, 6, left + width - 2, 9);
  Beep();
  WaitForEsc();
  ClearArea(left - 1, 5, left + width - 1, 10);
}

void ReadNumberField(BlankWidth blank, rn::Real6& value) {
  // The start is kept because ReadLn moves the cursor to the next line, and a retry has to return
  // to the same field.
  const int x = pc::WhereX();
  const int y = pc::WhereY();
  for (;;) {
    std::string text = pc::ReadLn();
    // Cut before parsing, so "123456789" is read as 12345678. value is written only once the text
    // parses.
    if (text.size() > 8) text.resize(8);
    if (const std::optional<rn::Real6> v = rn::ParseReal6(text)) {
      value = *v;
      return;
    }
    SetCursorVisible(false);
    pc::GotoXY(x, y);
    pc::Write(Blanks(blank == BlankWidth::Wide ? 12 : 4));
    pc::GotoXY(x, y);
    SetCursorVisible(true);
  }
}

}  // namespace kohsim
