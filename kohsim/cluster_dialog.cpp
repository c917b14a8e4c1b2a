// Command C without a file: the cluster dialog. The count, then a random
// set or typed clusters and percentages.
#include <string>

#include "common/numform.h"
#include "kohsim/core/clusters.h"
#include "kohsim/program.h"
#include "kohsim/screen_helpers.h"
#include "kohsim/screens.h"
#include "pc/crt.h"
#include "pc/dos.h"

namespace kohsim {

namespace {

bool IsKey(uint8_t k, char upper) { return k == upper || k == upper + ('a' - 'A'); }

void Ink(int ink) { pc::TextColor(static_cast<uint8_t>(ink)); }

// Step 1: one digit from 1 to 7, no Enter.
int ReadClusterCount() {
  WriteAt(23, 6, Blanks(33));
  WriteAt(23, 8, Blanks(33));
  for (;;) {
    WriteAt(23, 7, "   Número de Clusters (1-7):     ");
    DrawFrame(3, 7, 24, 6, 54, 8);
    pc::GotoXY(52, 7);
    SetCursorVisible(true);
    const uint8_t k = pc::ReadKey();
    pc::GotoXY(52, 7);
    pc::WriteChar(k);
    const int count = k - 48;
    if (count >= 1 && count <= kMaxClusters) return count;
  }
}

// The random set did not fit: no cluster of that size lies inside the
// unit circle often enough to be drawn.
void ShowDimensionTooLarge() {
  Ink(14);
  pc::TextBackground(4);
  WriteAt(23, 16, Blanks(33));
  WriteAt(23, 17, "   Dimensão Máx grande demais    ");
  WriteAt(23, 18, "  Nenhum Cluster cabe no circulo ");
  WriteAt(23, 19, "          Tecle <ESC>            ");
  WriteAt(23, 20, Blanks(33));
  DrawFrame(2, 15, 24, 16, 54, 20);
  Beep();
  while (pc::ReadKey() != pc::key::Esc) {
  }
  ClearArea(23, 16, 55, 20);
  Ink(7);
}

// Step 4: the random set.
void RandomSet(Program& p) {
  State& st = p.st;
  for (;;) {
    Ink(7);
    WriteAt(23, 12, Blanks(33));
    WriteAt(23, 14, Blanks(33));
    WriteAt(23, 13, "  Dimensão Máx de Clusters=      ");
    DrawFrame(3, 7, 24, 12, 54, 14);
    pc::GotoXY(50, 13);
    SetCursorVisible(true);
    Real6 d;
    ReadNumberField(BlankWidth::Narrow, d);
    SetCursorVisible(false);
    if (RandomClusters(st, p.rng, d) == RandomClustersResult::Drawn) break;
    ShowDimensionTooLarge();
  }
  ClearArea(20, 12, 59, 14);
  const int count = st.clusters.count;
  WriteAt(20, 19, Blanks(40));
  WriteAt(20, 23, Blanks(40));
  WriteAt(20, 21, Blanks(40));
  WriteAt(20, 20, Blanks(9) + "Clusters   Sorteados" + Blanks(11));
  WriteAt(20, 22, "  Probabilidade de cada Cluster:" + Blanks(8));
  DrawFrame(3, 7, 21, 19, 58, 23);
  WriteAt(52, 22, rn::FormatReal(st.clusters.probability[count].Value(), 2, 1) + "%");
  while (pc::ReadKey() != pc::key::Esc) {
  }
  ClearArea(19, 12, 60, 23);
}

// Step 6, one cluster: the kind question and the entry. Returns when the
// cluster is done (taken, or left with Esc).
void TypeCluster(State& st, int k) {
  st.clustersDefined = true;
  st.weightsDefined = false;
  Ink(7);
  WriteAt(23, 12, Blanks(33));
  WriteAt(23, 15, Blanks(33));
  Ink(15);
  WriteAt(23, 13, Blanks(12) + "CLUSTER " + std::to_string(k) + Blanks(12));
  Ink(7);
  WriteAt(23, 14, Blanks(5) + " etangulo" + Blanks(7) + " irculo" + Blanks(5));
  Ink(15);
  WriteAt(28, 14, "R");
  WriteAt(44, 14, "C");
  DrawFrame(3, 7, 24, 12, 54, 15);
  for (;;) {
    const uint8_t key = pc::ReadKey();
    if (key == pc::key::Esc) break;
    const bool rect = IsKey(key, 'R');
    const bool circle = IsKey(key, 'C');
    if (!rect && !circle) continue;
    // The fields: rectangles on the left half, circles on the right.
    const int left = rect ? 3 : 42;
    st.editedKind = rect ? ClusterKind::Rectangle : ClusterKind::Circle;
    Ink(7);
    WriteAt(left, 17, Blanks(37));
    if (circle) WriteAt(left, 23, Blanks(37));
    WriteAt(left, 24, Blanks(37));
    Ink(15);
    WriteAt(left, 18, Blanks(8) + "Coordenadas do centro" + Blanks(8));
    WriteAt(left, 21, Blanks(14) + "Dimensão" + Blanks(15));
    Ink(7);
    WriteAt(left, 19, Blanks(4) + "x =" + Blanks(30));
    WriteAt(left, 20, Blanks(4) + "y =" + Blanks(30));
    if (rect) {
      WriteAt(left, 22, Blanks(4) + "Largura =" + Blanks(24));
      WriteAt(left, 23, Blanks(4) + "Altura  =" + Blanks(24));
    } else {
      WriteAt(left, 22, Blanks(4) + "Raio =" + Blanks(27));
    }
    DrawFrame(3, 7, left + 1, 17, left + 35, 24);
    SetCursorVisible(true);
    Real6 x, y, a, b;
    pc::GotoXY(left + 8, 19);
    ReadNumberField(BlankWidth::Wide, x);
    pc::GotoXY(left + 8, 20);
    ReadNumberField(BlankWidth::Wide, y);
    bool taken = false;
    if (rect) {
      pc::GotoXY(17, 22);
      ReadNumberField(BlankWidth::Wide, a);
      pc::GotoXY(17, 23);
      ReadNumberField(BlankWidth::Wide, b);
      SetCursorVisible(false);
      taken = SetRectangle(st, k, x, y, a, b);
    } else {
      pc::GotoXY(53, 22);
      ReadNumberField(BlankWidth::Wide, a);
      SetCursorVisible(false);
      taken = SetCircle(st, k, x, y, a);
    }
    if (!taken) ShowClusterError(st.editedKind);
    if (rect) {
      ClearArea(3, 17, 39, 24);
    } else {
      ClearArea(41, 17, 78, 24);
    }
    if (taken) break;
  }
  ClearArea(23, 12, 55, 15);
}

// Step 7: the percentages of clusters 1 to count - 1; the last one gets
// the rest.
void TypePercentages(State& st) {
  const int count = st.clusters.count;
  st.probabilitiesDefined = false;
  Ink(7);
  WriteAt(23, 12, Blanks(33));
  Ink(15);
  WriteAt(23, 13, Blanks(11) + "PORCENTAGEM" + Blanks(11));
  Ink(7);
  for (int k = 1; k <= count; ++k) {
    WriteAt(23, 13 + k, Blanks(10) + "p" + std::to_string(k) + " =" + Blanks(19));
  }
  WriteAt(23, count + 14, Blanks(33));
  DrawFrame(3, 7, 24, 12, 54, count + 14);
  Real6 rest = 100;
  // Negative percentages raise the rest; a rest beyond the range of a real
  // cannot be right either and is refused like one below 0.
  bool overflow = false;
  for (int k = 1; k <= count - 1; ++k) {
    SetCursorVisible(true);
    pc::GotoXY(39, 13 + k);
    ReadNumberField(BlankWidth::Wide, st.clusters.probability[k]);
    WriteAt(45, 13 + k, "%");
    try {
      rest = rest - st.clusters.probability[k];
    } catch (const rn::Real6Overflow&) {
      overflow = true;
    }
    SetCursorVisible(false);
  }
  if (overflow || rest < Real6(0)) {
    Ink(14);
    pc::TextBackground(4);
    WriteAt(23, 21, Blanks(33));
    WriteAt(23, 23, Blanks(33));
    WriteAt(23, 22, Blanks(5) + "Percentuais Incorretos" + Blanks(6));
    DrawFrame(2, 15, 24, 21, 54, 23);
    Beep();
    pc::AwaitKey();
    Ink(7);
    ClearArea(23, 21, 55, 23);
  } else {
    st.clusters.probability[count] = rest;
    WriteAt(39, 13 + count, rn::FormatReal(rest.Value(), 3, 1));
    WriteAt(45, 13 + count, "%");
    st.probabilitiesDefined = true;
    pc::Delay(400);
  }
  ClearArea(23, 12, 55, count + 14);
}

// The box of two choices on row 9: the line with the hot letters left out,
// then each letter in white in front of its word.
void DrawChoiceBox(const std::string& line, std::string_view first, int first_col,
                   std::string_view second, int second_col) {
  Ink(7);
  WriteAt(23, 8, Blanks(33));
  WriteAt(23, 10, Blanks(33));
  WriteAt(23, 9, line);
  Ink(15);
  WriteAt(first_col, 9, first);
  WriteAt(second_col, 9, second);
  DrawFrame(3, 7, 24, 6, 54, 10);
}

// Step 5: the typed set, until Esc.
void TypedSet(State& st) {
  DrawChoiceBox(Blanks(5) + " ipo" + Blanks(7) + " robabilidade" + Blanks(4), "T", 28, "P", 39);
  for (;;) {
    const uint8_t key = pc::ReadKey();
    if (key == pc::key::Esc) return;
    if (IsKey(key, 'T')) {
      for (int k = 1; k <= st.clusters.count; ++k) TypeCluster(st, k);
    } else if (IsKey(key, 'P')) {
      TypePercentages(st);
    }
  }
}

}  // namespace

void EditClusters(Program& p) {
  State& st = p.st;
  st.clusters.count = static_cast<int16_t>(ReadClusterCount());
  st.probabilitiesDefined = false;
  SetCursorVisible(false);
  DrawChoiceBox(Blanks(5) + " leatório" + Blanks(6) + " suário" + Blanks(6), "A", 28, "U", 43);
  for (;;) {
    const uint8_t key = pc::ReadKey();
    if (IsKey(key, 'A')) {
      RandomSet(p);
      break;
    }
    if (IsKey(key, 'U')) {
      TypedSet(st);
      break;
    }
    if (key == pc::key::Esc) break;
  }
  ClearArea(23, 6, 55, 10);
  Ink(7);
}

}  // namespace kohsim
