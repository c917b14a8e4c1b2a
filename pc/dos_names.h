// The DOS name rules of the directory search (FindFirst, dos.h), on their
// own so that they can be checked without a machine.
//
// A name of DOS form (rn::IsDosFileName) is a base of 1 to 8 name bytes of
// code page 860 and, after an optional single '.', an extension of 1 to 3.
// Its directory-entry form is 11 characters: the base and the extension,
// each padded with blanks, in upper case (pc::UpperCp860).
#pragma once

#include <string_view>

namespace pc {

// The directory-entry form of a name; false (fcb untouched) when the name
// is not of DOS form.
bool DosNameToFcb(std::string_view name, char fcb[11]);
// A mask in the same form: '*' fills the rest of its part with '?', which
// matches any character (the padding blank included). False for an empty
// mask or one with a second '.'.
bool DosMaskToFcb(std::string_view mask, char fcb[11]);
// Whether a name in directory-entry form matches a mask in that form.
bool DosFcbMatch(const char mask[11], const char name[11]);

}  // namespace pc
