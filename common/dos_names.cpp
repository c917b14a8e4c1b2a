/*
 * A name is split at its first dot, then the lengths and bytes of both parts are checked.
 */
#include "common/dos_names.h"

#include <algorithm>

namespace rn {

bool IsDosNameChar(uint8_t b) {
  if (b >= 0x80) return true;
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) return true;
  return b != 0 &&
         std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(b)) != std::string_view::npos;
}

// The parts are views into name, so its bytes must outlive them.
DosNameParts SplitDosName(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return DosNameParts{name, {}, false};
  return DosNameParts{name.substr(0, dot), name.substr(dot + 1), true};
}

bool IsDosFileName(std::string_view name) {
  const DosNameParts parts = SplitDosName(name);
  if (parts.base.empty() || parts.base.size() > 8 || parts.ext.size() > 3) return false;
  // has_dot tells "DADOS." from "DADOS", whose extensions are both empty.
  if (parts.has_dot && parts.ext.empty()) return false;
  auto all_name_chars = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return IsDosNameChar(static_cast<uint8_t>(c)); });
  };
  // A second dot fails here: "A.B.C" leaves "B.C", short enough but holding a dot.
  return all_name_chars(parts.base) && all_name_chars(parts.ext);
}

}  // namespace rn
