// The PC graphics library (BGI style): adapter detection, modes, viewports,
// drawing primitives, fills and text in the 8 x 8 font.
// Coordinates are pixels relative to the current viewport; colours are
// palette indexes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// Drivers as the library numbers them.
enum GraphDriver : int {
  Detect = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMono = 5,
  IBM8514 = 6, HercMono = 7, ATT400 = 8, VGA = 9, PC3270 = 10,
};
// Modes.
enum GraphMode : int {
  CGAC0 = 0, CGAC1 = 1, CGAC2 = 2, CGAC3 = 3, CGAHi = 4,  // 320x200x4, 640x200x2
  EGALo = 0, EGAHi = 1,                                   // 640x200x16, 640x350x16
  VGALo = 0, VGAMed = 1, VGAHi = 2,                       // 640x200, 640x350, 640x480
  MCGAC0 = 0, MCGAC1 = 1, MCGAC2 = 2, MCGAC3 = 3,         // 320x200x4
  MCGAMed = 4, MCGAHi = 5,                                // 640x200x2, 640x480x2
  EGA64Lo = 0, EGA64Hi = 1,                               // 640x200x16, 640x350x4
};
// Results.
enum GraphError : int {
  grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grFileNotFound = -3,
  grInvalidDriver = -4, grNoLoadMem = -5, grNoScanMem = -6, grNoFloodMem = -7,
  grFontNotFound = -8, grNoFontMem = -9, grInvalidMode = -10, grError = -11,
  grIOerror = -12, grInvalidFont = -13, grInvalidFontNum = -14,
};
enum LineStyle : int { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
enum LineWidth : int { NormWidth = 1, ThickWidth = 3 };
enum FillPattern : int {
  EmptyFill = 0, SolidFill = 1, LineFill = 2, LtSlashFill = 3, SlashFill = 4,
  BkSlashFill = 5, LtBkSlashFill = 6, HatchFill = 7, XHatchFill = 8,
  InterleaveFill = 9, WideDotFill = 10, CloseDotFill = 11, UserFill = 12,
};
enum TextJust : int { LeftText = 0, CenterText = 1, RightText = 2, BottomText = 0, TopText = 2 };
enum TextDirection : int { HorizDir = 0, VertDir = 1 };
enum Font : int {
  DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3, GothicFont = 4,
};
enum Colors : int {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray, DarkGray,
  LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};

using FillPatternBytes = std::array<uint8_t, 8>;

struct ViewPortType { int x1, y1, x2, y2; bool clip; };

// ---- start and stop --------------------------------------------------------
void DetectGraph(int& driver, int& mode);
void InitGraph(int& driver, int& mode, std::string_view driver_path);
int GraphResult();                  // the last result; reading it resets it to grOk
std::string GraphErrorMsg(int code);
// Both leave graphics through a text mode set: the text screen cleared,
// the cursor homed with the mode's default shape.
void CloseGraph();                  // back to the text screen, cleared
void RestoreCrtMode();              // back to text mode; graphics may be entered again
void SetGraphMode(int mode);
void GraphDefaults();
int GetGraphMode();
int GetMaxX();
int GetMaxY();
int GetMaxColor();
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp);

// ---- viewports and colours -------------------------------------------------
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& vp);
void ClearViewPort();
void ClearDevice();
// Colours beyond a mode's range keep only the mode's bits (colour 15 draws
// as 3 in 320 x 200 x 4 and as 1 in the two-colour modes).
void SetColor(int colour);
int GetColor();
void SetBkColor(int colour);
int GetBkColor();
// In the 16-colour modes (and EGA64Hi) ega_colour is an EGA value 0-63 (rgbRGB
// bits). In the CGA/MCGA modes it is a colour number 0-15 and only the
// background (entry 0; in two colours also the foreground, entry 1) can
// change; other entries give grError.
void SetPalette(int index, int ega_colour);
void SetAllPalette(const std::array<uint8_t, 16>& ega_colours);

// ---- drawing -----------------------------------------------------------------
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();
void LineTo(int x, int y);
void LineRel(int dx, int dy);
void Line(int x1, int y1, int x2, int y2);
void SetLineStyle(int style, uint16_t pattern, int thickness);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
// Angles in degrees, counter-clockwise from three o'clock.
void Arc(int x, int y, int start_angle, int end_angle, int radius);
void Ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
void PieSlice(int x, int y, int start_angle, int end_angle, int radius);
void Bar(int x1, int y1, int x2, int y2);  // filled, no outline; corners in either order
void SetFillStyle(int pattern, int colour);
void SetFillPattern(const FillPatternBytes& pattern, int colour);

// ---- text (8 x 8 font, transparent background) -------------------------------
void OutTextXY(int x, int y, std::string_view utf8);
void OutText(std::string_view utf8);
void OutTextXYBytes(int x, int y, std::string_view cp860);
void SetTextJustify(int horiz, int vert);
// Only the 8 x 8 font is built in: every font is drawn with it, char_size
// (1-10) scaling each font pixel to a square; VertDir turns the text a
// quarter counter-clockwise.
void SetTextStyle(int font, int direction, int char_size);
int TextWidth(std::string_view utf8);
int TextHeight(std::string_view utf8);

}  // namespace pc
