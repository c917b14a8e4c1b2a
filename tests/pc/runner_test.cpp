// The runner on the headless backend: exit codes, and where the message of
// a program stopped by an error lands (the table that the window tests run
// as well).
#include "pc/runner.h"

#include <gtest/gtest.h>

#include "pc/headless.h"
#include "tests/pc/stop_cases.h"

namespace pc {
namespace {

using stop_cases::StopCase;

class HeadlessStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(HeadlessStop, MessageLandsAsInTheWindow) {
  const StopCase& c = GetParam();
  HeadlessMachine hm;
  if (c.fault) {
    // A fault goes on to the caller once its message is on the screen.
    try {
      hm.Run(c.body);
      ADD_FAILURE() << "the fault was not passed on";
    } catch (...) {
      EXPECT_EQ(EndOf(std::current_exception()).code, c.code);
    }
  } else {
    EXPECT_EQ(hm.Run(c.body), c.code);
  }
  EXPECT_EQ(CurrentMachineOrNull(), nullptr);
  stop_cases::ExpectScreen(hm.machine(), c);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessStop, ::testing::ValuesIn(stop_cases::Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndOf, MapsEachExceptionToItsCodeAndMessage) {
  auto end_of = [](auto thrown) {
    try {
      throw thrown;
    } catch (...) {
      return EndOf(std::current_exception());
    }
  };
  const RunEnd halt = end_of(ProgramExit(3));
  EXPECT_EQ(halt.code, 3);
  EXPECT_EQ(halt.message, "");
  EXPECT_FALSE(halt.fault);
  const RunEnd run_error = end_of(RunTimeError(106));
  EXPECT_EQ(run_error.code, 106);
  EXPECT_EQ(run_error.message, "Runtime error 106");
  EXPECT_FALSE(run_error.fault);
  const RunEnd overflow = end_of(rn::Real6Overflow());
  EXPECT_EQ(overflow.code, 205);
  EXPECT_FALSE(overflow.fault);
  const RunEnd memory = end_of(std::bad_alloc());
  EXPECT_EQ(memory.code, 203);
  EXPECT_TRUE(memory.fault);
  EXPECT_THROW(std::rethrow_exception(memory.fault), std::bad_alloc);
  // A long text is cut, not inside a character.
  const RunEnd long_text = end_of(std::runtime_error(std::string(119, 'a') + "ção e mais"));
  EXPECT_EQ(long_text.code, 217);
  EXPECT_EQ(long_text.message, "Runtime error 217: " + std::string(119, 'a') + "...");
  EXPECT_EQ(end_of(std::runtime_error("")).message, "Runtime error 217: unknown exception");
}

TEST(RunProgram, ScriptExhaustedPassesThroughAndWritesNothing) {
  HeadlessMachine hm;
  EXPECT_THROW(hm.Run([] {
    SetCursorShape(32, 0);
    Window(22, 6, 58, 20);
    Write("pergunta");
    AwaitKey();
  }),
               ScriptExhausted);
  EXPECT_EQ(hm.Row(7), std::string(80, ' '));
  EXPECT_EQ(hm.Text(22, 6, 8), "pergunta");
  EXPECT_EQ(CurrentMachineOrNull(), nullptr);
}

}  // namespace
}  // namespace pc
