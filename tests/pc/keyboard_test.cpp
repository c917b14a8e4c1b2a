// The keyboard: key words, extended keys, the type-ahead queue, waiting.
#include <gtest/gtest.h>

#include <chrono>

#include "pc/costs.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/headless.h"
#include "pc/machine.h"

namespace {

using pc::HeadlessMachine;
using pc::KeyScript;

TEST(Keyboard, ExtendedKeysGiveZeroThenTheScanCode) {
  const uint8_t scans[] = {pc::key::Up,   pc::key::Down, pc::key::Left, pc::key::Right,
                           pc::key::Home, pc::key::End,  pc::key::PgUp, pc::key::PgDn,
                           pc::key::Ins,  pc::key::Del,  pc::key::F1,   pc::key::F10};
  EXPECT_EQ(pc::key::Up, 72);
  EXPECT_EQ(pc::key::Down, 80);
  EXPECT_EQ(pc::key::Left, 75);
  EXPECT_EQ(pc::key::Right, 77);
  EXPECT_EQ(pc::key::F1, 59);
  EXPECT_EQ(pc::key::F10, 68);
  HeadlessMachine hm;
  KeyScript script;
  for (uint8_t s : scans) script.Ext(s);
  hm.Feed(script);
  hm.Run([&] {
    for (uint8_t s : scans) {
      EXPECT_EQ(pc::ReadKey(), 0);
      EXPECT_TRUE(pc::KeyPressed()) << "the scan code waits";
      pc::AwaitKey();  // returns at once: the scan code counts as a key
      EXPECT_EQ(pc::ReadKey(), s);
    }
    EXPECT_FALSE(pc::KeyPressed());
  });
}

TEST(Keyboard, CharacterKeysInOrderAndAwaitKeyLeavesTheKey) {
  HeadlessMachine hm;
  hm.Feed(KeyScript().Text("aÇ").Enter().Esc().Key(8));
  hm.Run([&] {
    pc::AwaitKey();
    EXPECT_TRUE(pc::KeyPressed());
    EXPECT_EQ(pc::ReadKey(), 'a');
    EXPECT_EQ(pc::ReadKey(), 0x80);  // Ç in code page 860
    EXPECT_EQ(pc::ReadKey(), 13);
    EXPECT_EQ(pc::ReadKey(), 27);
    EXPECT_EQ(pc::ReadKey(), 8);
  });
  EXPECT_EQ(hm.KeysLeft(), 0u);
}

TEST(Keyboard, TypeAheadHoldsFifteenKeys) {
  HeadlessMachine hm;
  pc::Machine& m = hm.machine();
  int accepted = 0;
  for (int i = 0; i < 20; ++i) accepted += m.keys.Push(static_cast<uint16_t>('a' + i));
  EXPECT_EQ(accepted, 15);
  hm.Run([&] {
    std::string got;
    while (pc::KeyPressed()) got += static_cast<char>(pc::ReadKey());
    EXPECT_EQ(got, "abcdefghijklmno");  // the keys beyond 15 were dropped
  });
  EXPECT_TRUE(hm.Tones().empty());  // the bare queue does not beep; the keyboard interrupt does
}

// Keys typed into a full queue are dropped with the BIOS's beep, one beep
// for each; the program's own tone is left as it was.
TEST(Keyboard, AKeyTypedIntoAFullQueueBeeps) {
  HeadlessMachine hm;
  pc::Machine& m = hm.machine();
  hm.Run([&] {
    pc::Sound(440);
    for (int i = 0; i < 15; ++i) pc::KeyboardInterrupt(m, static_cast<uint16_t>('a' + i));
    EXPECT_EQ(hm.Tones(), std::vector<unsigned>{440}) << "no beep while there is room";
    const double t0 = hm.EmulatedMs();
    pc::KeyboardInterrupt(m, 'x');
    pc::KeyboardInterrupt(m, 'y');
    EXPECT_EQ(hm.Tones(), (std::vector<unsigned>{440, pc::cost::kKeyQueueFullHz,
                                                 pc::cost::kKeyQueueFullHz}));
    EXPECT_EQ(hm.EmulatedMs(), t0) << "the program goes on while it beeps";
    EXPECT_EQ(m.speaker.hz, 440u);
    pc::NoSound();
    std::string got;
    while (pc::KeyPressed()) got += static_cast<char>(pc::ReadKey());
    EXPECT_EQ(got, "abcdefghijklmno");
  });
}

TEST(Keyboard, KeysArriveAfterTheirPause) {
  HeadlessMachine hm;
  hm.Feed(KeyScript().Pause(500).Key('x').Pause(200).Key('y'));
  hm.Run([&] {
    int polls = 0;
    while (!pc::KeyPressed()) ++polls;
    // Polling moved the clock to the key's time, not much beyond it.
    EXPECT_GE(hm.EmulatedMs(), 500.0);
    EXPECT_LT(hm.EmulatedMs(), 505.0);
    EXPECT_GT(polls, 1000);
    EXPECT_EQ(pc::ReadKey(), 'x');
    const double taken = hm.EmulatedMs();
    // A blocking read jumps the clock to the next key's time.
    EXPECT_EQ(pc::ReadKey(), 'y');
    EXPECT_GE(hm.EmulatedMs(), taken + 200.0);
    EXPECT_LT(hm.EmulatedMs(), taken + 201.0);
  });
}

TEST(Keyboard, TheNextKeyWaitsUntilTheOneBeforeIsTaken) {
  HeadlessMachine hm;
  hm.Feed(KeyScript().Text("ab"));
  hm.Run([&] {
    pc::AwaitKey();
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(pc::KeyPressed());
    EXPECT_EQ(hm.machine().keys.queue.size(), 1u);
    EXPECT_EQ(pc::ReadKey(), 'a');
    EXPECT_TRUE(pc::KeyPressed());  // typed right after: there at once
    EXPECT_EQ(pc::ReadKey(), 'b');
    EXPECT_FALSE(pc::KeyPressed());
  });
}

TEST(Keyboard, ScriptExhaustedInsteadOfAHang) {
  HeadlessMachine hm;
  hm.Feed(KeyScript().Key('1'));
  try {
    hm.Run([&] {
      pc::Write("Escolha a opção:");
      pc::ReadKey();
      pc::ReadKey();  // no key left
    });
    FAIL() << "ReadKey returned without a key";
  } catch (const pc::ScriptExhausted& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("waits for a key"), std::string::npos) << what;
    EXPECT_NE(what.find("Escolha a opção:"), std::string::npos) << what;
  }
  EXPECT_EQ(pc::CurrentMachineOrNull(), nullptr);
  // AwaitKey with nothing to come ends the same way.
  HeadlessMachine hm2;
  EXPECT_THROW(hm2.Run([] { pc::AwaitKey(); }), pc::ScriptExhausted);
}

TEST(Keyboard, PollingForeverAfterTheLastKeyEnds) {
  pc::HeadlessOptions options;
  options.idle_limit = std::chrono::seconds(2);
  HeadlessMachine hm(options);
  hm.Feed(KeyScript().Pause(1000).Key('q'));
  double taken = 0;
  try {
    hm.Run([&] {
      while (!pc::KeyPressed()) {
      }
      pc::ReadKey();
      taken = hm.EmulatedMs();
      for (;;) pc::KeyPressed();  // an animation loop that nobody stops
    });
    FAIL();
  } catch (const pc::ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("polling"), std::string::npos) << e.what();
  }
  EXPECT_GE(hm.EmulatedMs(), taken + 2000.0);
  EXPECT_LT(hm.EmulatedMs(), taken + 2010.0);
}

TEST(Keyboard, WorkWithoutPollingIsNotCutShort) {
  pc::HeadlessOptions options;
  options.idle_limit = std::chrono::seconds(1);
  HeadlessMachine hm(options);
  hm.Run([&] {
    // Five emulated seconds of output with no key poll in between.
    for (int i = 0; i < 5000; ++i) pc::Delay(1);
    pc::Write("done");
  });
  EXPECT_EQ(hm.Text(1, 1, 4), "done");
}

}  // namespace
