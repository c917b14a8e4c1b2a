// The PC graphics library: adapter detection, modes, palette, viewports,
// drawing state, and the entry points that hand the drawing itself to the
// rasterisers (graph_raster.cpp) and charge its cost.
//
// What the library keeps per machine lives in Machine::graph (a GraphState,
// pc/graph_state.h), so a fresh machine starts with a fresh library. No driver files are read: the
// modes are built in, and the path argument of InitGraph is not used.
//
// Colours in the 2- and 4-colour modes are masked to the mode's bits, as
// the hardware keeps only those: colour 15 draws as 3 in a CGA 320 x 200
// mode and as 1 in 640 x 200 x 2, colour 12 as 0 there.
//
// Palette (FrameBuffer::palette holds EGA colour values 0-63 that the
// backends show):
// - 16-colour modes and EGA64Hi: SetPalette(index, value) sets the entry to
//   the EGA value (0-63); SetBkColor(c) sets entry 0 to the default EGA
//   value of colour c.
// - CGA and MCGA 320 x 200 x 4: colours 1-3 come from the mode (C0:
//   light green, light red, yellow; C1: light cyan, light magenta, white;
//   C2: green, red, brown; C3: cyan, magenta, light grey). Only entry 0,
//   the background, can change: SetPalette(0, c) and SetBkColor(c) take a
//   colour number 0-15; other entries give grError.
// - 2-colour modes (CGAHi, MCGAMed, MCGAHi): black and white by default;
//   SetPalette(0 or 1, c) takes a colour number 0-15 for the background or
//   the foreground.
#include "pc/graph.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "pc/costs.h"
#include "pc/cp860.h"
#include "pc/graph_raster.h"
#include "pc/graph_state.h"
#include "pc/machine.h"
#include "pc/palette.h"

namespace pc {

namespace {

constexpr uint16_t kYAsp = 10000;

// The modes of a driver, by mode number; nullopt for a number the driver
// does not have.
std::optional<ModeInfo> FindMode(int driver, int mode) {
  // xasp = 10000 * (4/3) * height / width: the pixel's width over its
  // height on a 4:3 monitor, so that circles come out round in every mode.
  constexpr ModeInfo k320x200x4{320, 200, 4, 0x04, 8333};
  constexpr ModeInfo k640x200x2{640, 200, 2, 0x06, 4167};
  constexpr ModeInfo k640x200x16{640, 200, 16, 0x0E, 4167};
  constexpr ModeInfo k640x350x16{640, 350, 16, 0x10, 7292};
  constexpr ModeInfo k640x350x4{640, 350, 4, 0x10, 7292};
  constexpr ModeInfo k640x480x2{640, 480, 2, 0x11, 10000};
  constexpr ModeInfo k640x480x16{640, 480, 16, 0x12, 10000};
  switch (driver) {
    case CGA:
      if (mode >= CGAC0 && mode <= CGAC3) return k320x200x4;
      if (mode == CGAHi) return k640x200x2;
      break;
    case MCGA:
      if (mode >= MCGAC0 && mode <= MCGAC3) return k320x200x4;
      if (mode == MCGAMed) return k640x200x2;
      if (mode == MCGAHi) return k640x480x2;
      break;
    case EGA:
      if (mode == EGALo) return k640x200x16;
      if (mode == EGAHi) return k640x350x16;
      break;
    case EGA64:
      if (mode == EGA64Lo) return k640x200x16;
      if (mode == EGA64Hi) return k640x350x4;
      break;
    case VGA:
      if (mode == VGALo) return k640x200x16;
      if (mode == VGAMed) return k640x350x16;
      if (mode == VGAHi) return k640x480x16;
      break;
    default:
      break;
  }
  return std::nullopt;
}

bool DriverBuiltIn(int driver) {
  return driver == CGA || driver == MCGA || driver == EGA || driver == EGA64 || driver == VGA;
}

// The best (highest) mode of a built-in driver.
int BestMode(int driver) {
  switch (driver) {
    case CGA: return CGAHi;
    case MCGA: return MCGAHi;
    case EGA: return EGAHi;
    case EGA64: return EGA64Hi;
    default: return VGAHi;
  }
}

// Whether the adapter found by detection can run the driver: each adapter
// runs its own driver and those of the adapters it is compatible with.
bool HardwareRuns(int hardware, int driver) {
  switch (hardware) {
    case CGA: return driver == CGA;
    case MCGA: return driver == CGA || driver == MCGA;
    case EGA: return driver == CGA || driver == EGA || driver == EGA64;
    case EGA64: return driver == CGA || driver == EGA64;
    case VGA: return driver == CGA || driver == MCGA || driver == EGA || driver == EGA64 ||
                     driver == VGA;
    default: return hardware == driver;
  }
}

using raster::Pattern8;

constexpr Pattern8 kFillPatterns[12] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                          // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},              // LineFill: horizontal bands
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill: thin /
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // SlashFill: thick /
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // BkSlashFill: thick \ .
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LtBkSlashFill: thin \ .
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
};

constexpr uint16_t kLinePatterns[4] = {0xFFFF, 0xCCCC, 0xF878, 0xF8F8};

struct Ctx {
  Machine& m;
  GraphState& g;
};

Ctx Current() {
  Machine& m = CurrentMachine();
  return {m, m.graph};
}

// The library in graphics mode with a frame to draw on; sets
// grNoInitGraph otherwise.
bool Ready(Ctx c) {
  if (!c.g.installed || c.m.frame.pixels.empty()) {
    c.g.result = grNoInitGraph;
    return false;
  }
  return true;
}

int MaxColour(const GraphState& g) { return g.info.colours - 1; }

bool IsCgaFamily(const GraphState& g) { return g.driver == CGA || g.driver == MCGA; }

// The palette a mode starts with.
std::array<uint8_t, 16> DefaultPalette(const GraphState& g) {
  std::array<uint8_t, 16> p = kDefaultEgaPalette;
  if (g.info.colours == 4 && IsCgaFamily(g)) {
    static constexpr uint8_t kCga[4][3] = {
        {58, 60, 62},  // C0: light green, light red, yellow
        {59, 61, 63},  // C1: light cyan, light magenta, white
        {2, 4, 20},    // C2: green, red, brown
        {3, 5, 7},     // C3: cyan, magenta, light grey
    };
    const int sel = std::clamp(g.mode, 0, 3);
    p[1] = kCga[sel][0], p[2] = kCga[sel][1], p[3] = kCga[sel][2];
  } else if (g.info.colours == 4) {
    p[1] = 59, p[2] = 61, p[3] = 63;  // EGA64Hi: light cyan, light magenta, white
  } else if (g.info.colours == 2) {
    p[1] = 63;  // white on black
  }
  return p;
}

void Charge(Ctx c, std::chrono::nanoseconds cost) { c.m.Charge(cost); }

raster::Target MakeTarget(Ctx c) {
  const ViewPortType& v = c.g.vp;
  const Point origin{v.x1, v.y1};
  if (v.clip) return raster::Target(c.m.frame, origin, Rect{v.x1, v.y1, v.x2, v.y2});
  return raster::Target(c.m.frame, origin, Rect::Of(Size{c.m.frame.width, c.m.frame.height}));
}

const Pattern8& CurrentFill(const GraphState& g) {
  if (g.fill_style == UserFill) return g.user_fill;
  return kFillPatterns[std::clamp(g.fill_style, 0, 11)];
}

// The fill colour as drawn: an empty fill is all background.
int FillColour(const GraphState& g) { return g.fill_style == EmptyFill ? 0 : g.fill_colour; }

// Radii come as 16-bit words in the classic library; larger ones are cut to
// that range, negative ones draw nothing.
int64_t Radius(int64_t r) { return std::min<int64_t>(r, 65535); }

// The y radius of a circle with x radius r: r * xasp / yasp, rounded.
int64_t AspectY(const GraphState& g, int64_t r) {
  return (r * g.info.xasp + kYAsp / 2) / kYAsp;
}

void ResetDefaults(Ctx c) {
  GraphState& g = c.g;
  g.vp = {0, 0, g.info.width - 1, g.info.height - 1, true};
  g.cp_x = g.cp_y = 0;
  g.colour = MaxColour(g);
  g.bk_colour = 0;
  g.line_style = SolidLn;
  g.line_pattern = 0xFFFF;
  g.thickness = NormWidth;
  g.fill_style = SolidFill;
  g.fill_colour = MaxColour(g);
  g.user_fill.fill(0xFF);
  g.just_h = LeftText;
  g.just_v = TopText;
  g.font = DefaultFont;
  g.direction = HorizDir;
  g.char_size = 1;
  c.m.frame.palette = DefaultPalette(g);
}

// Switches the display into the state's mode: a cleared frame, defaults,
// BIOS mode byte.
void EnterMode(Ctx c) {
  Machine& m = c.m;
  GraphState& g = c.g;
  if (m.display == DisplayMode::Text) g.saved_bios_mode = m.text.bios_mode;
  m.frame.width = g.info.width;
  m.frame.height = g.info.height;
  m.frame.colours = g.info.colours;
  m.frame.pixels.assign(static_cast<size_t>(g.info.width) * static_cast<size_t>(g.info.height),
                        0);
  m.text.bios_mode = g.info.bios_mode;
  m.display = DisplayMode::Graphics;
  ResetDefaults(c);
  m.backend().DisplayChanged(m);
  Charge(c, cost::kGraphModeSet);
}

// Back to the text mode that graphics started from; the mode set clears
// the text screen, homes the cursor and gives it the mode's default shape,
// as the video BIOS does.
void LeaveToText(Ctx c) {
  Machine& m = c.m;
  m.text.bios_mode = c.g.saved_bios_mode;
  m.text.Blank();
  m.text.cursor_col = 0;
  m.text.cursor_row = 0;
  m.text.DefaultCursorShape();
  m.display = DisplayMode::Text;
  m.backend().DisplayChanged(m);
  Charge(c, cost::kGraphModeSet);
}

void DrawLineCharged(Ctx c, int x1, int y1, int x2, int y2) {
  raster::Target t = MakeTarget(c);
  raster::DrawLine(t, x1, y1, x2, y2, c.g.colour, c.g.line_pattern, c.g.thickness);
  Charge(c, cost::kGraphCall + t.pixels * cost::kGraphLinePixel);
}

void DrawArcCharged(Ctx c, int x, int y, int start, int end, int64_t rx, int64_t ry) {
  raster::Target t = MakeTarget(c);
  raster::DrawArc(t, x, y, start, end, rx, ry, c.g.colour, c.g.thickness);
  Charge(c, cost::kGraphCall + t.pixels * cost::kGraphArcPixel);
}

void OutTextAt(Ctx c, int x, int y, std::string_view cp860) {
  GraphState& g = c.g;
  const int size = g.char_size;
  const bool vertical = g.direction == VertDir;
  const int64_t len = static_cast<int64_t>(cp860.size()) * 8 * size;
  const int64_t w = vertical ? 8 * size : len;
  const int64_t h = vertical ? len : 8 * size;
  // Justification places the text's box relative to the point: left, centre
  // or right of it; below it (top), centred on it, or above it (bottom).
  const int64_t left = x - (g.just_h == CenterText ? w / 2 : g.just_h == RightText ? w : 0);
  const int64_t top = y - (g.just_v == CenterText ? h / 2 : g.just_v == BottomText ? h : 0);
  raster::Target t = MakeTarget(c);
  raster::DrawText(t, static_cast<int>(std::clamp<int64_t>(left, INT32_MIN / 2, INT32_MAX / 2)),
                   static_cast<int>(std::clamp<int64_t>(top, INT32_MIN / 2, INT32_MAX / 2)),
                   cp860, g.colour, size, vertical);
  Charge(c, cost::kGraphCall + static_cast<int64_t>(cp860.size()) * cost::kGraphTextChar +
                t.pixels * cost::kGraphTextPixel);
}

}  // namespace

// ---- start and stop --------------------------------------------------------

void DetectGraph(int& driver, int& mode) {
  Ctx c = Current();
  Charge(c, cost::kGraphDetect);
  driver = c.m.graph_driver_detected;
  if (driver <= 0) {
    driver = grNotDetected;
    mode = 0;
    c.g.result = grNotDetected;
    return;
  }
  mode = c.m.graph_mode_detected;
  if (DriverBuiltIn(driver) && !FindMode(driver, mode)) mode = BestMode(driver);
}

void InitGraph(int& driver, int& mode, std::string_view /*driver_path*/) {
  Ctx c = Current();
  int d = driver, md = mode;
  auto fail = [&](int code) {
    c.g.result = code;
    driver = code;
  };
  if (d == Detect) {
    DetectGraph(d, md);
    if (d < 0) {
      fail(grNotDetected);
      return;
    }
    if (!DriverBuiltIn(d)) {
      fail(grFileNotFound);
      return;
    }
  } else if (d < 0 || d > PC3270) {
    fail(grInvalidDriver);
    return;
  } else if (!DriverBuiltIn(d)) {
    fail(grFileNotFound);  // no driver for that adapter
    return;
  } else if (!HardwareRuns(c.m.graph_driver_detected, d)) {
    Charge(c, cost::kGraphDetect);
    fail(grNotDetected);
    return;
  }
  const std::optional<ModeInfo> info = FindMode(d, md);
  if (!info) {
    fail(grInvalidMode);
    return;
  }
  c.g.installed = true;
  c.g.driver = d;
  c.g.mode = md;
  c.g.info = *info;
  c.g.result = grOk;
  EnterMode(c);
  driver = d;
  mode = md;
}

int GraphResult() {
  Ctx c = Current();
  const int r = c.g.result;
  c.g.result = grOk;
  return r;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed (use InitGraph)";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case -15: return "Invalid device number";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

void CloseGraph() {
  Ctx c = Current();
  if (!c.g.installed) return;
  const bool was_graphics = c.m.display == DisplayMode::Graphics;
  c.g.installed = false;
  c.m.frame.pixels.clear();
  c.m.frame.pixels.shrink_to_fit();
  c.m.frame.width = c.m.frame.height = c.m.frame.colours = 0;
  if (was_graphics) {
    LeaveToText(c);
  } else {
    c.m.backend().DisplayChanged(c.m);
  }
}

void RestoreCrtMode() {
  Ctx c = Current();
  if (!c.g.installed) {
    c.g.result = grNoInitGraph;
    return;
  }
  if (c.m.display == DisplayMode::Graphics) LeaveToText(c);
}

void SetGraphMode(int mode) {
  Ctx c = Current();
  if (!c.g.installed) {
    c.g.result = grNoInitGraph;
    return;
  }
  const std::optional<ModeInfo> info = FindMode(c.g.driver, mode);
  if (!info) {
    c.g.result = grInvalidMode;
    return;
  }
  c.g.mode = mode;
  c.g.info = *info;
  EnterMode(c);
}

void GraphDefaults() {
  Ctx c = Current();
  if (!Ready(c)) return;
  const auto old_palette = c.m.frame.palette;
  ResetDefaults(c);
  if (c.m.frame.palette != old_palette) c.m.backend().DisplayChanged(c.m);
  Charge(c, cost::kGraphSetting);
}

int GetGraphMode() {
  Ctx c = Current();
  if (!c.g.installed) {
    c.g.result = grNoInitGraph;
    return grNoInitGraph;
  }
  return c.g.mode;
}

int GetMaxX() {
  Ctx c = Current();
  return c.g.installed ? c.g.info.width - 1 : 0;
}

int GetMaxY() {
  Ctx c = Current();
  return c.g.installed ? c.g.info.height - 1 : 0;
}

int GetMaxColor() {
  Ctx c = Current();
  return c.g.installed ? MaxColour(c.g) : 0;
}

void GetAspectRatio(uint16_t& xasp, uint16_t& yasp) {
  Ctx c = Current();
  xasp = c.g.installed ? c.g.info.xasp : kYAsp;
  yasp = kYAsp;
}

// ---- viewports and colours -------------------------------------------------

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  Ctx c = Current();
  if (!Ready(c)) return;
  if (x1 < 0 || y1 < 0 || x2 >= c.g.info.width || y2 >= c.g.info.height || x1 > x2 || y1 > y2) {
    c.g.result = grError;
    return;
  }
  c.g.vp = {x1, y1, x2, y2, clip};
  c.g.cp_x = c.g.cp_y = 0;
  Charge(c, cost::kGraphSetting);
}

void GetViewSettings(ViewPortType& vp) { vp = Current().g.vp; }

void ClearViewPort() {
  Ctx c = Current();
  if (!Ready(c)) return;
  const ViewPortType& v = c.g.vp;
  raster::Target t(c.m.frame, Point{0, 0}, Rect{v.x1, v.y1, v.x2, v.y2});
  raster::FillRect(t, v.x1, v.y1, v.x2, v.y2, kFillPatterns[EmptyFill], 0);
  c.g.cp_x = c.g.cp_y = 0;
  Charge(c, cost::kGraphCall + t.pixels * cost::kGraphFillPixel);
}

void ClearDevice() {
  Ctx c = Current();
  if (!Ready(c)) return;
  std::fill(c.m.frame.pixels.begin(), c.m.frame.pixels.end(), 0);
  c.g.cp_x = c.g.cp_y = 0;
  Charge(c, cost::kGraphCall +
                static_cast<int64_t>(c.m.frame.pixels.size()) * cost::kGraphFillPixel);
}

void SetColor(int colour) {
  Ctx c = Current();
  c.g.colour = colour & 15;
  Charge(c, cost::kGraphSetting);
}

int GetColor() { return Current().g.colour; }

void SetBkColor(int colour) {
  Ctx c = Current();
  if (!Ready(c)) return;
  c.g.bk_colour = colour & 15;
  c.m.frame.palette[0] = kDefaultEgaPalette[static_cast<size_t>(colour & 15)];
  c.m.backend().DisplayChanged(c.m);
  Charge(c, cost::kGraphPalette);
}

int GetBkColor() { return Current().g.bk_colour; }

void SetPalette(int index, int ega_colour) {
  Ctx c = Current();
  if (!Ready(c)) return;
  GraphState& g = c.g;
  uint8_t value;
  if (IsCgaFamily(g)) {
    // The CGA can choose the background (and in two colours the
    // foreground) among its 16 colours; the rest is fixed by the mode.
    const int changeable = g.info.colours == 2 ? 2 : 1;
    if (index < 0 || index >= changeable || ega_colour < 0 || ega_colour > 15) {
      g.result = grError;
      return;
    }
    value = kDefaultEgaPalette[static_cast<size_t>(ega_colour)];
    if (index == 0) g.bk_colour = ega_colour;
  } else {
    if (index < 0 || index >= g.info.colours || ega_colour < 0 || ega_colour > 63) {
      g.result = grError;
      return;
    }
    value = static_cast<uint8_t>(ega_colour);
  }
  c.m.frame.palette[static_cast<size_t>(index)] = value;
  c.m.backend().DisplayChanged(c.m);
  Charge(c, cost::kGraphPalette);
}

void SetAllPalette(const std::array<uint8_t, 16>& ega_colours) {
  Ctx c = Current();
  if (!Ready(c)) return;
  if (IsCgaFamily(c.g)) {  // only what SetPalette can change
    SetPalette(0, ega_colours[0] & 15);
    if (c.g.info.colours == 2) SetPalette(1, ega_colours[1] & 15);
    return;
  }
  // 0xFF leaves an entry as it is.
  for (int i = 0; i < c.g.info.colours; ++i) {
    const uint8_t v = ega_colours[static_cast<size_t>(i)];
    if (v != 0xFF) c.m.frame.palette[static_cast<size_t>(i)] = v & 63;
  }
  c.m.backend().DisplayChanged(c.m);
  Charge(c, cost::kGraphPalette);
}

// ---- drawing ---------------------------------------------------------------

void PutPixel(int x, int y, int colour) {
  Ctx c = Current();
  if (!Ready(c)) return;
  raster::Target t = MakeTarget(c);
  t.Plot(x, y, colour);
  Charge(c, cost::kGraphPutPixel);
}

int GetPixel(int x, int y) {
  Ctx c = Current();
  if (!Ready(c)) return 0;
  Charge(c, cost::kGraphPutPixel);
  const int64_t sx = static_cast<int64_t>(x) + c.g.vp.x1, sy = static_cast<int64_t>(y) + c.g.vp.y1;
  if (sx < 0 || sy < 0 || sx >= c.m.frame.width || sy >= c.m.frame.height) return 0;
  return c.m.frame.At(static_cast<int>(sx), static_cast<int>(sy));
}

void MoveTo(int x, int y) {
  Ctx c = Current();
  c.g.cp_x = x;
  c.g.cp_y = y;
  Charge(c, cost::kGraphSetting);
}

void MoveRel(int dx, int dy) {
  Ctx c = Current();
  MoveTo(c.g.cp_x + dx, c.g.cp_y + dy);
}

int GetX() { return Current().g.cp_x; }
int GetY() { return Current().g.cp_y; }

void LineTo(int x, int y) {
  Ctx c = Current();
  if (!Ready(c)) return;
  DrawLineCharged(c, c.g.cp_x, c.g.cp_y, x, y);
  c.g.cp_x = x;
  c.g.cp_y = y;
}

void LineRel(int dx, int dy) {
  Ctx c = Current();
  LineTo(c.g.cp_x + dx, c.g.cp_y + dy);
}

void Line(int x1, int y1, int x2, int y2) {
  Ctx c = Current();
  if (!Ready(c)) return;
  DrawLineCharged(c, x1, y1, x2, y2);
}

void SetLineStyle(int style, uint16_t pattern, int thickness) {
  Ctx c = Current();
  if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    c.g.result = grError;
    return;
  }
  c.g.line_style = style;
  c.g.line_pattern = style == UserBitLn ? pattern : kLinePatterns[style];
  c.g.thickness = thickness;
  Charge(c, cost::kGraphSetting);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Ctx c = Current();
  if (!Ready(c)) return;
  raster::Target t = MakeTarget(c);
  raster::DrawRectangle(t, x1, y1, x2, y2, c.g.colour, c.g.line_pattern, c.g.thickness);
  Charge(c, cost::kGraphCall + t.pixels * cost::kGraphLinePixel);
}

void Circle(int x, int y, int radius) {
  Ctx c = Current();
  if (!Ready(c) || radius < 0) return;
  const int64_t r = Radius(radius);
  DrawArcCharged(c, x, y, 0, 360, r, AspectY(c.g, r));
}

void Arc(int x, int y, int start_angle, int end_angle, int radius) {
  Ctx c = Current();
  if (!Ready(c) || radius < 0) return;
  const int64_t r = Radius(radius);
  DrawArcCharged(c, x, y, start_angle, end_angle, r, AspectY(c.g, r));
}

void Ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
  Ctx c = Current();
  if (!Ready(c) || x_radius < 0 || y_radius < 0) return;
  DrawArcCharged(c, x, y, start_angle, end_angle, Radius(x_radius), Radius(y_radius));
}

void PieSlice(int x, int y, int start_angle, int end_angle, int radius) {
  Ctx c = Current();
  if (!Ready(c) || radius < 0) return;
  const int64_t rx = Radius(radius), ry = AspectY(c.g, rx);
  raster::Target t = MakeTarget(c);
  raster::FillSector(t, x, y, start_angle, end_angle, rx, ry, CurrentFill(c.g), FillColour(c.g));
  const int64_t fill_pixels = t.pixels, fill_rows = t.rows;
  t.pixels = 0;
  // The outline and both radii in the drawing colour, solid.
  raster::DrawArc(t, x, y, start_angle, end_angle, rx, ry, c.g.colour, c.g.thickness);
  for (int a : {start_angle, end_angle}) {
    int64_t dx, dy;
    raster::ArcPoint(a, rx, ry, dx, dy);
    raster::DrawLine(t, x, y, static_cast<int>(x + dx), static_cast<int>(y + dy), c.g.colour,
                     0xFFFF, c.g.thickness);
  }
  Charge(c, cost::kGraphCall + fill_pixels * cost::kGraphFillPixel +
                fill_rows * cost::kGraphFillRow + t.pixels * cost::kGraphArcPixel);
}

void Bar(int x1, int y1, int x2, int y2) {
  Ctx c = Current();
  if (!Ready(c)) return;
  raster::Target t = MakeTarget(c);
  raster::FillRect(t, x1, y1, x2, y2, CurrentFill(c.g), FillColour(c.g));
  Charge(c, cost::kGraphCall + t.pixels * cost::kGraphFillPixel + t.rows * cost::kGraphFillRow);
}

void SetFillStyle(int pattern, int colour) {
  Ctx c = Current();
  if (pattern < EmptyFill || pattern > UserFill) {
    c.g.result = grError;
    return;
  }
  c.g.fill_style = pattern;
  c.g.fill_colour = colour & 15;
  Charge(c, cost::kGraphSetting);
}

void SetFillPattern(const FillPatternBytes& pattern, int colour) {
  Ctx c = Current();
  c.g.user_fill = pattern;
  c.g.fill_style = UserFill;
  c.g.fill_colour = colour & 15;
  Charge(c, cost::kGraphSetting);
}

// ---- text ------------------------------------------------------------------

void OutTextXY(int x, int y, std::string_view utf8) { OutTextXYBytes(x, y, ToCp860(utf8)); }

void OutTextXYBytes(int x, int y, std::string_view cp860) {
  Ctx c = Current();
  if (!Ready(c)) return;
  OutTextAt(c, x, y, cp860);
}

void OutText(std::string_view utf8) {
  Ctx c = Current();
  if (!Ready(c)) return;
  const std::string bytes = ToCp860(utf8);
  OutTextAt(c, c.g.cp_x, c.g.cp_y, bytes);
  // Only left-justified horizontal text moves the current position.
  if (c.g.direction == HorizDir && c.g.just_h == LeftText) {
    c.g.cp_x += static_cast<int>(bytes.size()) * 8 * c.g.char_size;
  }
}

void SetTextJustify(int horiz, int vert) {
  Ctx c = Current();
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
    c.g.result = grError;
    return;
  }
  c.g.just_h = horiz;
  c.g.just_v = vert;
  Charge(c, cost::kGraphSetting);
}

// Only the 8 x 8 font is built in; the stroked fonts are drawn with it, at
// the asked size (size 0, the user size, counts as 1).
void SetTextStyle(int font, int direction, int char_size) {
  Ctx c = Current();
  if (font < DefaultFont || font > GothicFont) {
    c.g.result = grInvalidFontNum;
    return;
  }
  c.g.font = font;
  c.g.direction = direction == VertDir ? VertDir : HorizDir;
  c.g.char_size = std::clamp(char_size, 1, 10);
  Charge(c, cost::kGraphSetting);
}

int TextWidth(std::string_view utf8) {
  Ctx c = Current();
  return static_cast<int>(ToCp860(utf8).size()) * 8 * c.g.char_size;
}

int TextHeight(std::string_view /*utf8*/) { return 8 * Current().g.char_size; }

}  // namespace pc
