// The screen renderer of both backends (see render.h).
#include "pc/render.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ratio>

#include "pc/fonts.h"
#include "pc/palette.h"

namespace pc {

namespace {

// Turns a machine's display into a pixel picture and works out the blink phases and cursor lines
// that go with it. RenderScreen takes the size from PictureSize, resizes the picture to it, then
// passes a bare pointer to RenderText or RenderFrame. Both rely on the buffer having that size, so
// sizing and drawing must keep using the same HasFrame, ScaleX and ScaleY. Blink phases arrive as
// an argument, so drawing reads no clock.
constexpr Size kNoFrameSize{640, 480};

bool HasFrame(const FrameBuffer& f) { return f.width > 0 && f.height > 0; }

// How often the display repeats each frame pixel across and down.
int ScaleX(const FrameBuffer& f) { return f.width <= 320 ? 2 : 1; }
int ScaleY(const FrameBuffer& f) { return f.height <= 200 ? 2 : 1; }

void RenderText(const TextScreen& text, BlinkPhases phases, uint32_t* out) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      const uint8_t ch = text.Char(col, row);
      const uint8_t attr = text.Attr(col, row);
      // The mask keeps the blink bit out of the paper colour: attribute 0x9E blinks with paper 1
      // and ink 14.
      const uint32_t paper = kTextPalette[(attr >> 4) & 7];
      const bool hidden = (attr & 0x80) && !phases.characters_on;
      const uint32_t ink = hidden ? paper : kTextPalette[attr & 15];
      const auto& glyph = TextGlyph(ch);
      const bool line_char = ch >= 0xC0 && ch <= 0xDF;
      // Row 1, column 2 starts at pixel 1 * 16 * 720 + 2 * 9 = 11538.
      uint32_t* cell = out + static_cast<size_t>(row) * kCellHeight * kTextWidth + col * kCellWidth;
      for (int y = 0; y < kCellHeight; ++y) {
        const uint8_t bits = glyph[y];
        uint32_t* p = cell + static_cast<size_t>(y) * kTextWidth;
        for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80 >> x)) ? ink : paper;
        p[8] = (line_char && (bits & 1)) ? ink : paper;
      }
    }
  }
  if (!phases.cursor_on) return;
  // Drawn after the cells, so the bar covers the glyph. VisibleCursor also checks the position,
  // which must come before Attr and the cell pointer use it.
  if (const auto lines = VisibleCursor(text)) {
    const uint32_t ink = kTextPalette[text.Attr(text.cursor_col, text.cursor_row) & 15];
    uint32_t* cell = out + static_cast<size_t>(text.cursor_row) * kCellHeight * kTextWidth +
                     text.cursor_col * kCellWidth;
    for (int y = lines->first; y <= lines->last; ++y) {
      std::fill_n(cell + static_cast<size_t>(y) * kTextWidth, kCellWidth, ink);
    }
  }
}

void RenderFrame(const FrameBuffer& f, Size size, uint32_t* out) {
  std::array<uint32_t, 16> rgb{};
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = EgaToRgb(f.palette[i] & 63);
  const int sx = ScaleX(f), sy = ScaleY(f);
  const size_t width = static_cast<size_t>(size.width);
  for (int y = 0; y < f.height; ++y) {
    uint32_t* line = out + static_cast<size_t>(y) * sy * width;
    const size_t first = static_cast<size_t>(y) * f.width;
    for (int x = 0; x < f.width; ++x) {
      const size_t i = first + x;
      // The pixel vector may be shorter than width * height, so the index is checked before the
      // read.
      const uint32_t p = i < f.pixels.size() ? rgb[f.pixels[i] & 15] : 0;
      std::fill_n(line + static_cast<size_t>(x) * sx, sx, p);
    }
    // Row 0 of the group is already drawn; with sy == 1 nothing is copied.
    for (int k = 1; k < sy; ++k) std::copy_n(line, width, line + k * width);
  }
}

}  // namespace

namespace {
// Time counted in frames of the text refresh; conversions from and to
// nanoseconds stay in range for decades.
using RefreshFrames = std::chrono::duration<int64_t, std::ratio<1, kBlinkRefreshHz>>;
// Whole refresh frames shown by t.
int64_t FramesAt(std::chrono::nanoseconds t) {
  return std::chrono::floor<RefreshFrames>(t).count();
}
// The first moment at which `frames` frames have been shown.
std::chrono::nanoseconds FramesStart(int64_t frames) {
  // Rounding up makes FramesAt of the result give back the same count: frame 8 starts at 114285715
  // ns, while 114285714 ns still counts as 7.
  return std::chrono::ceil<std::chrono::nanoseconds>(RefreshFrames(frames));
}
}  // namespace

BlinkPhases BlinkPhasesAt(std::chrono::nanoseconds t) {
  const int64_t frames = FramesAt(t);
  return BlinkPhases{(frames / kCharacterBlinkFrames) % 2 == 0,
                     (frames / kCursorBlinkFrames) % 2 == 0};
}

std::chrono::nanoseconds TimeToNextBlinkChange(std::chrono::nanoseconds t, bool cursor_blinks) {
  // The character step is a multiple of the cursor step, so waiting by cursor steps meets the
  // character changes too.
  const int64_t step = cursor_blinks ? kCursorBlinkFrames : kCharacterBlinkFrames;
  // The + 1 picks a boundary strictly ahead: frame 7 leads to 8, and frame 8 to 16.
  const int64_t next = (FramesAt(t) / step + 1) * step;
  return std::max(std::chrono::nanoseconds(1), FramesStart(next) - t);
}

std::optional<CursorLines> CursorShapeLines(uint8_t start, uint8_t end) {
  if (start & 0x20) return std::nullopt;
  if (end < start) return std::nullopt;
  CursorLines lines{};
  if (start <= 7 && end <= 7) {
    lines.last = 2 * end;
    // Shape 3-3 gives last 6 and first min(7, 6) = 6, a single line.
    lines.first = std::min(2 * start + 1, lines.last);
  } else {
    lines.first = std::min<int>(start, kCellHeight - 1);
    lines.last = std::min<int>(end, kCellHeight - 1);
  }
  if (lines.first > lines.last) return std::nullopt;
  return lines;
}

std::optional<CursorLines> VisibleCursor(const TextScreen& text) {
  if (text.cursor_col < 0 || text.cursor_col >= kTextCols || text.cursor_row < 0 ||
      text.cursor_row >= kTextRows) {
    return std::nullopt;
  }
  return CursorShapeLines(text.cursor_start, text.cursor_end);
}

Size PictureSize(const Machine& m) {
  if (m.display == DisplayMode::Text) return Size{kTextWidth, kTextHeight};
  if (!HasFrame(m.frame)) return kNoFrameSize;
  return Size{m.frame.width * ScaleX(m.frame), m.frame.height * ScaleY(m.frame)};
}

void RenderScreen(const Machine& m, BlinkPhases phases, ScreenImage& out) {
  const Size size = PictureSize(m);
  out.width = size.width;
  out.height = size.height;
  out.rgb.resize(static_cast<size_t>(size.width) * size.height);
  if (m.display == DisplayMode::Text) {
    RenderText(m.text, phases, out.rgb.data());
  } else if (HasFrame(m.frame)) {
    RenderFrame(m.frame, size, out.rgb.data());
  } else {
    // A reused picture keeps its old pixels through resize, so black must be written explicitly.
    std::fill(out.rgb.begin(), out.rgb.end(), 0);
  }
}

ScreenImage RenderScreen(const Machine& m, BlinkPhases phases) {
  ScreenImage out;
  RenderScreen(m, phases, out);
  return out;
}

}  // namespace pc
