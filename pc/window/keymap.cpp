#include "pc/window/keymap.h"

#include "pc/cp860.h"
#include "pc/machine.h"

namespace pc::window {

namespace {

constexpr uint16_t Word(int scan, int ch = 0) {
  return KeyWord(static_cast<uint8_t>(scan), static_cast<uint8_t>(ch));
}

// Scan codes of the letter keys on the PC keyboard (US layout positions).
int LetterScan(char c) {
  static constexpr int kScan[26] = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a-m
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n-z
  };
  return kScan[c - 'a'];
}

// Scan codes of the cursor and editing block: plain, and with Ctrl (0 when
// the BIOS gives nothing for the Ctrl combination).
struct EditKey {
  int plain;
  int ctrl;
};

std::optional<EditKey> EditBlock(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_HOME: return EditKey{71, 119};
    case SDLK_UP: return EditKey{72, 141};
    case SDLK_PAGEUP: return EditKey{73, 132};
    case SDLK_LEFT: return EditKey{75, 115};
    case SDLK_RIGHT: return EditKey{77, 116};
    case SDLK_END: return EditKey{79, 117};
    case SDLK_DOWN: return EditKey{80, 145};
    case SDLK_PAGEDOWN: return EditKey{81, 118};
    case SDLK_INSERT: return EditKey{82, 146};
    case SDLK_DELETE: return EditKey{83, 147};
    default: return std::nullopt;
  }
}

// The keypad with Num Lock off acts as the cursor block.
SDL_Keycode KeypadAsEdit(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return SDLK_UNKNOWN;
  }
}

}  // namespace

std::optional<uint16_t> KeyDownWord(SDL_Keycode sym, uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ctrl ? Word(28, 10) : key_word::Enter;
    case SDLK_ESCAPE: return key_word::Esc;
    case SDLK_BACKSPACE: return ctrl ? Word(14, 127) : key_word::Backspace;
    case SDLK_TAB: return shift ? Word(15) : key_word::Tab;
    default: break;
  }

  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    const int n = static_cast<int>(sym - SDLK_F1);  // 0-9
    if (alt) return Word(104 + n);
    if (ctrl) return Word(94 + n);
    if (shift) return Word(84 + n);
    return Word(59 + n);
  }
  if (sym == SDLK_F11 || sym == SDLK_F12) {
    const int n = sym == SDLK_F11 ? 0 : 1;
    if (alt) return Word(139 + n);
    if (ctrl) return Word(137 + n);
    if (shift) return Word(135 + n);
    return Word(133 + n);
  }

  SDL_Keycode edit = sym;
  if ((mod & KMOD_NUM) == 0) {
    if (const SDL_Keycode k = KeypadAsEdit(sym); k != SDLK_UNKNOWN) edit = k;
  }
  if (const auto e = EditBlock(edit)) {
    if (ctrl) return e->ctrl ? std::optional<uint16_t>(Word(e->ctrl)) : std::nullopt;
    return Word(e->plain);
  }

  // Ctrl with a letter types the control character (no text event comes).
  if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
    const char c = static_cast<char>(sym);
    return Word(LetterScan(c), c - 'a' + 1);
  }
  return std::nullopt;
}

std::vector<uint16_t> TextInputWords(std::string_view utf8) {
  std::vector<uint16_t> out;
  // Code page 860 conversion character by character: a character that
  // converts to '?' without being '?' is not in the code page.
  size_t i = 0;
  while (i < utf8.size()) {
    const auto c0 = static_cast<unsigned char>(utf8[i]);
    size_t len = c0 < 0x80 ? 1 : (c0 & 0xE0) == 0xC0 ? 2 : (c0 & 0xF0) == 0xE0 ? 3 : 4;
    if (i + len > utf8.size()) len = utf8.size() - i;
    const std::string_view one = utf8.substr(i, len);
    i += len;
    const std::string b = ToCp860(one);
    if (b.size() != 1) continue;
    const auto ch = static_cast<uint8_t>(b[0]);
    if (ch == '?' && one != "?") continue;
    if (ch < 0x20 || ch == 0x7F) continue;
    out.push_back(ch);
  }
  return out;
}

}  // namespace pc::window
