// The pacer on a test clock, without a window.
#include "pc/window/pacer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "pc/null_backend.h"
#include "tests/pc/window/window_test_support.h"

namespace pc::window {
namespace {

using namespace test;

// An owner that notes when it tends and waits on the test clock.
struct PacerTest : ::testing::Test, Pacer::Owner {
  std::optional<nanoseconds> Tend(Machine&, nanoseconds now) override {
    tended.push_back(now);
    if (!wake_after) return std::nullopt;
    return now + *wake_after;
  }
  void WaitForInput(Machine&, nanoseconds deadline) override {
    SDL_Event e;
    clock.WaitUntil(deadline, e);
  }
  nanoseconds Emulated() const { return m.clock.Now(); }
  // Emulated time ahead of the wall clock, as the pacer paired them.
  nanoseconds Ahead() const { return (Emulated() - emu0) - (clock.Now() - wall0); }

  TestClock clock;
  NullBackend none;
  Machine m{none};
  std::vector<nanoseconds> tended;  // wall time of every tending
  // The wake that the tending asks for, after its time; nullopt: none.
  std::optional<nanoseconds> wake_after = 10ms;
  Pacer pacer{clock, *this};
  nanoseconds wall0 = clock.Now();
  nanoseconds emu0{5s};

  void SetUp() override {
    m.clock.AdvanceTo(emu0);
    pacer.Start(m, wall0);
  }
};

// Emulated time run ahead is slept off, in waits no longer than the
// tending asks for (the next frame or blink phase).
TEST_F(PacerTest, SleepsOffWhatRunsAheadWakingWhenTheTendingAsks) {
  m.clock.Advance(45ms);
  pacer.KeepPace(m);
  EXPECT_EQ(clock.Now() - wall0, 45ms);
  EXPECT_EQ(Emulated() - emu0, 45ms) << "sleeping moves no emulated time";
  EXPECT_EQ(tended, (std::vector<nanoseconds>{wall0, wall0 + 10ms, wall0 + 20ms, wall0 + 30ms,
                                              wall0 + 40ms, wall0 + 45ms}));
}

TEST_F(PacerTest, SleepsOnlyFromTwoMillisecondsAheadAndNotAfterTheTendingStops) {
  m.clock.Advance(Pacer::kMinSleep - 1ns);
  pacer.KeepPace(m);
  EXPECT_EQ(clock.Now(), wall0);
  m.clock.Advance(1s);
  wake_after = std::nullopt;  // the window closed while the program unwinds
  pacer.KeepPace(m);
  EXPECT_EQ(clock.Now(), wall0);
  EXPECT_EQ(clock.waits(), 0);
}

// The wall clock ahead (the program computed longer than it charged):
// emulated time moves on to it, and never back.
TEST_F(PacerTest, EmulatedTimeCatchesUpAndNeverGoesBack) {
  clock.Advance(70ms);
  pacer.KeepPace(m);
  EXPECT_EQ(Emulated() - emu0, 70ms);
  m.clock.Advance(1ms);  // ahead, but not enough to sleep
  pacer.KeepPace(m);
  EXPECT_EQ(Emulated() - emu0, 71ms);
  EXPECT_EQ(clock.Now() - wall0, 70ms);
}

// A look comes after a millisecond of emulated or of wall time.
TEST_F(PacerTest, LooksAtTheClocksEveryMillisecondOfEitherTime) {
  EXPECT_TRUE(pacer.LookDue(m));
  pacer.KeepPace(m);
  EXPECT_FALSE(pacer.LookDue(m));
  m.clock.Advance(Pacer::kCheckInterval - 1ns);
  clock.Advance(Pacer::kCheckInterval - 1ns);
  EXPECT_FALSE(pacer.LookDue(m));
  m.clock.Advance(1ns);
  EXPECT_TRUE(pacer.LookDue(m));
  pacer.KeepPace(m);
  clock.Advance(Pacer::kCheckInterval);
  EXPECT_TRUE(pacer.LookDue(m));
}

// A delay lasts its wall time counted from now, also after computing.
TEST_F(PacerTest, ADelayCountsFromNow) {
  clock.Advance(50ms);  // computing, nothing charged
  wake_after = 1s;
  pacer.Delay(m, 30ms);
  EXPECT_EQ(clock.Now() - wall0, 80ms);
  EXPECT_EQ(Emulated() - emu0, 80ms);
  EXPECT_EQ(Ahead(), 0ns);
}

// Waiting for a key: tending at every wake it asks for, and emulated time
// moved on by the wait.
TEST_F(PacerTest, WaitsUntilReadyTendingMeanwhile) {
  int asked = 0;
  pacer.WaitUntilReady(m, [&] { return clock.Now() - wall0 >= 35ms && ++asked > 0; });
  EXPECT_EQ(clock.Now() - wall0, 40ms);
  EXPECT_EQ(Emulated() - emu0, 40ms);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(tended, (std::vector<nanoseconds>{wall0, wall0 + 10ms, wall0 + 20ms, wall0 + 30ms,
                                              wall0 + 40ms}))
      << "a tending at every wake, and one after the wait";
}

}  // namespace
}  // namespace pc::window
