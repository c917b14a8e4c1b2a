#include "pc/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pc/cp860.h"

namespace pc {
namespace {

template <size_t N>
bool Blank(const std::array<uint8_t, N>& g) {
  return std::all_of(g.begin(), g.end(), [](uint8_t r) { return r == 0; });
}

TEST(Fonts, EveryVisibleCharacterHasAGlyphInBothFonts) {
  for (int b = 1; b < 256; ++b) {
    if (b == ' ' || b == 0xFF) continue;  // space and no-break space
    EXPECT_FALSE(Blank(TextGlyph(static_cast<uint8_t>(b)))) << "text font, byte " << b;
    EXPECT_FALSE(Blank(GraphGlyph(static_cast<uint8_t>(b)))) << "graphics font, byte " << b;
  }
  for (uint8_t b : {uint8_t{0}, uint8_t{' '}, uint8_t{0xFF}}) {
    EXPECT_TRUE(Blank(TextGlyph(b))) << int(b);
    EXPECT_TRUE(Blank(GraphGlyph(b))) << int(b);
  }
}

TEST(Fonts, AccentedLettersAreTheirOwnGlyphs) {
  // Each letter, accented or not, looks different from every other one.
  const char* letters[] = {"a", "á", "à", "â", "ã", "e", "é", "ê", "i", "í", "o", "ó", "ô",
                           "õ", "u", "ú", "ü", "c", "ç", "A", "Á", "Ã", "C", "Ç", "E", "É"};
  for (const char* x : letters) {
    for (const char* y : letters) {
      if (x == y) continue;
      const auto bx = static_cast<uint8_t>(ToCp860(x)[0]);
      const auto by = static_cast<uint8_t>(ToCp860(y)[0]);
      EXPECT_NE(TextGlyph(bx), TextGlyph(by)) << x << " " << y;
      EXPECT_NE(GraphGlyph(bx), GraphGlyph(by)) << x << " " << y;
    }
  }
}

template <size_t N>
void ExpectHalves(const std::array<uint8_t, N>& a, const std::array<uint8_t, N>& b, const char* what) {
  // Two halves of a block never overlap and together fill the cell (the
  // VGA-style fonts may leave one line between the upper and lower half).
  int gaps = 0;
  for (size_t y = 0; y < N; ++y) {
    EXPECT_EQ(a[y] & b[y], 0x00) << what << ", line " << y;
    if ((a[y] | b[y]) != 0xFF) ++gaps;
  }
  EXPECT_LE(gaps, 1) << what;
}

TEST(Fonts, BlockCharactersFillTheirPartOfTheCell) {
  std::array<uint8_t, 16> full16;
  full16.fill(0xFF);
  std::array<uint8_t, 8> full8;
  full8.fill(0xFF);
  EXPECT_EQ(TextGlyph(0xDB), full16);
  EXPECT_EQ(GraphGlyph(0xDB), full8);
  ExpectHalves(TextGlyph(0xDF), TextGlyph(0xDC), "upper and lower half (text)");
  ExpectHalves(TextGlyph(0xDD), TextGlyph(0xDE), "left and right half (text)");
  ExpectHalves(GraphGlyph(0xDF), GraphGlyph(0xDC), "upper and lower half (graphics)");
  ExpectHalves(GraphGlyph(0xDD), GraphGlyph(0xDE), "left and right half (graphics)");
  EXPECT_EQ(TextGlyph(0xDF)[0], 0xFF);
  EXPECT_EQ(TextGlyph(0xDD)[0], 0xF0);
  // The shades get darker: light, medium, dark.
  auto ink = [](uint8_t b) {
    int n = 0;
    for (uint8_t r : TextGlyph(b)) n += __builtin_popcount(r);
    for (uint8_t r : GraphGlyph(b)) n += __builtin_popcount(r);
    return n;
  };
  EXPECT_LT(ink(0xB0), ink(0xB1));
  EXPECT_LT(ink(0xB1), ink(0xB2));
  EXPECT_LT(ink(0xB2), ink(0xDB));
}

TEST(Fonts, LineCharactersReachTheCellEdges) {
  // The horizontal line runs across the whole glyph and the vertical one
  // from top to bottom, so that frames drawn with them join up.
  const auto& h = TextGlyph(0xC4);
  EXPECT_TRUE(std::any_of(h.begin(), h.end(), [](uint8_t r) { return r == 0xFF; }));
  const auto& v = TextGlyph(0xB3);
  EXPECT_NE(v[0], 0);
  EXPECT_NE(v[15], 0);
  // The double lines are double, unlike the single ones.
  for (uint8_t b : {uint8_t{0xC4}, uint8_t{0xCD}}) {
    const auto& t = TextGlyph(b);
    const auto& g = GraphGlyph(b);
    const int want = b == 0xCD ? 2 : 1;
    EXPECT_EQ(std::count(t.begin(), t.end(), 0xFF), want) << int(b);
    EXPECT_EQ(std::count(g.begin(), g.end(), 0xFF), want) << int(b);
  }
  EXPECT_NE(TextGlyph(0xBA), TextGlyph(0xB3));  // ║ and │
}

TEST(Fonts, PointersFaceLeftAndRight) {
  // ► is broad on the left and pointed on the right, ◄ the other way.
  auto halves = [](const auto& g, int& left, int& right) {
    left = right = 0;
    for (uint8_t r : g) {
      left += __builtin_popcount(r & 0xF0);
      right += __builtin_popcount(r & 0x0F);
    }
  };
  int l = 0, r = 0;
  halves(GraphGlyph(0x10), l, r);
  EXPECT_GT(l, r);
  halves(TextGlyph(0x10), l, r);
  EXPECT_GT(l, r);
  halves(GraphGlyph(0x11), l, r);
  EXPECT_LT(l, r);
  halves(TextGlyph(0x11), l, r);
  EXPECT_LT(l, r);
}

}  // namespace
}  // namespace pc
