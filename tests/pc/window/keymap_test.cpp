/*
 * Checks the two halves of keyboard translation from SDL to BIOS key words. Keys that type no
 * text, and letters held with Ctrl, get their word from the key-down event; printable characters
 * get theirs from the text event. SDL can report one key press through both events, so the
 * key-down side must return nothing for a plain character, or it would arrive twice. The tables
 * here pin that split from both sides.
 */
#include "pc/window/keymap.h"

#include <gtest/gtest.h>

namespace pc::window {
namespace {

// The expected word is an int because it must hold both -1 and words above 0x7FFF, such as F12 at
// 134 << 8 = 0x8600.
struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  uint16_t mod;
  int word;  // -1: no word (the key's text comes as a text event)
};

TEST(KeyDownWord, GivesTheBiosWordOfEachKey) {
  // A word has the scan code in its high byte and the character in its low byte: Enter is 0x1C and
  // 13, giving 0x1C0D. Keys without a character leave the low byte zero, so Up is 72 << 8 =
  // 0x4800.
  const KeyCase cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, 0x1C0D},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, 0x1C0D},
      {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, 0x1C0A},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, 0x011B},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, 0x0E08},
      {"Tab", SDLK_TAB, KMOD_NONE, 0x0F09},
      {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, 0x0F00},
      {"Up", SDLK_UP, KMOD_NONE, 72 << 8},
      {"Down", SDLK_DOWN, KMOD_NONE, 80 << 8},
      {"Left", SDLK_LEFT, KMOD_NONE, 75 << 8},
      {"Right", SDLK_RIGHT, KMOD_NONE, 77 << 8},
      {"Home", SDLK_HOME, KMOD_NONE, 71 << 8},
      {"End", SDLK_END, KMOD_NONE, 79 << 8},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, 73 << 8},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, 81 << 8},
      {"Ins", SDLK_INSERT, KMOD_NONE, 82 << 8},
      {"Del", SDLK_DELETE, KMOD_NONE, 83 << 8},
      {"Shift+Up (Shift does not change the cursor keys)", SDLK_UP, KMOD_RSHIFT, 72 << 8},
      {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, 115 << 8},
      {"Ctrl+PgUp", SDLK_PAGEUP, KMOD_RCTRL, 132 << 8},
      {"F1", SDLK_F1, KMOD_NONE, 59 << 8},
      {"F5", SDLK_F5, KMOD_NONE, 63 << 8},
      {"F10", SDLK_F10, KMOD_NONE, 68 << 8},
      {"Shift+F1", SDLK_F1, KMOD_LSHIFT, 84 << 8},
      {"Ctrl+F10", SDLK_F10, KMOD_LCTRL, 103 << 8},
      {"Alt+F2", SDLK_F2, KMOD_LALT, 105 << 8},
      {"F11", SDLK_F11, KMOD_NONE, 133 << 8},
      {"F12", SDLK_F12, KMOD_NONE, 134 << 8},
      {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, 72 << 8},
      {"keypad 3, Num Lock off", SDLK_KP_3, KMOD_NONE, 81 << 8},
      {"keypad . , Num Lock off", SDLK_KP_PERIOD, KMOD_NONE, 83 << 8},
      {"keypad 8, Num Lock on (text event)", SDLK_KP_8, KMOD_NUM, -1},
      {"Ctrl+A", SDLK_a, KMOD_LCTRL, 0x1E01},
      {"Ctrl+Z", SDLK_z, KMOD_RCTRL, 0x2C1A},
      {"a (text event)", SDLK_a, KMOD_NONE, -1},
      {"Shift+a (text event)", SDLK_a, KMOD_LSHIFT, -1},
      {"space (text event)", SDLK_SPACE, KMOD_NONE, -1},
      {"digit (text event)", SDLK_7, KMOD_NONE, -1},
      {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, -1},
  };
  for (const auto& c : cases) {
    const auto word = KeyDownWord(c.sym, c.mod);
    if (c.word < 0) {
      EXPECT_FALSE(word.has_value()) << c.name;
    } else {
      // An assertion, since the next line dereferences the optional; a missing word ends the test
      // here, and later cases do not run.
      ASSERT_TRUE(word.has_value()) << c.name;
      EXPECT_EQ(*word, c.word) << c.name << ": got 0x" << std::hex << *word;
    }
  }
}

TEST(TextInputWords, TypedCharactersComeInCodePage860) {
  EXPECT_EQ(TextInputWords("a"), (std::vector<uint16_t>{'a'}));
  EXPECT_EQ(TextInputWords("Ç"), (std::vector<uint16_t>{0x80}));
  // A composed string brings several keys in order.
  EXPECT_EQ(TextInputWords("ãé?Õ"), (std::vector<uint16_t>{0x84, 0x82, '?', 0x99}));
  EXPECT_EQ(TextInputWords("ñ º"), (std::vector<uint16_t>{0xA4, ' ', 0xA7}));
  // Characters outside the code page and control characters give no key.
  EXPECT_TRUE(TextInputWords("€").empty());
  // A dropped character leaves no placeholder between its neighbours.
  EXPECT_EQ(TextInputWords("x€y"), (std::vector<uint16_t>{'x', 'y'}));
  EXPECT_TRUE(TextInputWords("\x01\x7f").empty());
  EXPECT_TRUE(TextInputWords("").empty());
}

}  // namespace
}  // namespace pc::window
