// The emulated clock only goes forward.
#include <gtest/gtest.h>

#include <chrono>

#include "pc/machine.h"

namespace {

using namespace std::chrono_literals;

// Takes one clock through a table of moves and checks its reading after each, so a row starts from
// the time the row before it left and the order of the rows matters.
TEST(Clock, NeverGoesBack) {
  pc::Clock clock;
  EXPECT_EQ(clock.Now(), 0ns);
  struct Step {
    const char* name;
    // Both moves share this signature, but `by` is a distance for Advance and a time for
    // AdvanceTo: from 5ms, AdvanceTo 8ms reads 8ms, not 13ms.
    void (pc::Clock::*move)(std::chrono::nanoseconds);
    std::chrono::nanoseconds by;
    std::chrono::nanoseconds now;
  } steps[] = {
      {"Advance", &pc::Clock::Advance, 5ms, 5ms},
      {"Advance by nothing", &pc::Clock::Advance, 0ns, 5ms},
      {"Advance by less than nothing", &pc::Clock::Advance, -1ms, 5ms},
      {"AdvanceTo an earlier time", &pc::Clock::AdvanceTo, 3ms, 5ms},
      {"AdvanceTo the time it is", &pc::Clock::AdvanceTo, 5ms, 5ms},
      {"AdvanceTo a later time", &pc::Clock::AdvanceTo, 8ms, 8ms},
      {"AdvanceTo time 0", &pc::Clock::AdvanceTo, 0ns, 8ms},
      {"Advance again", &pc::Clock::Advance, 1ns, 8ms + 1ns},
  };
  for (const Step& s : steps) {
    (clock.*s.move)(s.by);
    EXPECT_EQ(clock.Now().count(), s.now.count()) << s.name;
  }
}

}  // namespace
