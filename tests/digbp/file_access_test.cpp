// digbp's writers and files that may not be written: each brings the disk
// dialog and leaves the file as it was; a pattern name with accented
// letters is saved, listed and loaded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "digbp/program.h"
#include "harness.h"
#include "pc/headless.h"
#include "tests/support/hostile_files.h"

namespace digbp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pc::KeyScript;
using testing::ReadText;
using testing::RunUntilKeysEnd;
using testing::TempFolder;
using testing::WriteText;

constexpr uint8_t kUp = 72, kDown = 80;

void WriteKnowingNetwork() {
  WriteText("digits.pad", testing::DistinctDigits().ToBytes());
  WriteText("digits.red", EncodeNetworkBlock(testing::KnowingNetwork(testing::DistinctDigits())));
}

void WriteProtect(const std::string& name) {
  fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Training from the first pattern file, stage 2 at once, ended by Esc.
KeyScript Training(char table) {
  KeyScript k;
  k.Enter().Ext(kDown).Enter().Enter();  // title, item 2, the first "*.PAD" file
  k.Text("2").Enter().Enter().Enter().Key(static_cast<uint8_t>(table));
  k.Key('a').Pause(500).Esc();
  return k;
}

TEST(FileAccessTest, EveryWriterShowsTheDiskDialogForAWriteProtectedFile) {
  struct Case {
    const char* what;
    const char* file;    // the write-protected file
    const char* shown;   // the name in the dialog
    std::function<KeyScript()> keys;
  };
  const Case cases[] = {
      {"patterns from the editor", "prot.pad", "prot.pad",
       [] {
         KeyScript k;
         k.Enter().Enter();
         for (int d = 0; d < 10; ++d) k.Key(9);
         return k.Text("prot").Enter().Key('S');  // overwrite: yes
       }},
      {"the performance table", "digits.tab", "DIGITS.TAB", [] { return Training('S'); }},
      {"the trained network", "digits.red", "DIGITS.RED",
       [] { return Training('N').Key('N').Key('S'); }},  // no damage; overwrite: yes
      {"the damaged network", "digits.red", "DIGITS.RED",
       [] {
         KeyScript k;
         k.Enter().Ext(kUp).Enter().Enter();  // item 4, the first "*.red" file
         return k.Key('N').Key('S').Key('B').Key(' ').Key('S');
       }},
      {"the statistics", "digits.est", "DIGITS.EST",
       [] {
         KeyScript k;
         k.Enter().Ext(kDown).Ext(kDown).Enter().Enter();  // item 3, the first "*.red" file
         return k.Key('E').Esc().Pause(5000).Key(' ').Key('S');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    WriteKnowingNetwork();
    if (!fs::exists(c.file)) WriteText(c.file, "protegido");
    const std::string before = ReadText(c.file);
    WriteProtect(c.file);
    pc::HeadlessMachine hm(testing::Quick());
    Program p;
    RunUntilKeysEnd(hm, c.keys(), p);
    EXPECT_NE(hm.Row(12).find("Disco Cheio"), std::string::npos) << testing::Screen(hm);
    EXPECT_NE(hm.Row(13).find(c.shown), std::string::npos) << hm.Row(13);
    EXPECT_NE(hm.Row(13).find("[A]bort  [R]etry"), std::string::npos);
    EXPECT_EQ(ReadText(c.file), before);
    for (const auto& e : fs::directory_iterator(".")) {
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
    }
  }
}

TEST(FileAccessTest, AStatisticsFileThatIsAPipeIsNotWaitedFor) {
  TempFolder tmp;
  WriteKnowingNetwork();
  ASSERT_TRUE(rn::testing::MakeFifo("digits.est"));
  const std::optional<bool> shown = rn::testing::EndsWithin(20s, [] {
    pc::HeadlessMachine hm(testing::Quick());
    Program p;
    KeyScript k;
    k.Enter().Ext(kDown).Ext(kDown).Enter().Enter().Key('E').Esc().Pause(5000).Key(' ').Key('S');
    RunUntilKeysEnd(hm, k, p);
    return hm.Row(12).find("Disco Cheio") != std::string::npos &&
           hm.Row(13).find("DIGITS.EST") != std::string::npos;
  });
  ASSERT_TRUE(shown.has_value()) << "the append waited for a writer";
  EXPECT_TRUE(*shown);
  EXPECT_TRUE(fs::is_fifo("digits.est"));
}

// "TRÊS": saved under its UTF-8 name, listed in capitals, loaded again.
TEST(FileAccessTest, APatternNameWithAccentedLettersIsSavedListedAndLoaded) {
  TempFolder tmp;
  {
    pc::HeadlessMachine hm(testing::Quick());
    Program p;
    KeyScript k;
    k.Enter().Enter().Enter();  // item 1; digit 0: its first cell lit
    for (int d = 0; d < 10; ++d) k.Key(9);
    k.Text("TRÊS").Enter().Esc();  // typed through the code page: Ê is byte 89h
    EXPECT_EQ(testing::RunProgram(hm, k, p), 0);
    EXPECT_EQ(hm.KeysLeft(), 0u) << "the name was taken at once";
  }
  ASSERT_TRUE(fs::exists("TRÊS.pad"));
  EXPECT_EQ(ReadText("TRÊS.pad").size(), 540u);
  // The training's chooser lists it as DOS shows it, and it loads.
  pc::HeadlessMachine hm(testing::Quick());
  Program p;
  KeyScript k;
  k.Enter().Ext(kDown).Enter();
  RunUntilKeysEnd(hm, k, p);
  EXPECT_NE(hm.Row(3).find("TRÊS.PAD"), std::string::npos) << testing::Screen(hm);
  pc::HeadlessMachine hm2(testing::Quick());
  Program p2;
  RunUntilKeysEnd(hm2, KeyScript(k).Enter(), p2);
  EXPECT_EQ(p2.patterns[0].Cell(1), 1);
  EXPECT_EQ(p2.patterns[0].Cell(2), -1);
}

}  // namespace
}  // namespace digbp
