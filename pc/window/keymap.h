// Keys of the window backend: SDL keyboard events as BIOS key words
// (scan code << 8 | character), as the PC's keyboard interrupt would put
// them into the type-ahead queue.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pc::window {

// The BIOS word of a key press that brings no text of its own: Enter, Esc,
// Backspace, Tab, the cursor and editing keys, the function keys (with
// Shift, Ctrl or Alt), the keypad with Num Lock off and Ctrl with a letter.
// Keys that type a printable character give nothing here; their character
// comes with the text input event (see TextInputWords).
std::optional<uint16_t> KeyDownWord(SDL_Keycode sym, uint16_t mod);

// The BIOS words of typed text (UTF-8): each character that code page 860
// has, as its byte with scan code 0; control characters and characters
// outside code page 860 are dropped.
std::vector<uint16_t> TextInputWords(std::string_view utf8);

}  // namespace pc::window
