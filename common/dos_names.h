// The form of a DOS file name, in its code page bytes: which bytes a name
// may hold and how it splits into base and extension. The programs' pure
// cores check typed names with it; the PC layer's directory-entry form,
// mask matching and host spelling (pc/dos_names.h) are built on it.
#pragma once

#include <cstdint>
#include <string_view>

namespace rn {

// A byte that a DOS file name may hold: a letter, a digit, one of
// ! # $ % & ' ( ) - @ ^ _ ` { } ~, or any code page byte of 128 and above
// (the accented letters among them). Blanks, control characters, the
// separators . " / \ [ ] : ; , = + < > | and the wildcards * ? are not.
bool IsDosNameChar(uint8_t byte);

// A DOS file name in its code page bytes: 1 to 8 name bytes, then
// optionally "." and 1 to 3 more ("DADOS.KOH", "x.koh"; "TRÊS.PAD" in code
// page 860). Any such name is also an IsPlainFileName (common/safe_file.h).
bool IsDosFileName(std::string_view name);

// A name or a mask split at its first '.': the base before it, the
// extension after it (empty when there is no dot, or nothing after it).
struct DosNameParts {
  std::string_view base;
  std::string_view ext;
  bool has_dot = false;
};
DosNameParts SplitDosName(std::string_view name);

}  // namespace rn
