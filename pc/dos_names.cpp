/*
 * Names and masks are both brought to the same fixed 11-byte upper-case form, so matching is a
 * byte-by-byte comparison, while the spelling functions convert between code page 860 and UTF-8.
 */
#include "pc/dos_names.h"

#include <algorithm>

#include "pc/cp860.h"

namespace pc {

bool DosNameToFcb(std::string_view name, char fcb[11]) {
  // The form check also bounds the copies below: at most 8 base and 3 extension bytes.
  if (!rn::IsDosFileName(name)) return false;
  const rn::DosNameParts parts = rn::SplitDosName(name);
  std::fill(fcb, fcb + 11, ' ');
  for (size_t i = 0; i < parts.base.size(); ++i)
    fcb[i] = static_cast<char>(UpperCp860(static_cast<uint8_t>(parts.base[i])));
  for (size_t i = 0; i < parts.ext.size(); ++i)
    fcb[8 + i] = static_cast<char>(UpperCp860(static_cast<uint8_t>(parts.ext[i])));
  return true;
}

bool DosMaskToFcb(std::string_view mask, char fcb[11]) {
  if (mask.empty()) return false;
  const rn::DosNameParts parts = rn::SplitDosName(mask);
  if (parts.ext.find('.') != std::string_view::npos) return false;
  auto fill = [](std::string_view part, char* out, size_t width) {
    for (size_t i = 0; i < width; ++i) out[i] = ' ';
    // Characters beyond the width are dropped, so a base of "LONGNAME1" becomes "LONGNAME".
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        for (size_t k = i; k < width; ++k) out[k] = '?';
        return;
      }
      out[i] = static_cast<char>(UpperCp860(static_cast<uint8_t>(part[i])));
    }
  };
  fill(parts.base, fcb, 8);
  fill(parts.ext, fcb + 8, 3);
  return true;
}

bool DosFcbMatch(const char mask[11], const char name[11]) {
  for (int i = 0; i < 11; ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

std::string HostSpelling(std::string_view dos) {
  std::string out;
  out.reserve(dos.size());
  for (const char ch : dos) {
    const auto b = static_cast<uint8_t>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else {
      AppendUtf8(out, FromCp860Char(b));
    }
  }
  return out;
}

std::optional<std::string> DosSpelling(std::string_view host) {
  std::optional<std::string> dos = TryToCp860(host);
  // The round trip refuses a host name holding "►": it becomes byte 0x10, which HostSpelling
  // copies unchanged.
  if (!dos || HostSpelling(*dos) != host) return std::nullopt;
  return dos;
}

}  // namespace pc
