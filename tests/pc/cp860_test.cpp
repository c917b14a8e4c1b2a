// Code page 860: the bytes of the screen and their characters.
#include "pc/cp860.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the conversions between code page 860 bytes and UTF-8 in both directions, and the
// upper-casing of code page text. A constant table of byte and character pairs drives the first
// test, and a sweep over the 256 byte values shows that no two bytes share a character. The other
// tests use literal strings to separate the lenient conversion, which puts question marks for what
// it cannot convert, from the strict one, which returns no value. The tests share only the
// constant table, so their order does not matter.
struct ByteChar {
  uint8_t byte;
  const char* utf8;
};

// Every row of the table, with the Portuguese letters in full.
const ByteChar kTable[] = {
    {0x01, "☺"}, {0x02, "☻"}, {0x03, "♥"}, {0x04, "♦"}, {0x05, "♣"}, {0x06, "♠"},
    {0x07, "•"}, {0x0F, "☼"}, {0x10, "►"}, {0x11, "◄"}, {0x18, "↑"}, {0x19, "↓"},
    {0x1A, "→"}, {0x1B, "←"}, {0x1E, "▲"}, {0x1F, "▼"}, {0x20, " "}, {0x41, "A"},
    {0x7E, "~"}, {0x7F, "⌂"},
    {0x80, "Ç"}, {0x81, "ü"}, {0x82, "é"}, {0x83, "â"}, {0x84, "ã"}, {0x85, "à"},
    {0x86, "Á"}, {0x87, "ç"}, {0x88, "ê"}, {0x89, "Ê"}, {0x8A, "è"}, {0x8B, "Í"},
    {0x8C, "Ô"}, {0x8D, "ì"}, {0x8E, "Ã"}, {0x8F, "Â"}, {0x90, "É"}, {0x91, "À"},
    {0x92, "È"}, {0x93, "ô"}, {0x94, "õ"}, {0x95, "ò"}, {0x96, "Ú"}, {0x97, "ù"},
    {0x98, "Ì"}, {0x99, "Õ"}, {0x9A, "Ü"}, {0x9B, "¢"}, {0x9C, "£"}, {0x9D, "Ù"},
    {0x9E, "₧"}, {0x9F, "Ó"}, {0xA0, "á"}, {0xA1, "í"}, {0xA2, "ó"}, {0xA3, "ú"},
    {0xA4, "ñ"}, {0xA5, "Ñ"}, {0xA6, "ª"}, {0xA7, "º"}, {0xA8, "¿"}, {0xA9, "Ò"},
    {0xAA, "¬"}, {0xAB, "½"}, {0xAC, "¼"}, {0xAD, "¡"}, {0xAE, "«"}, {0xAF, "»"},
    {0xB0, "░"}, {0xB1, "▒"}, {0xB2, "▓"}, {0xB3, "│"}, {0xB4, "┤"}, {0xBA, "║"},
    {0xBB, "╗"}, {0xBC, "╝"}, {0xBF, "┐"}, {0xC0, "└"}, {0xC4, "─"}, {0xC5, "┼"},
    {0xC8, "╚"}, {0xC9, "╔"}, {0xCD, "═"}, {0xCE, "╬"}, {0xD5, "╒"}, {0xB8, "╕"},
    {0xD4, "╘"}, {0xBE, "╛"}, {0xD6, "╓"}, {0xB7, "╖"}, {0xD3, "╙"}, {0xBD, "╜"},
    {0xD9, "┘"}, {0xDA, "┌"}, {0xDB, "█"}, {0xDC, "▄"}, {0xDD, "▌"}, {0xDE, "▐"},
    {0xDF, "▀"}, {0xE0, "α"}, {0xE1, "ß"}, {0xE3, "π"}, {0xE6, "µ"}, {0xEA, "Ω"},
    {0xF1, "±"}, {0xF6, "÷"}, {0xF8, "°"}, {0xFA, "·"}, {0xFB, "√"}, {0xFD, "²"},
    {0xFE, "■"}, {0xFF, "\u00A0"},
};

TEST(Cp860, TableBothWays) {
  for (const auto& [byte, utf8] : kTable) {
    // The count-and-character constructor makes a string of one byte; the cast keeps the bit
    // pattern for bytes from 0x80 up, where char may be signed.
    const std::string b(1, static_cast<char>(byte));
    EXPECT_EQ(pc::FromCp860(b), utf8) << "byte " << int(byte);
    EXPECT_EQ(pc::ToCp860(utf8), b) << utf8;
  }
}

TEST(Cp860, EveryByteHasOneCharacterThatLeadsBack) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int b = 0; b < 256; ++b) {
    const char32_t c = pc::FromCp860Char(static_cast<uint8_t>(b));
    uint8_t back = 0;
    // The return value is asserted before back is read; otherwise byte 0 could pass on the initial
    // value of back alone.
    ASSERT_TRUE(pc::TryToCp860Char(c, back)) << b;
    EXPECT_EQ(back, b);
    // Comparing with the lower bytes alone meets each pair once, 256 * 255 / 2 = 32640 comparisons
    // in a full run.
    for (int other = 0; other < b; ++other)
      ASSERT_NE(pc::FromCp860Char(static_cast<uint8_t>(other)), c) << b << " and " << other;
  }
}

TEST(Cp860, ProgramTextsAndControlCharacters) {
  EXPECT_EQ(pc::ToCp860("Simulação"), "Simula\x87\x84o");
  EXPECT_EQ(pc::ToCp860("Versão"), "Vers\x84o");
  // The literal is split after \x94 because a hex escape takes every hex digit that follows: the
  // "e" of "es" would otherwise become part of the number.
  EXPECT_EQ(pc::ToCp860("Padrões Não Ç"), "Padr\x94" "es N\x84o \x80");
  // Line ends and the bell stay control characters on the way in.
  EXPECT_EQ(pc::ToCp860("a\r\n\a\b"), "a\r\n\a\b");
  EXPECT_EQ(pc::FromCp860("Simula\x87\x84o"), "Simulação");
}

TEST(Cp860, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(pc::ToCp860("€"), "?");        // not in the code page
  // A well-formed character costs one mark however many bytes it has. In malformed input the marks
  // go by byte, so the three bytes of the surrogate below give three.
  EXPECT_EQ(pc::ToCp860("x😀y"), "x?y");    // four-byte sequence
  EXPECT_EQ(pc::ToCp860("\xC3"), "?");      // cut short
  EXPECT_EQ(pc::ToCp860("\xC3(a"), "?(a");  // bad continuation: the next byte is kept
  EXPECT_EQ(pc::ToCp860("\xC0\xAF"), "??"); // overlong form of '/'
  EXPECT_EQ(pc::ToCp860("\xED\xA0\x80"), "???"); // a surrogate
  EXPECT_EQ(pc::ToCp860Char(U'€'), '?');
  EXPECT_EQ(pc::ToCp860Char(U'õ'), 0x94);
}

TEST(Cp860, StrictConversionRefusesWhatTheCodePageCannotHold) {
  EXPECT_EQ(pc::TryToCp860("TRÊS.pad"), "TR\x89S.pad");
  EXPECT_EQ(pc::TryToCp860("ação"), "a\x87\x84o");
  // Empty input succeeds with an empty string, so a caller has to test has_value() and not whether
  // the result is empty.
  EXPECT_EQ(pc::TryToCp860(""), "");
  // One bad character refuses the whole name, even when the rest, such as ".pad", would convert.
  for (const char* bad : {"€.pad", "x😀y", "\xC3", "\xC3(a", "\xC0\xAF", "\xED\xA0\x80", "\xFF"}) {
    EXPECT_FALSE(pc::TryToCp860(bad).has_value()) << bad;
  }
}

// DOS's upper-case table for code page 860: the small accented letters take
// their capitals; ß, the Greek letters, µ, ª and º stay.
TEST(Cp860, UpperCaseAsDosMakesIt) {
  struct Pair {
    const char* small;
    const char* capital;
  };
  const Pair pairs[] = {
      {"ç", "Ç"}, {"ü", "Ü"}, {"é", "É"}, {"â", "Â"}, {"ã", "Ã"}, {"à", "À"},
      {"ê", "Ê"}, {"è", "È"}, {"ì", "Ì"}, {"ô", "Ô"}, {"õ", "Õ"}, {"ò", "Ò"},
      {"ù", "Ù"}, {"á", "Á"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"ñ", "Ñ"},
  };
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    if (pc::UpperCp860(static_cast<uint8_t>(b)) != b) ++changed;
  }
  // 26 plain letters and the 18 pairs above make 44 changed bytes. Counting over the whole code
  // page also catches a byte that changes without being named in either list of this test.
  EXPECT_EQ(changed, 26 + 18);
  for (const Pair& p : pairs) {
    const std::string small = pc::ToCp860(p.small), capital = pc::ToCp860(p.capital);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(pc::UpperCp860(small), capital) << p.small;
    // A capital maps to itself, so upper-casing twice gives the same as once.
    EXPECT_EQ(pc::UpperCp860(capital), capital) << p.capital;
  }
  for (const char* same : {"ß", "α", "σ", "φ", "µ", "ª", "º", "Ç", "A", "1", "~", "¿", "÷", "\u00A0"}) {
    EXPECT_EQ(pc::UpperCp860(pc::ToCp860(same)), pc::ToCp860(same)) << same;
  }
  EXPECT_EQ(pc::UpperCp860(pc::ToCp860("três ação.pad")), pc::ToCp860("TRÊS AÇÃO.PAD"));
}

}  // namespace
