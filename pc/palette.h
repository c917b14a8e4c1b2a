// The colours of the PC's display, shared by the window and headless
// backends: EGA colour values (0-63, bits rgbRGB) as RGB, and the 16
// colours of the text screen.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// An EGA colour value (bits 0-2: blue, green, red at 2/3 intensity; bits
// 3-5: blue, green, red at 1/3) as 0xRRGGBB.
constexpr uint32_t EgaToRgb(uint8_t ega) {
  auto level = [ega](int high_bit, int low_bit) -> uint32_t {
    return ((ega >> high_bit) & 1) * 0xAAu + ((ega >> low_bit) & 1) * 0x55u;
  };
  return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

// The EGA values of the 16 standard colours (the default palette).
constexpr std::array<uint8_t, 16> kDefaultEgaPalette{0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};

// The text screen's 16 colours as 0xRRGGBB: black, blue, green, cyan, red,
// magenta, brown, light grey, dark grey, light blue, ... white.
constexpr std::array<uint32_t, 16> kTextPalette = [] {
  std::array<uint32_t, 16> p{};
  for (size_t i = 0; i < p.size(); ++i) p[i] = EgaToRgb(kDefaultEgaPalette[i]);
  return p;
}();

}  // namespace pc
