// Code page 860 (Portuguese), the character set of the PC's screen. Every
// text cell holds one code page 860 byte; program texts are UTF-8 and are
// converted here, and typed characters come in through the same table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The character that byte b shows on the screen. Bytes 0x01-0x1F and 0x7F
// give the PC's glyph characters (☺ ☻ ♥ ... ⌂), byte 0 gives U+0000.
char32_t FromCp860Char(uint8_t b);
// The byte of a Unicode character; false when code page 860 has none.
// U+0000-U+007F map to themselves (control characters included, so that
// "\r\n" stays a line end), and the glyph characters of 0x01-0x1F and 0x7F
// map to those bytes too.
bool TryToCp860Char(char32_t c, uint8_t& b);
// The same, '?' when code page 860 has no such character.
uint8_t ToCp860Char(char32_t c);

// UTF-8 to code page 860; unmappable characters and malformed UTF-8 bytes
// become '?'.
std::string ToCp860(std::string_view utf8);
// UTF-8 to code page 860 when every character has its byte (as
// TryToCp860Char); nullopt for malformed UTF-8 or a character that code
// page 860 does not hold.
std::optional<std::string> TryToCp860(std::string_view utf8);
// Code page 860 to UTF-8, as the screen shows the bytes (see FromCp860Char).
std::string FromCp860(std::string_view cp860);

// The capital of a byte, as DOS's country table for code page 860 makes it
// in file names: a-z, and the eighteen small accented letters ç ü é â ã à ê
// è ì ô õ ò ù á í ó ú ñ take their capitals (the code page holds every one
// of them); every other byte stays as it is: ß, the Greek letters, µ, ª, º
// and the symbols.
uint8_t UpperCp860(uint8_t b);
std::string UpperCp860(std::string_view cp860);

// Appends the UTF-8 form of c to out.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace pc
