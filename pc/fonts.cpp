// The PC layer's fonts, indexed by code page 860 byte.
//
// The glyphs come from Debian's console fonts, turned into tables at build
// time by pc/tools/fontgen (see fonts.cmake): Uni2-VGA16 for the 8 x 16
// text font and Uni2-VGA8 for the 8 x 8 graphics font. Each byte's
// character (FromCp860Char) is looked up in the font's Unicode table.
//
// The Uni2 fonts lack some characters of code page 860 (the PC's symbols
// at 0x01-0x1F, the dark shade, the half blocks) and show the double-line
// box characters only through the single-line ones. Those glyphs are taken
// from the FullGreek-VGA16 and FullGreek-VGA8 console fonts of the same
// package, which draw them in the same VGA style. In order, a character
// gets:
//  1. the Uni2 font's own glyph for it;
//  2. the FullGreek font's own glyph for it;
//  3. the glyph either font shows in its place (e.g. a space for the
//     no-break space);
//  4. the other size's glyph: an 8 x 16 glyph with each pair of rows
//     merged for the graphics font (0x9E, 0xEC, 0xEF, 0xF0: no 8 x 8 font
//     has them), an 8 x 8 glyph with each row doubled for the text font.
// The pointers 0x10 and 0x11 are looked up as the triangles U+25B6 and
// U+25C0, which is how the fonts name them. Byte 0 is blank.
#include "pc/fonts.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "pc/cp860.h"

namespace pc::font_data {
extern const uint8_t text16_glyphs[][16];
extern const uint32_t text16_map[][3];
extern const size_t text16_map_size;
extern const uint8_t text16_extra_glyphs[][16];
extern const uint32_t text16_extra_map[][3];
extern const size_t text16_extra_map_size;
extern const uint8_t graph8_glyphs[][8];
extern const uint32_t graph8_map[][3];
extern const size_t graph8_map_size;
extern const uint8_t graph8_extra_glyphs[][8];
extern const uint32_t graph8_extra_map[][3];
extern const size_t graph8_extra_map_size;
}  // namespace pc::font_data

namespace pc {

namespace {

using Glyph16 = std::array<uint8_t, 16>;
using Glyph8 = std::array<uint8_t, 8>;

template <size_t H>
struct FontTable {
  const uint8_t (*glyphs)[H];
  const uint32_t (*map)[3];
  size_t size;

  // The glyph of code point c: only the font's own glyph when own is true,
  // only a stand-in when it is false.
  std::optional<std::array<uint8_t, H>> Find(char32_t c, bool own) const {
    const auto* end = map + size;
    const auto* it = std::lower_bound(map, end, static_cast<uint32_t>(c),
                                      [](const uint32_t(&e)[3], uint32_t v) { return e[0] < v; });
    if (it == end || (*it)[0] != c || ((*it)[2] != 0) != own) return std::nullopt;
    std::array<uint8_t, H> out;
    std::copy_n(glyphs[(*it)[1]], H, out.begin());
    return out;
  }
};

// The names under which the fonts hold a character, best first.
std::array<char32_t, 2> Names(char32_t c) {
  if (c == 0x25BA) return {0x25BA, 0x25B6};  // ► as ▶
  if (c == 0x25C4) return {0x25C4, 0x25C0};  // ◄ as ◀
  return {c, c};
}

template <size_t H>
std::optional<std::array<uint8_t, H>> Lookup(char32_t c, const FontTable<H>& main,
                                             const FontTable<H>& extra) {
  for (bool own : {true, false}) {
    for (char32_t name : Names(c)) {
      if (auto g = main.Find(name, own)) return g;
      if (auto g = extra.Find(name, own)) return g;
    }
  }
  return std::nullopt;
}

Glyph16 Taller(const Glyph8& g) {
  Glyph16 out{};
  for (int y = 0; y < 16; ++y) out[y] = g[y / 2];
  return out;
}

Glyph8 Shorter(const Glyph16& g) {
  Glyph8 out{};
  for (int y = 0; y < 8; ++y) out[y] = static_cast<uint8_t>(g[2 * y] | g[2 * y + 1]);
  return out;
}

struct Fonts {
  std::array<Glyph16, 256> text{};
  std::array<Glyph8, 256> graph{};

  Fonts() {
    using namespace font_data;
    const FontTable<16> text_main{text16_glyphs, text16_map, text16_map_size};
    const FontTable<16> text_extra{text16_extra_glyphs, text16_extra_map, text16_extra_map_size};
    const FontTable<8> graph_main{graph8_glyphs, graph8_map, graph8_map_size};
    const FontTable<8> graph_extra{graph8_extra_glyphs, graph8_extra_map, graph8_extra_map_size};
    for (int b = 1; b < 256; ++b) {
      const char32_t c = FromCp860Char(static_cast<uint8_t>(b));
      auto t = Lookup(c, text_main, text_extra);
      auto g = Lookup(c, graph_main, graph_extra);
      if (!t && g) t = Taller(*g);
      if (!g && t) g = Shorter(*t);
      if (t) text[b] = *t;
      if (g) graph[b] = *g;
    }
  }
};

const Fonts& TheFonts() {
  static const Fonts fonts;
  return fonts;
}

}  // namespace

const std::array<uint8_t, 16>& TextGlyph(uint8_t cp860) { return TheFonts().text[cp860]; }
const std::array<uint8_t, 8>& GraphGlyph(uint8_t cp860) { return TheFonts().graph[cp860]; }

}  // namespace pc
