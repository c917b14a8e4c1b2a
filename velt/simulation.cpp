// Command S: the training run on the graphics screen. The resume question,
// the fresh start, the static screen with its side panel, and the loop of
// iterations with the five display screens and the live keys.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/numform.h"
#include "kohsim/screen_helpers.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/graph.h"
#include "velt/core/regions.h"
#include "velt/core/simulation.h"
#include "velt/display.h"
#include "velt/program.h"
#include "velt/screens.h"

namespace velt {

using kohsim::DrawFrame;

namespace {

struct Pixel {
  int32_t x = 0, y = 0;
};

// What one call of Simulate keeps between frames: the outline images of
// the clusters and the positions drawn in the last frame, which the next
// frame erases. Indexed by slot (index 0 unused).
struct Drawing {
  GraphicsStart g;
  std::array<bool, 8> circle{};
  std::array<Pixel, 8> centre{};        // circle outline: centre
  std::array<int32_t, 8> radius{};      // and radius in pixels
  std::array<Pixel, 8> topLeft{};       // rectangle outline
  std::array<Pixel, 8> bottomRight{};
  std::array<Pixel, 8> lineFrom{};      // decision lines, slots 1 to 7
  std::array<Pixel, 8> lineTo{};
  std::array<Pixel, 8> marker{};        // cluster centres in the hidden plane
  std::array<std::array<Pixel, 9>, 8> corners{};  // octagons, corners 1 to 8
};

// The run's own state, made fresh at every entry.
struct Run {
  Real6 cell_half = kStartCellHalfSize;
  char screen = '2';
  bool end = false;
  Drawing draw;
};

int SlotColour(const Drawing& d, int slot) { return velt::SlotColour(slot, d.g.ega); }

std::string PanelNumber(Real6 v) { return rn::FormatReal(v.Value(), 5, 4); }

void ClearRect(int x1, int y1, int x2, int y2) {
  pc::SetFillStyle(pc::SolidFill, 0);
  pc::Bar(x1, y1, x2, y2);
}

void Text(int x, int y, int colour, std::string_view text) {
  pc::SetColor(colour);
  pc::OutTextXY(x, y, text);
}

// The two-colour CGA mode shows the even colours of the panel (the light
// red of the selected screen, the red of the iteration count and of the
// error) in black, on black: there they are drawn in white.
int PanelColour(const Drawing& d, int colour) {
  return d.g.ega || colour % 2 == 1 ? colour : 15;
}

// The five screen labels; the fifth reads "[-]  [+]" while the grid of
// screen 5 is shown.
void DrawScreenLabels(const Drawing& d, char selected, bool two_layers) {
  static const char* const kLabels[] = {"Tela [1]", "Tela [2]", "Tela [3]", "Tela [4]"};
  for (int i = 0; i < 4; ++i) {
    Text(540, 28 + 9 * i, selected == '1' + i ? PanelColour(d, 12) : 15, kLabels[i]);
  }
  ClearRect(540, 64, 540 + pc::TextWidth("Tela [5]"), 64 + pc::TextHeight("T"));
  if (selected == '5' && two_layers) {
    Text(540, 64, PanelColour(d, 12), "[-]  [+]");
  } else {
    Text(540, 64, 15, "Tela [5]");
  }
}

void DrawSidePanel(const State& st, const Run& run) {
  const TrainingParameters& t = st.live;
  Text(540, 1, 15, "ESC - Sai");
  Text(540, 9, 15, "[P] - Para");
  Text(540, 17, 15, "[C]amadas: ");
  Text(628, 17, 15, t.twoLayers ? "2" : "1");
  DrawScreenLabels(run.draw, run.screen, t.twoLayers);
  Text(540, 75, 15, "[T].Aprend.");
  Text(540, 83, 15, PanelNumber(t.learningRate));
  Text(540, 94, 15, "[F].Amortec.");
  Text(540, 102, 15, PanelNumber(t.damping));
  Text(540, 113, 15, "T.[M]omento ");
  Text(540, 121, 15, PanelNumber(t.momentum));
  Text(540, 132, 15, "Ganho ");
  Text(540, 140, 15, "A : ");
  Text(572, 140, 15, PanelNumber(t.gainA));
  Text(540, 149, 15, "B : ");
  Text(572, 149, 15, PanelNumber(t.gainB));
  Text(540, 161, 11, "Iteracao.");
  Text(540, 181, 11, "Erro.");
}

void DrawStaticScreen(State& st, Run& run) {
  const int pw = run.draw.g.plot_width;
  SetFullViewPort();
  Text(125, 1, 7, "Simulacao do aprendizado de REDES NEURONAIS");
  Text(173, 1, 7, ",~");
  DrawSidePanel(st, run);
  pc::SetColor(15);
  pc::Rectangle(114, 9, pw + 116, 181);
  DrawScales(run.draw.g.offset);
  SetPlotViewPort(pw);
  pc::ClearViewPort();
  // The outline images, once per call: the clusters cannot change here.
  const ClusterSet& c = st.clusters;
  Drawing& d = run.draw;
  for (int i = 3; i <= c.count + 2; ++i) {
    if (c.shape[i] == Shape::Circle) {
      d.circle[i] = true;
      d.centre[i] = {ScreenX(c.circleX[i], pw), ScreenY(c.circleY[i])};
      d.radius[i] = ScaledPixels(rn::Abs(c.circleRadius[i]), pw, 2);
    } else {
      d.circle[i] = false;
      const int32_t w = ScaledPixels(c.rectWidth[i], pw, 4);
      const int32_t h = ScaledPixels(c.rectHeight[i], kPlotHeight, 4);
      const int32_t x = ScreenX(c.rectX[i], pw);
      const int32_t y = ScreenY(c.rectY[i]);
      d.topLeft[i] = {x - w, y - h};
      d.bottomRight[i] = {x + w, y + h};
    }
  }
}

Pixel ToPixel(Point p, int pw) { return {ScreenX(p.x, pw), ScreenY(p.y)}; }

void DrawOutlines(const State& st, const Drawing& d) {
  for (int i = 3; i <= st.clusters.count + 2; ++i) {
    pc::SetColor(SlotColour(d, i));
    if (d.circle[i]) {
      pc::Circle(d.centre[i].x, d.centre[i].y, d.radius[i]);
    } else {
      pc::Rectangle(d.topLeft[i].x, d.topLeft[i].y, d.bottomRight[i].x, d.bottomRight[i].y);
    }
  }
}

void DrawMarker(const Drawing& d, int slot) {
  const Pixel m = d.marker[slot];
  if (d.circle[slot]) {
    pc::Circle(m.x, m.y, 5);
  } else {
    pc::Rectangle(m.x - 5, m.y - 5, m.x + 5, m.y + 5);
  }
}

// Computes, stores and draws the decision line of slot i in colour.
void RedrawLine(const State& st, Drawing& d, int i, int colour) {
  const int pw = d.g.plot_width;
  const Network& n = st.net;
  const LineEnds e = ClipLine(n.wx[i], n.wy[i], n.w0[i]);
  d.lineFrom[i] = {ScreenX(e.x1, pw), ScreenY(e.y1)};
  d.lineTo[i] = {ScreenX(e.x2, pw), ScreenY(e.y2)};
  pc::SetColor(colour);
  pc::Line(d.lineFrom[i].x, d.lineFrom[i].y, d.lineTo[i].x, d.lineTo[i].y);
}

void EraseLine(const Drawing& d, int i) {
  pc::SetColor(0);
  pc::Line(d.lineFrom[i].x, d.lineFrom[i].y, d.lineTo[i].x, d.lineTo[i].y);
}

// The grid of screen 5: every cell shaded with the pattern of the classes
// whose output neurons fire at its centre. A waiting key cuts it short.
void DrawGrid(const State& st, const Run& run) {
  const int pw = run.draw.g.plot_width;
  const Real6 s = run.cell_half;
  Real6 x = Real6(-1) + s;
  do {
    Real6 y = Real6(-1) + s;
    do {
      const RegionShade shade = RegionShadeAt(st, x, y, run.draw.g.offset);
      pc::SetFillPattern(st.fillPatterns[shade.classSet], shade.colour);
      pc::Bar(ScreenX(x - s, pw), ScreenY(y - s), ScreenX(x + s, pw), ScreenY(y + s));
      y = y + Real6(2) * s;
    } while (!(y >= Real6(1) || pc::KeyPressed()));
    x = x + Real6(2) * s;
  } while (!(x >= Real6(1) || pc::KeyPressed()));
}

void DrawFrameOfIteration(const State& st, Run& run) {
  Drawing& d = run.draw;
  const int pw = d.g.plot_width;
  const ClusterSet& c = st.clusters;
  const Network& n = st.net;
  const int last = LastSlot(c.count);
  const char v = ShownScreen(run.screen, st.live.twoLayers);
  if (v == '5') DrawGrid(st, run);
  if (v == '1' || v == '3' || v == '0' || v == '5') {
    const Pixel sp{ScreenX(n.sampleX, pw), ScreenY(n.sampleY)};
    pc::PutPixel(sp.x, sp.y, 15);
    DrawOutlines(st, d);
    pc::PutPixel(sp.x, sp.y, 0);
  }
  if (v == '2' || v == '3') {
    pc::SetColor(0);
    for (int i = 3; i <= last; ++i) DrawMarker(d, i);
    for (int i = 3; i <= last; ++i) {
      d.marker[i] = ToPixel(MapThroughHidden(st, ClusterCentre(c, i)), pw);
      pc::SetColor(SlotColour(d, i));
      DrawMarker(d, i);
    }
  }
  if (v == '2' || v == '3' || v == '4' || v == '0') {
    for (int i = 3; i <= last; ++i) EraseLine(d, i);
    for (int i = 3; i <= last; ++i) RedrawLine(st, d, i, SlotColour(d, i));
  }
  if (v == '1') {
    EraseLine(d, 1);
    EraseLine(d, 2);
    RedrawLine(st, d, 1, 15);
    RedrawLine(st, d, 2, 15);
  }
  if (v == '4') {
    for (int i = 3; i <= last; ++i) {
      std::array<Pixel, 9>& k = d.corners[i];
      pc::SetColor(0);
      for (int j = 1; j < 8; ++j) pc::Line(k[j].x, k[j].y, k[j + 1].x, k[j + 1].y);
      pc::Line(k[8].x, k[8].y, k[1].x, k[1].y);
      pc::SetColor(SlotColour(d, i));
      const std::array<Point, 8> images = HiddenOctagon(st, i);
      for (int j = 1; j <= 8; ++j) {
        k[j] = ToPixel(images[j - 1], pw);
        if (j > 1) pc::Line(k[j - 1].x, k[j - 1].y, k[j].x, k[j].y);
      }
      pc::Line(k[8].x, k[8].y, k[1].x, k[1].y);
    }
  }
}

// A live parameter edited on the panel: its label(s), where its value
// stands, and the value.
struct LiveField {
  int label_x, label_y;
  const char* label;
  const char* label2;  // "A : " or "B : " after "Ganho ", else nullptr
  int value_x, value_y;
  Real6* value;
};

void EditLive(Run& run, const LiveField& f) {
  SetFullViewPort();
  Text(f.label_x, f.label_y, 9, f.label);
  if (f.label2) Text(540, f.value_y, 9, f.label2);
  const int right = pc::GetMaxX();
  std::string text;
  bool typed = false;
  std::optional<Real6> v;
  do {
    ClearRect(f.value_x, f.value_y, right, f.value_y + 8);
    EditGraphField(text, typed, 6, f.value_y, f.value_x, 15);
    v = rn::ParseReal6(text);
  } while (!v);
  if (typed) *f.value = *v;
  Text(f.label_x, f.label_y, 15, f.label);
  if (f.label2) Text(540, f.value_y, 15, f.label2);
  // The typed text goes before the value is written in its place.
  ClearRect(f.value_x, f.value_y, right, f.value_y + 8);
  Text(f.value_x, f.value_y, 15, PanelNumber(*f.value));
  SetPlotViewPort(run.draw.g.plot_width);
}

void HandleKey(State& st, Run& run, uint8_t k) {
  TrainingParameters& t = st.live;
  const int pw = run.draw.g.plot_width;
  if (IsKey(k, 'T')) {
    EditLive(run, {540, 75, "[T].Aprend.", nullptr, 540, 83, &t.learningRate});
  } else if (IsKey(k, 'F')) {
    EditLive(run, {540, 94, "[F].Amortec.", nullptr, 540, 102, &t.damping});
  } else if (IsKey(k, 'M')) {
    EditLive(run, {540, 113, "T.[M]omento ", nullptr, 540, 121, &t.momentum});
  } else if (IsKey(k, 'A')) {
    EditLive(run, {540, 132, "Ganho ", "A : ", 572, 140, &t.gainA});
  } else if (IsKey(k, 'B')) {
    EditLive(run, {540, 132, "Ganho ", "B : ", 572, 149, &t.gainB});
  } else if (IsKey(k, 'C')) {
    ToggleLayers(st);
    SetFullViewPort();
    ClearRect(628, 17, 638, 25);
    Text(628, 17, 15, t.twoLayers ? "2" : "1");
    SetPlotViewPort(pw);
    pc::ClearViewPort();
  } else if (k >= '1' && k <= '5') {
    run.screen = static_cast<char>(k);
    SetFullViewPort();
    DrawScreenLabels(run.draw, run.screen, t.twoLayers);
    SetPlotViewPort(pw);
    pc::ClearViewPort();
  } else if (k == '+' || k == '=') {
    GrowCell(run.cell_half);
  } else if (k == '-' || k == '_') {
    ShrinkCell(run.cell_half);
  } else if (IsKey(k, 'P')) {
    SetFullViewPort();
    Text(540, 9, 1, "[P] - Para");
    pc::AwaitKey();
    Text(540, 9, 15, "[P] - Para");
    SetPlotViewPort(pw);
  } else if (k == pc::key::Esc) {
    run.end = true;
  }
}

// The resume question, only after a run: the key of the answer.
uint8_t AskResume() {
  WriteAt(23, 6, Blanks(33));
  WriteAt(23, 8, Blanks(33));
  WriteAt(23, 7, "Continua a partir da parada?(s/n)");
  DrawFrame(3, 7, 22, 6, 56, 8);
  const uint8_t k = pc::ReadKey();
  ClearArea(21, 6, 57, 8);
  return k;
}

}  // namespace

void Simulate(Program& p) {
  State& st = p.st;
  Run run;
  if (!NeedsResumeQuestion(st) || IsFreshStartAnswer(AskResume())) StartFresh(st);
  if (!StartGraphics(run.draw.g)) return;
  st.plotWidth = run.draw.g.plot_width;
  DrawStaticScreen(st, run);
  const int right = pc::GetMaxX();
  bool overflow = false;
  while (!run.end) {
    if (Iterate(st) == IterationResult::Overflow) {
      overflow = true;
      break;
    }
    DrawFrameOfIteration(st, run);
    if (st.live.damping != Real6(1)) {
      SetFullViewPort();
      ClearRect(540, 83, right, 91);
      Text(540, 83, 15, PanelNumber(st.live.learningRate));
      SetPlotViewPort(run.draw.g.plot_width);
    }
    SetFullViewPort();
    ClearRect(540, 171, right, 180);
    ClearRect(540, 191, right, 200);
    Text(540, 171, PanelColour(run.draw, 4), rn::FormatInt(st.net.iteration, 6));
    Text(540, 191, PanelColour(run.draw, 4), rn::FormatReal(st.net.smoothedError.Value(), 8, 4));
    SetPlotViewPort(run.draw.g.plot_width);
    if (pc::KeyPressed()) HandleKey(st, run, pc::ReadKey());
  }
  pc::CloseGraph();
  EndRun(st);
  // A run that a value beyond the range of the reals ended says so on the
  // text screen; the network is as it stood before that iteration.
  if (overflow) {
    DrawMainMenu();
    ShowErrorBox(kOverflowMessage);
  }
}

}  // namespace velt
