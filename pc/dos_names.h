// The DOS name rules of the PC layer: the directory-entry form of a name,
// masks and their matching, and how a DOS name is spelt on the host. The
// directory search, HostFileName and FSearch (dos.h) use them; they need no
// machine, so they can be checked on their own.
//
// A name of DOS form (rn::IsDosFileName, common/dos_names.h) is a base of 1
// to 8 name bytes of code page 860 and, after an optional single '.', an
// extension of 1 to 3. Its directory-entry form is 11 characters: the base
// and the extension, each padded with blanks, in upper case
// (pc::UpperCp860).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/dos_names.h"

namespace pc {

// The directory-entry form of a name; false (fcb untouched) when the name
// is not of DOS form.
bool DosNameToFcb(std::string_view name, char fcb[11]);
// A mask in the same form: '*' fills the rest of its part with '?', which
// matches any character (the padding blank included); as on DOS, "*" alone
// names the files without extension and "*.*" all of them. False for an
// empty mask or one with a second '.'.
bool DosMaskToFcb(std::string_view mask, char fcb[11]);
// Whether a name in directory-entry form matches a mask in that form.
bool DosFcbMatch(const char mask[11], const char name[11]);

// DOS names are code page 860 bytes, the host's names UTF-8. A DOS name
// (or path) as the host spells it: the bytes below 128 as they are, every
// other byte as its character in UTF-8.
std::string HostSpelling(std::string_view dos);
// A host file name in code page 860 bytes; nullopt when the code page
// cannot hold it. The characters that come out as bytes below 128 are
// ASCII ones only (the glyphs of the control bytes do not come back), so
// HostSpelling gives the host name back.
std::optional<std::string> DosSpelling(std::string_view host);

}  // namespace pc
