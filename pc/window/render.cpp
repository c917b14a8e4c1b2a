/*
 * Paints a text screen or a graphics frame as opaque pixels into a buffer that the caller owns and
 * sizes. RenderText draws the cells first and then lays the cursor over them, on the lines
 * CursorLines works out. RenderFrame stands alone and looks pixels up in a palette converted once
 * per call.
 */
#include "pc/window/render.h"

#include <algorithm>
#include <array>

#include "pc/fonts.h"
#include "pc/palette.h"

namespace pc::window {

namespace {
constexpr uint32_t kOpaque = 0xFF000000u;
}  // namespace

bool CursorLines(uint8_t start, uint8_t end, int& first, int& last) {
  if (start & 0x20) return false;
  if (end < start) return false;
  if (start <= 7 && end <= 7) {
    last = 2 * end;
    // Shape 7-7 gives 15 against a last line of 14, so the minimum pulls first back to 14.
    first = std::min(2 * start + 1, last);
  } else {
    first = std::min<int>(start, kCellHeight - 1);
    last = std::min<int>(end, kCellHeight - 1);
  }
  return first <= last;
}

void RenderText(const TextScreen& text, bool blink_on, bool cursor_on, uint32_t* out) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      const uint8_t ch = text.Char(col, row);
      const uint8_t attr = text.Attr(col, row);
      // Bit 7 is the blink flag, so paper gets three bits: attribute 0x9E is paper 1, ink 14,
      // blinking.
      const uint32_t paper = kOpaque | kTextPalette[(attr >> 4) & 7];
      const bool hidden = (attr & 0x80) && !blink_on;
      const uint32_t ink = hidden ? paper : kOpaque | kTextPalette[attr & 15];
      const auto& glyph = TextGlyph(ch);
      const bool line_char = ch >= 0xC0 && ch <= 0xDF;
      uint32_t* cell = out + static_cast<size_t>(row) * kCellHeight * kTextWidth + col * kCellWidth;
      for (int y = 0; y < kCellHeight; ++y) {
        const uint8_t bits = glyph[y];
        uint32_t* p = cell + static_cast<size_t>(y) * kTextWidth;
        for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80 >> x)) ? ink : paper;
        p[8] = (line_char && (bits & 1)) ? ink : paper;
      }
    }
  }
  int first = 0, last = 0;
  if (cursor_on && text.cursor_col >= 0 && text.cursor_col < kTextCols && text.cursor_row >= 0 &&
      text.cursor_row < kTextRows && CursorLines(text.cursor_start, text.cursor_end, first, last)) {
    // Taken from the attribute itself, so the cursor keeps its colour while a blinking character
    // is hidden.
    const uint32_t ink = kOpaque | kTextPalette[text.Attr(text.cursor_col, text.cursor_row) & 15];
    uint32_t* cell = out + static_cast<size_t>(text.cursor_row) * kCellHeight * kTextWidth +
                     text.cursor_col * kCellWidth;
    for (int y = first; y <= last; ++y) {
      std::fill_n(cell + static_cast<size_t>(y) * kTextWidth, kCellWidth, ink);
    }
  }
}

void RenderFrame(const FrameBuffer& frame, uint32_t* out) {
  std::array<uint32_t, 16> rgb{};
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = kOpaque | EgaToRgb(frame.palette[i] & 63);
  const size_t n = static_cast<size_t>(frame.width) * frame.height;
  // A pixel vector shorter than the frame is read only to its end, and the rest of out becomes
  // black.
  const size_t have = std::min(n, frame.pixels.size());
  for (size_t i = 0; i < have; ++i) out[i] = rgb[frame.pixels[i] & 15];
  std::fill(out + have, out + n, kOpaque);
}

}  // namespace pc::window
