// The fonts of the PC layer, built into the binary from Debian's console
// fonts: an 8 x 16 font for the text screen and an 8 x 8 font for graphics
// text, each indexed by code page 860 byte. Rows top to bottom, the most
// significant bit is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

const std::array<uint8_t, 16>& TextGlyph(uint8_t cp860);   // 8 x 16
const std::array<uint8_t, 8>& GraphGlyph(uint8_t cp860);   // 8 x 8

}  // namespace pc
