// The options menus' loop on menus of other lengths than the programs'
// three and four items: the wrap at both ends, the redraw after every key
// that counts and none after the keys that do nothing, what Enter runs,
// and the way out.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "digitkit/line_editor.h"
#include "harness.h"
#include "pc/crt.h"

namespace digitkit {
namespace {

using pc::key::Down;
using pc::key::Up;
using testing::RunWith;

constexpr std::array<std::string_view, 5> kItems{"Um", "Dois", "Tres", "Quatro", "Cinco"};

struct MenuRun {
  std::string log;  // "d" for each drawing of the box, the item's number for each run
  int current = 0, previous = 0;
  int code = -1;
};

MenuRun RunMenu(size_t count, const pc::KeyScript& keys) {
  pc::HeadlessMachine hm;
  MenuRun out;
  out.code = RunWith(hm, keys, [&] {
    const OptionsMenu menu{std::span(kItems).first(count), 9, [&] { out.log += 'd'; },
                           [&](int item) { out.log += std::to_string(item); }};
    RunOptionsMenu(menu, out.current, out.previous);
  });
  return out;
}

TEST(OptionsMenuTest, WrapsRedrawsAndRuns) {
  struct Case {
    const char* what;
    size_t count;
    pc::KeyScript keys;  // Esc follows
    const char* log;
    int current, previous;
  } cases[] = {
      {"Esc at once", 5, pc::KeyScript(), "d", 1, 5},
      {"up on item 1 goes to the last", 5, pc::KeyScript().Ext(Up), "dd", 5, 1},
      {"down on the last goes to item 1", 5, pc::KeyScript().Ext(Up).Ext(Down), "ddd", 1, 5},
      {"all the way down", 5, pc::KeyScript().Ext(Down).Ext(Down).Ext(Down).Ext(Down).Ext(Down),
       "dddddd", 1, 5},
      {"keys that do nothing draw nothing", 5,
       pc::KeyScript().Key('x').Key('h').Key('p').Key(' ').Key(0).Ext(pc::key::Left).Key(8),
       "d", 1, 5},
      {"Enter runs the item under the bar, then the box again", 5,
       pc::KeyScript().Key('P').Enter().Key('H').Key('H').Enter().Enter(), "dd2ddd5d5d", 5, 1},
      {"a menu of two", 2, pc::KeyScript().Ext(Down).Ext(Down).Ext(Up).Enter(), "dddd2d", 2, 1},
      {"a menu of one", 1, pc::KeyScript().Ext(Up).Ext(Down).Enter(), "ddd1d", 1, 1},
  };
  for (Case& c : cases) {
    const MenuRun r = RunMenu(c.count, c.keys.Esc());
    EXPECT_EQ(r.code, 0) << c.what;
    EXPECT_EQ(r.log, c.log) << c.what;
    EXPECT_EQ(r.current, c.current) << c.what;
    EXPECT_EQ(r.previous, c.previous) << c.what;
  }
}

TEST(OptionsMenuTest, EscLeavesTheWholeScreenCleared) {
  pc::HeadlessMachine hm;
  int current = 0, previous = 0;
  RunWith(hm, pc::KeyScript().Ext(Down).Esc(), [&] {
    const OptionsMenu menu{kItems, 9,
                           [] {
                             pc::Window(20, 5, 60, 20);  // the box leaves a window of its own
                             pc::TextAttr() = 0x4E;
                             pc::ClrScr();
                           },
                           [](int) {}};
    RunOptionsMenu(menu, current, previous);
  });
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(hm.Attr(col, row), 15) << col << "," << row;
      ASSERT_EQ(hm.Char(col, row), ' ') << col << "," << row;
    }
  }
  EXPECT_EQ(current, 2);
}

}  // namespace
}  // namespace digitkit
