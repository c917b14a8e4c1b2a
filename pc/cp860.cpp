// Code page 860 tables.
#include "pc/cp860.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pc {

namespace {

// Bytes 0x00-0x1F as the screen shows them.
constexpr char32_t kLow[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

// Bytes 0x80-0xFF.
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E3, 0x00E0, 0x00C1, 0x00E7,  // 80 Ç ü é â ã à Á ç
    0x00EA, 0x00CA, 0x00E8, 0x00CD, 0x00D4, 0x00EC, 0x00C3, 0x00C2,  // 88 ê Ê è Í Ô ì Ã Â
    0x00C9, 0x00C0, 0x00C8, 0x00F4, 0x00F5, 0x00F2, 0x00DA, 0x00F9,  // 90 É À È ô õ ò Ú ù
    0x00CC, 0x00D5, 0x00DC, 0x00A2, 0x00A3, 0x00D9, 0x20A7, 0x00D3,  // 98 Ì Õ Ü ¢ £ Ù ₧ Ó
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0 á í ó ú ñ Ñ ª º
    0x00BF, 0x00D2, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8 ¿ Ò ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8 ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8 ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8 ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0 α ß Γ π Σ σ µ τ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8 Φ Θ Ω δ ∞ φ ε ∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8 ° ∙ · √ ⁿ ² ■ nbsp
};

constexpr char32_t kHouse = 0x2302;  // ⌂, byte 0x7F

// The non-ASCII characters sorted by code point, for the way back.
struct Reverse {
  std::array<std::pair<char32_t, uint8_t>, 128 + 31 + 1> entries{};
  Reverse() {
    size_t n = 0;
    for (int b = 0x80; b < 0x100; ++b) entries[n++] = {kHigh[b - 0x80], static_cast<uint8_t>(b)};
    for (int b = 1; b < 0x20; ++b) entries[n++] = {kLow[b], static_cast<uint8_t>(b)};
    entries[n++] = {kHouse, 0x7F};
    std::sort(entries.begin(), entries.end());
  }
};

const Reverse& ReverseTable() {
  static const Reverse table;
  return table;
}

}  // namespace

char32_t FromCp860Char(uint8_t b) {
  if (b < 0x20) return kLow[b];
  if (b == 0x7F) return kHouse;
  if (b < 0x80) return b;
  return kHigh[b - 0x80];
}

bool TryToCp860Char(char32_t c, uint8_t& b) {
  if (c < 0x80) {
    b = static_cast<uint8_t>(c);
    return true;
  }
  const auto& e = ReverseTable().entries;
  auto it = std::lower_bound(e.begin(), e.end(), std::pair<char32_t, uint8_t>{c, 0});
  if (it != e.end() && it->first == c) {
    b = it->second;
    return true;
  }
  return false;
}

uint8_t ToCp860Char(char32_t c) {
  uint8_t b = '?';
  return TryToCp860Char(c, b) ? b : static_cast<uint8_t>('?');
}

namespace {

// Decodes the UTF-8 sequence at s[i]: its length and code point, or 0 for a
// malformed one (an overlong form, a surrogate, a stray byte).
int DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  const auto c0 = static_cast<unsigned char>(s[i]);
  if (c0 < 0x80) {
    cp = c0;
    return 1;
  }
  int len = 0;
  char32_t min = 0;
  if ((c0 & 0xE0) == 0xC0) {
    len = 2, cp = c0 & 0x1F, min = 0x80;
  } else if ((c0 & 0xF0) == 0xE0) {
    len = 3, cp = c0 & 0x0F, min = 0x800;
  } else if ((c0 & 0xF8) == 0xF0) {
    len = 4, cp = c0 & 0x07, min = 0x10000;
  }
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) return 0;
  for (int k = 1; k < len; ++k) {
    const auto ck = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((ck & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (ck & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// The capitals of the small accented letters: built from the table, for
// each byte whose character is a small Latin-1 letter (U+00E0 to U+00FE but
// the sign ÷) whose capital (32 code points lower) code page 860 holds.
struct UpperTable {
  std::array<uint8_t, 256> upper{};
  UpperTable() {
    for (int b = 0; b < 256; ++b) upper[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
    for (int b = 'a'; b <= 'z'; ++b)
      upper[static_cast<size_t>(b)] = static_cast<uint8_t>(b - 'a' + 'A');
    for (int b = 0x80; b < 0x100; ++b) {
      const char32_t c = kHigh[b - 0x80];
      uint8_t capital = 0;
      if (c >= 0xE0 && c <= 0xFE && c != 0xF7 && TryToCp860Char(c - 0x20, capital)) {
        upper[static_cast<size_t>(b)] = capital;
      }
    }
  }
};

}  // namespace

std::string ToCp860(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    const int len = DecodeUtf8(s, i, cp);
    if (len == 0) {
      // A malformed sequence: one '?' for its first byte, then resync.
      out.push_back('?');
      ++i;
      continue;
    }
    out.push_back(static_cast<char>(ToCp860Char(cp)));
    i += static_cast<size_t>(len);
  }
  return out;
}

std::optional<std::string> TryToCp860(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    const int len = DecodeUtf8(s, i, cp);
    uint8_t b = 0;
    if (len == 0 || !TryToCp860Char(cp, b)) return std::nullopt;
    out.push_back(static_cast<char>(b));
    i += static_cast<size_t>(len);
  }
  return out;
}

uint8_t UpperCp860(uint8_t b) {
  static const UpperTable table;
  return table.upper[b];
}

std::string UpperCp860(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(UpperCp860(static_cast<uint8_t>(c)));
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string FromCp860(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char ch : s) AppendUtf8(out, FromCp860Char(static_cast<uint8_t>(ch)));
  return out;
}

}  // namespace pc
