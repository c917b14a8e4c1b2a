// Turns Linux console fonts (PSF version 1 or 2, gzip-compressed or plain)
// into a C++ source file: each font's glyph bitmaps and a table from
// Unicode code point to glyph, sorted by code point.
//
//   fontgen OUT.cpp NAME=FONT.psf.gz [NAME=FONT.psf.gz ...]
//
// For a font named NAME the file defines
//   const uint8_t  pc::font_data::NAME_glyphs[count][height]
//   const uint32_t pc::font_data::NAME_map[entries][3]
//       {code point, glyph, first}: first is 1 when the code point is the
//       first one the font lists for that glyph (the glyph's own
//       character), 0 when the font only lends that glyph to it as a
//       stand-in (such as a single line for a double one)
//   const size_t   pc::font_data::NAME_map_size
//   const int      pc::font_data::NAME_height
// Only fonts 8 pixels wide are taken (one byte per row, most significant
// bit leftmost). Code point sequences of the Unicode table are skipped.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are, too
  if (f == nullptr) throw std::runtime_error("cannot open " + path);
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  for (;;) {
    const int n = gzread(f, buf, sizeof buf);
    if (n < 0) {
      gzclose(f);
      throw std::runtime_error("cannot read " + path);
    }
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  gzclose(f);
  return data;
}

struct Font {
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  std::map<uint32_t, std::pair<uint32_t, bool>> map;  // code point -> glyph, first
};

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

Font Parse(const std::vector<uint8_t>& d, const std::string& path) {
  Font font;
  const auto bad = [&](const char* why) { return std::runtime_error(path + ": " + why); };
  size_t glyph_count = 0, glyph_bytes = 0, offset = 0;
  bool has_table = false;
  bool v2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    glyph_count = (d[2] & 0x01) ? 512 : 256;
    has_table = (d[2] & 0x02) != 0;
    glyph_bytes = d[3];
    font.height = d[3];
    offset = 4;
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572u) {
    v2 = true;
    offset = Le32(d, 8);
    has_table = (Le32(d, 12) & 1) != 0;
    glyph_count = Le32(d, 16);
    glyph_bytes = Le32(d, 20);
    font.height = static_cast<int>(Le32(d, 24));
    if (Le32(d, 28) != 8) throw bad("only fonts 8 pixels wide are taken");
  } else {
    throw bad("not a PSF font");
  }
  if (font.height <= 0 || glyph_bytes != static_cast<size_t>(font.height) ||
      offset + glyph_count * glyph_bytes > d.size()) {
    throw bad("bad header or truncated glyphs");
  }
  for (size_t g = 0; g < glyph_count; ++g) {
    const auto* p = d.data() + offset + g * glyph_bytes;
    font.glyphs.emplace_back(p, p + glyph_bytes);
  }
  if (!has_table) throw bad("the font has no Unicode table");
  size_t at = offset + glyph_count * glyph_bytes;
  for (uint32_t g = 0; g < glyph_count; ++g) {
    bool in_sequence = false;
    bool first = true;
    for (;;) {
      if (at >= d.size()) throw bad("truncated Unicode table");
      uint32_t cp = 0;
      if (!v2) {
        if (at + 2 > d.size()) throw bad("truncated Unicode table");
        cp = d[at] | (d[at + 1] << 8);
        at += 2;
        if (cp == 0xFFFF) break;
        if (cp == 0xFFFE) {
          in_sequence = true;
          continue;
        }
      } else {
        const uint8_t c0 = d[at];
        if (c0 == 0xFF) {
          ++at;
          break;
        }
        if (c0 == 0xFE) {
          ++at;
          in_sequence = true;
          continue;
        }
        int len = c0 < 0x80 ? 1 : (c0 & 0xE0) == 0xC0 ? 2 : (c0 & 0xF0) == 0xE0 ? 3 : 4;
        if (at + len > d.size()) throw bad("truncated Unicode table");
        cp = len == 1 ? c0 : len == 2 ? c0 & 0x1F : len == 3 ? c0 & 0x0F : c0 & 0x07;
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (d[at + k] & 0x3F);
        at += len;
      }
      if (!in_sequence) {
        font.map.emplace(cp, std::make_pair(g, first));  // the first glyph named wins
        first = false;
      }
    }
  }
  return font;
}

void Emit(std::FILE* out, const std::string& name, const Font& f, const std::string& path) {
  std::fprintf(out, "// %s\n", path.c_str());
  std::fprintf(out, "extern const int %s_height;\n", name.c_str());
  std::fprintf(out, "extern const uint8_t %s_glyphs[%zu][%d];\n", name.c_str(), f.glyphs.size(),
               f.height);
  std::fprintf(out, "extern const uint32_t %s_map[%zu][3];\n", name.c_str(), f.map.size());
  std::fprintf(out, "extern const size_t %s_map_size;\n", name.c_str());
  std::fprintf(out, "const int %s_height = %d;\n", name.c_str(), f.height);
  std::fprintf(out, "const uint8_t %s_glyphs[%zu][%d] = {\n", name.c_str(), f.glyphs.size(),
               f.height);
  for (const auto& g : f.glyphs) {
    std::fprintf(out, "  {");
    for (size_t i = 0; i < g.size(); ++i) std::fprintf(out, "%s0x%02X", i ? "," : "", g[i]);
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
  std::fprintf(out, "const uint32_t %s_map[%zu][3] = {\n", name.c_str(), f.map.size());
  for (const auto& [cp, g] : f.map) {
    std::fprintf(out, "  {0x%04X, %u, %d},\n", cp, g.first, g.second ? 1 : 0);
  }
  std::fprintf(out, "};\n");
  std::fprintf(out, "const size_t %s_map_size = %zu;\n\n", name.c_str(), f.map.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fontgen OUT.cpp NAME=FONT.psf.gz ...\n");
    return 2;
  }
  try {
    const std::string out_path = argv[1];
    const std::string tmp_path = out_path + ".tmp";
    std::FILE* out = std::fopen(tmp_path.c_str(), "w");
    if (out == nullptr) throw std::runtime_error("cannot write " + tmp_path);
    std::fprintf(out, "// Generated by fontgen from Linux console fonts; do not edit.\n");
    std::fprintf(out, "#include <cstddef>\n#include <cstdint>\n\nnamespace pc::font_data {\n\n");
    for (int i = 2; i < argc; ++i) {
      const std::string arg = argv[i];
      const auto eq = arg.find('=');
      if (eq == std::string::npos || eq == 0) throw std::runtime_error("bad argument " + arg);
      const std::string path = arg.substr(eq + 1);
      Emit(out, arg.substr(0, eq), Parse(ReadGzip(path), path), path);
    }
    std::fprintf(out, "}  // namespace pc::font_data\n");
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + tmp_path);
    if (std::rename(tmp_path.c_str(), out_path.c_str()) != 0) {
      throw std::runtime_error("cannot rename " + tmp_path);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
