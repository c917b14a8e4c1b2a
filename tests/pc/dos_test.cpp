// DOS services: clock, delays, speaker, directory search, PATH search,
// environment, free space, file existence and program exit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/real6.h"
#include "pc/costs.h"
#include "pc/crt.h"
#include "pc/dos.h"
#include "pc/headless.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using pc::HeadlessMachine;

struct Time {
  uint16_t h, m, s, cs;
  bool operator==(const Time&) const = default;
  long Hundredths() const { return ((h * 60L + m) * 60 + s) * 100 + cs; }
};

Time Now() {
  Time t{};
  pc::GetTime(t.h, t.m, t.s, t.cs);
  return t;
}

TEST(DosClock, StartsAtTheGivenTimeOfDay) {
  HeadlessMachine hm;  // 10:00:00.00 unless told otherwise
  hm.Run([&] {
    const Time t = Now();
    EXPECT_EQ(t.h, 10);
    EXPECT_EQ(t.m, 0);
    EXPECT_EQ(t.s, 0);
    EXPECT_LT(t.cs, 6);  // the first tick at or after the given time
  });
}

TEST(DosClock, MovesWithTheTimerTick) {
  HeadlessMachine hm;
  hm.Run([&] {
    const Time a = Now();
    pc::Delay(20);
    const Time b = Now();
    EXPECT_EQ(a, b) << "two reads within one tick";
    pc::Delay(40);  // 60 ms in all: past the next tick (54.9 ms)
    const Time c = Now();
    EXPECT_NE(b, c);
    EXPECT_GE(c.Hundredths() - b.Hundredths(), 5);
    EXPECT_LE(c.Hundredths() - b.Hundredths(), 6);
    // Over ten seconds the reading advances by ten seconds to the tick.
    pc::Delay(10000);
    const Time d = Now();
    EXPECT_NEAR(static_cast<double>(d.Hundredths() - c.Hundredths()), 1000.0, 6.0);
  });
}

TEST(DosClock, EveryReadingIsATickBoundary) {
  // Readings taken 1 ms apart change only at tick boundaries: 18.2 changes
  // per second, never more.
  HeadlessMachine hm;
  hm.Run([&] {
    int changes = 0;
    Time last = Now();
    for (int i = 0; i < 1000; ++i) {
      pc::Delay(1);
      const Time t = Now();
      changes += !(t == last);
      last = t;
    }
    EXPECT_GE(changes, 18);
    EXPECT_LE(changes, 19);
  });
}

TEST(DosClock, WrapsAtMidnight) {
  pc::HeadlessOptions options;
  options.hour = 23;
  options.minute = 59;
  options.second = 59;
  options.hundredths = 80;
  HeadlessMachine hm(options);
  hm.Run([&] {
    const Time before = Now();
    EXPECT_EQ(before.h, 23);
    pc::Delay(500);
    const Time after = Now();
    EXPECT_EQ(after.h, 0);
    EXPECT_EQ(after.m, 0);
    EXPECT_EQ(after.s, 0);
    EXPECT_GE(after.cs, 20);
    EXPECT_LE(after.cs, 40);
  });
}

TEST(DosClock, TickConversionsAgree) {
  for (unsigned cs : {0u, 1u, 99u, 360000u * 10, 8639990u}) {
    const uint32_t ticks = pc::TimeOfDayToTicks(cs / 360000, cs / 6000 % 60, cs / 100 % 60, cs % 100);
    Time t{};
    pc::TicksToTimeOfDay(ticks, t.h, t.m, t.s, t.cs);
    EXPECT_GE(t.Hundredths(), static_cast<long>(cs)) << cs;
    EXPECT_LE(t.Hundredths(), static_cast<long>(cs) + 6) << cs;
  }
  Time t{};
  pc::TicksToTimeOfDay(pc::kTicksPerDay - 1, t.h, t.m, t.s, t.cs);
  EXPECT_EQ(t, (Time{23, 59, 59, 94}));  // the last tick of the day
  // A time after the last tick starts the machine at midnight's tick.
  EXPECT_EQ(pc::TimeOfDayToTicks(23, 59, 59, 99), 0u);
}

TEST(DosDelay, AdvancesTheEmulatedClockOnly) {
  HeadlessMachine hm;
  const auto wall = std::chrono::steady_clock::now();
  hm.Run([&] {
    const double before = hm.EmulatedMs();
    pc::Delay(160);
    EXPECT_DOUBLE_EQ(hm.EmulatedMs() - before, 160.0);
    pc::Delay(60000);
  });
  EXPECT_LT(std::chrono::steady_clock::now() - wall, std::chrono::seconds(5));
  EXPECT_GE(hm.EmulatedMs(), 60160.0);
}

TEST(DosSpeaker, SoundAndNoSound) {
  HeadlessMachine hm;
  hm.Run([&] {
    pc::Sound(1000);
    EXPECT_EQ(hm.machine().speaker.hz, 1000u);
    pc::Delay(160);
    pc::NoSound();
    EXPECT_EQ(hm.machine().speaker.hz, 0u);
    pc::Sound(440);
    pc::Sound(0);  // no tone at all: silence
    EXPECT_EQ(hm.machine().speaker.hz, 0u);
  });
  EXPECT_EQ(hm.Tones(), (std::vector<unsigned>{1000, 440}));
}

// ---- files ---------------------------------------------------------------

// A fresh folder made current for the test, removed afterwards.
class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::equivalent(fs::current_path(), folder_.path())); }
  static void Touch(const fs::path& p, size_t bytes = 0) {
    rn::testing::WriteText(p, std::string(bytes, 'x'));
  }
  rn::testing::TempFolder folder_;
};

std::vector<std::string> Search(const std::string& mask, uint8_t attr, int* end_error = nullptr) {
  std::vector<std::string> names;
  pc::SearchRec rec;
  int err = pc::FindFirst(mask, attr, rec);
  while (err == 0) {
    EXPECT_EQ(pc::DosError(), 0);
    names.push_back(rec.name);
    err = pc::FindNext(rec);
  }
  EXPECT_EQ(pc::DosError(), err);
  if (end_error) *end_error = err;
  return names;
}

using DirSearch = InTempFolder;

TEST_F(DirSearch, MatchesWithoutCaseInAStableOrderAndSkipsFolders) {
  for (const char* f : {"b.koh", "A.KOH", "c.Koh", "a_1.koh", "x.txt", "KOH", "longname1.koh",
                        "two.dots.koh", "na me.koh", "abc.kohx", ".hidden.koh", "ação.koh"})
    Touch(f, 3);
  fs::create_directory("dir.koh");
  fs::create_directory("sub");
  int end = 0;
  HeadlessMachine hm;
  hm.Run([&] {
    // Names as DOS shows them: in capitals, in code page 860 ("ação.koh"
    // is A, Ç, Ã, O).
    const std::string acao = "A\x80\x8EO.KOH";
    EXPECT_EQ(Search("*.koh", pc::attr::Archive, &end),
              (std::vector<std::string>{"A.KOH", "A_1.KOH", acao, "B.KOH", "C.KOH"}));
    EXPECT_EQ(end, 18);
    EXPECT_EQ(Search("*.KOH", pc::attr::Directory, &end),
              (std::vector<std::string>{"A.KOH", "A_1.KOH", acao, "B.KOH", "C.KOH", "DIR.KOH"}));
    EXPECT_EQ(Search("?.koh", pc::attr::Archive),
              (std::vector<std::string>{"A.KOH", "B.KOH", "C.KOH"}));
    // "*.*" takes the names without extension too, "*" only those.
    EXPECT_EQ(Search("*.*", pc::attr::Archive),
              (std::vector<std::string>{"A.KOH", "A_1.KOH", acao, "B.KOH", "C.KOH", "KOH", "X.TXT"}));
    EXPECT_EQ(Search("*", pc::attr::Archive), (std::vector<std::string>{"KOH"}));
    EXPECT_EQ(Search("*.", pc::attr::Directory), (std::vector<std::string>{"KOH", "SUB"}));
    EXPECT_EQ(Search("B*.K?H", pc::attr::Archive), (std::vector<std::string>{"B.KOH"}));
    // A mask with small accented letters matches their capitals.
    EXPECT_EQ(Search("a\x87\x84o.*", pc::attr::Archive), (std::vector<std::string>{acao}));
    // No match, and a folder that is not there.
    EXPECT_TRUE(Search("*.pad", pc::attr::Archive, &end).empty());
    EXPECT_EQ(end, 2);
    EXPECT_TRUE(Search("nosuch/*.koh", pc::attr::Archive, &end).empty());
    EXPECT_EQ(end, 3);
    // A folder in the mask.
    Touch("sub/P.PAD");
    EXPECT_EQ(Search("sub/*.pad", pc::attr::Archive), (std::vector<std::string>{"P.PAD"}));
  });
}

TEST_F(DirSearch, EntriesCarrySizeAndAttributes) {
  Touch("DATA.RED", 11787);
  Touch("RO.TXT", 5);
  ::chmod("RO.TXT", 0444);
  HeadlessMachine hm;
  hm.Run([&] {
    pc::SearchRec rec;
    ASSERT_EQ(pc::FindFirst("data.red", pc::attr::Archive, rec), 0);
    EXPECT_EQ(rec.name, "DATA.RED");
    EXPECT_EQ(rec.size, 11787);
    EXPECT_EQ(rec.attr, pc::attr::Archive);
    EXPECT_GE(rec.time >> 25, 40u);  // the date is after 2020
    EXPECT_EQ(pc::FindNext(rec), 18);
    // Decided from the permission bits: the same for root.
    ASSERT_EQ(pc::FindFirst("RO.*", pc::attr::Archive, rec), 0);
    EXPECT_EQ(rec.attr, pc::attr::Archive | pc::attr::ReadOnly);
  });
}

TEST_F(DirSearch, GoesOnAfterTheLastNameWhenTheFolderChanges) {
  for (const char* f : {"A.KOH", "B.KOH", "D.KOH"}) Touch(f);
  HeadlessMachine hm;
  hm.Run([&] {
    pc::SearchRec rec;
    ASSERT_EQ(pc::FindFirst("*.KOH", pc::attr::Archive, rec), 0);
    EXPECT_EQ(rec.name, "A.KOH");
    ASSERT_EQ(pc::FindNext(rec), 0);
    EXPECT_EQ(rec.name, "B.KOH");
    fs::remove("A.KOH");
    fs::remove("B.KOH");
    Touch("C.KOH");
    ASSERT_EQ(pc::FindNext(rec), 0);
    EXPECT_EQ(rec.name, "C.KOH");
    ASSERT_EQ(pc::FindNext(rec), 0);
    EXPECT_EQ(rec.name, "D.KOH");
    EXPECT_EQ(pc::FindNext(rec), 18);
    EXPECT_EQ(pc::FindNext(rec), 18);
    // FindNext on a record whose FindFirst failed stays at the end.
    pc::SearchRec none;
    EXPECT_EQ(pc::FindFirst("*.ZZZ", pc::attr::Archive, none), 2);
    EXPECT_EQ(pc::FindNext(none), 18);
  });
}

// "F0000.KOH", "F0001.KOH", ...: names that sort as they are numbered.
std::string Numbered(const std::string& prefix, int i, const std::string& ext = ".KOH") {
  std::string digits = std::to_string(10000 + i);
  digits.erase(0, 1);
  return prefix + digits + ext;
}

// A listing reads the folder once: each entry of the folder costs its
// examination once, and each call its own cost, so the time per name found
// stays flat as the folder grows.
TEST_F(DirSearch, ChargesEachEntryOnceAndEachCallOnce) {
  struct Case {
    const char* folder;
    int matching;
    int others;  // entries of the folder that the mask does not take
  };
  const Case cases[] = {{"small", 50, 0}, {"large", 500, 0}, {"mixed", 500, 500}};
  for (const Case& c : cases) {
    fs::create_directory(c.folder);
    for (int i = 0; i < c.matching; ++i) Touch(std::string(c.folder) + "/" + Numbered("F", i));
    for (int i = 0; i < c.others; ++i)
      Touch(std::string(c.folder) + "/" + Numbered("F", i, ".TXT"));
  }
  HeadlessMachine hm;
  hm.Run([&] {
    double per_name[3] = {};
    for (size_t k = 0; k < std::size(cases); ++k) {
      const Case& c = cases[k];
      const double before = hm.EmulatedMs();
      const std::vector<std::string> names =
          Search(std::string(c.folder) + "/*.koh", pc::attr::Archive);
      const double spent_ms = hm.EmulatedMs() - before;
      ASSERT_EQ(names.size(), static_cast<size_t>(c.matching)) << c.folder;
      for (int i = 0; i < c.matching; ++i) ASSERT_EQ(names[i], Numbered("F", i)) << c.folder;
      // FindFirst, a FindNext for each further name and the one that ends it.
      const int64_t calls = c.matching + 1;
      const int64_t entries = c.matching + c.others;
      const auto expected = calls * pc::cost::kDirSearchCall + entries * pc::cost::kDirEntry;
      EXPECT_NEAR(spent_ms, pc::InMs(expected), 1e-6) << c.folder;
      per_name[k] = spent_ms / c.matching;
    }
    // Ten times the files, not ten times the time per name.
    EXPECT_LT(per_name[1], per_name[0] * 1.05);
  });
}

// Files created and removed at several points of a long listing: every
// name is handed out once, in order; a file that is there all along, or
// that comes after the last name handed out, is never skipped; a file
// removed before its turn is not handed out. A copy of a record goes on by
// itself and sees the changes too, even when the record it was copied from
// has seen them first.
TEST_F(DirSearch, NeitherRepeatsNorSkipsWhileTheFolderChanges) {
  for (int i = 0; i < 300; i += 2) Touch(Numbered("F", i));  // the even numbers
  HeadlessMachine hm;
  hm.Run([&] {
    std::vector<std::string> names;
    pc::SearchRec rec;
    int err = pc::FindFirst("*.KOH", pc::attr::Archive, rec);
    std::optional<pc::SearchRec> copy;
    std::vector<std::string> copy_names;
    while (err == 0) {
      names.push_back(rec.name);
      const size_t n = names.size();
      if (n == 20) {
        Touch(Numbered("F", 3));        // behind: not handed out
        Touch(Numbered("F", 41));       // just after F0040 (the 21st name): handed out
        fs::remove(Numbered("F", 50));  // ahead: gone before its turn
        fs::remove(Numbered("F", 0));   // behind: was handed out once
      }
      if (n == 60) {
        copy = rec;  // at F0118 (the 21st to 60th names, with F0041 and without F0050)
        Touch(Numbered("F", 119));
      }
      if (n == 100) {
        for (int i = 201; i < 220; i += 2) Touch(Numbered("F", i));  // ahead: all handed out
        fs::remove(Numbered("F", 298));  // the last one
      }
      err = pc::FindNext(rec);
      if (n == 60) {
        ASSERT_EQ(err, 0);
        EXPECT_EQ(rec.name, Numbered("F", 119));
        Touch(Numbered("F", 121));  // seen by both, after the record saw F0119
      }
    }
    EXPECT_EQ(err, 18);
    EXPECT_EQ(pc::FindNext(rec), 18);
    for (err = pc::FindNext(*copy); err == 0; err = pc::FindNext(*copy))
      copy_names.push_back(copy->name);
    EXPECT_EQ(err, 18);

    std::vector<std::string> expected;
    for (int i = 0; i < 298; ++i) {
      const bool even = i % 2 == 0 && i != 50;
      const bool added = i == 41 || i == 119 || i == 121 || (i >= 201 && i < 220 && i % 2 == 1);
      if (even || added) expected.push_back(Numbered("F", i));
    }
    EXPECT_EQ(names, expected);
    // The copy went on from F0118, after the folder had changed twice.
    const auto from = std::find(expected.begin(), expected.end(), Numbered("F", 119));
    EXPECT_EQ(copy_names, std::vector<std::string>(from, expected.end()));
  });
}

// The host's open files and folder watches that this process holds.
struct HostHandles {
  long files = 0, watches = 0;
};
HostHandles HeldHandles() {
  HostHandles held;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/fdinfo")) {
    ++held.files;
    std::ifstream info(e.path());
    for (std::string line; std::getline(info, line);)
      held.watches += line.rfind("inotify wd:", 0) == 0;
  }
  return held;
}

// A search holds nothing of the host's once it has reached its end or its
// record is gone: many searches of many folders, finished or abandoned,
// leave the open files and the folder watches as they were.
TEST_F(DirSearch, FinishedAndAbandonedSearchesHoldNothing) {
  constexpr int kFolders = 100;
  for (int i = 0; i < kFolders; ++i) {
    fs::create_directory(Numbered("D", i, ""));
    for (int k = 0; k < 3; ++k) Touch(Numbered("D", i, "") + "/" + Numbered("F", k));
  }
  HeadlessMachine hm;
  hm.Run([&] {
    pc::SearchRec first;
    // What the first search of a process sets up stays.
    ASSERT_EQ(pc::FindFirst("*.*", pc::attr::Directory, first), 0);
    first = pc::SearchRec{};
    const HostHandles before = HeldHandles();
    std::vector<pc::SearchRec> finished(kFolders);
    for (int i = 0; i < kFolders; ++i) {
      int err = pc::FindFirst(Numbered("D", i, "") + "/*.KOH", pc::attr::Archive, finished[i]);
      while (err == 0) err = pc::FindNext(finished[i]);
      ASSERT_EQ(err, 18);
    }
    for (int i = 0; i < kFolders; ++i) {
      pc::SearchRec abandoned;
      ASSERT_EQ(pc::FindFirst(Numbered("D", i, "") + "/*.KOH", pc::attr::Archive, abandoned), 0);
      ASSERT_EQ(pc::FindNext(abandoned), 0);
      pc::SearchRec copy = abandoned;
      ASSERT_EQ(pc::FindNext(copy), 0);
    }
    pc::SearchRec reused;
    for (int i = 0; i < kFolders; ++i)
      ASSERT_EQ(pc::FindFirst(Numbered("D", i, "") + "/*.KOH", pc::attr::Archive, reused), 0);
    const HostHandles after = HeldHandles();
    EXPECT_LE(after.files, before.files);
    EXPECT_LE(after.watches, before.watches + 1);  // the last search of `reused`
  });
}

// Host names that code page 860 cannot hold, or that are DOS names only
// in case, or links that lead out of the folder: what the search sees.
TEST_F(DirSearch, SeesEachDosNameOnceAndOnlyWhatStaysInTheFolder) {
  fs::create_directory("elsewhere");
  for (const char* f : {"três.pad", "TRÊS.PAD", "Três.Pad", "euro€.pad", "x😀.pad", "d\xE9j\xE0.pad",
                        "elsewhere/fora.pad", "dentro.pad", "ñ.pad"})
    Touch(f, 1);
  fs::create_symlink("elsewhere/fora.pad", "fora.pad");
  fs::create_symlink("dentro.pad", "link.pad");
  fs::create_symlink("nada.pad", "morto.pad");
  HeadlessMachine hm;
  hm.Run([&] {
    // ñ (A4) becomes Ñ (A5); the three spellings of TRÊS are one name.
    EXPECT_EQ(Search("*.pad", pc::attr::Archive),
              (std::vector<std::string>{"DENTRO.PAD", "LINK.PAD", "TR\x89S.PAD", "\xA5.PAD"}));
    pc::SearchRec rec;
    ASSERT_EQ(pc::FindFirst("tr\x88s.pad", pc::attr::Archive, rec), 0);
    EXPECT_EQ(rec.name, "TR\x89S.PAD");
    EXPECT_EQ(pc::FindNext(rec), 18);
  });
}

using PathSearch = InTempFolder;

TEST_F(PathSearch, FindsTheFileHereOrAlongTheList) {
  fs::create_directories("bin1");
  fs::create_directories("bin2");
  fs::create_directories("bin3/EGAVGA.BGI");  // a folder of that name does not count
  Touch("bin2/EGAVGA.BGI");
  Touch("bin1/other");
  Touch("LOCAL.BGI");
  const std::string here = fs::current_path().string();
  HeadlessMachine hm;
  hm.Run([&] {
    EXPECT_EQ(pc::FSearch("LOCAL.BGI", "bin1;bin2"), "LOCAL.BGI");
    EXPECT_EQ(pc::FSearch("EGAVGA.BGI", "bin3;bin1;;bin2"), "bin2/EGAVGA.BGI");
    EXPECT_EQ(pc::FSearch("EGAVGA.BGI", here + "/bin1:" + here + "/bin2/"),
              here + "/bin2/EGAVGA.BGI");
    EXPECT_EQ(pc::FSearch("EGAVGA.BGI", "bin1;bin3"), "");
    EXPECT_EQ(pc::FSearch("EGAVGA.BGI", ""), "");
    EXPECT_EQ(pc::FSearch("", "bin2"), "");
  });
}

TEST_F(PathSearch, MatchesWithoutRegardToCase) {
  fs::create_directories("bin");
  Touch("bin/KOHSIM.CFG");
  Touch("Dados.KOH");
  Touch("ação.koh");
  fs::create_directories("longe");
  Touch("longe/segredo.koh");
  fs::create_symlink("longe/segredo.koh", "segredo.koh");
  HeadlessMachine hm;
  hm.Run([&] {
    EXPECT_EQ(pc::FSearch("dados.koh", ""), "Dados.KOH");
    EXPECT_EQ(pc::FSearch("DADOS.koh", "bin"), "Dados.KOH");
    EXPECT_EQ(pc::FSearch("kohsim.cfg", "bin"), "bin/KOHSIM.CFG");
    EXPECT_EQ(pc::FSearch("Kohsim.Cfg", "nada;bin/"), "bin/KOHSIM.CFG");
    EXPECT_EQ(pc::FSearch("A\x80\x8EO.KOH", ""), "ação.koh");  // AÇÃO in code page 860
    // A link out of the current folder is not there; along PATH it is.
    EXPECT_EQ(pc::FSearch("segredo.koh", ""), "");
    EXPECT_EQ(pc::FSearch("SEGREDO.KOH", "longe"), "longe/segredo.koh");
  });
}

using Files = InTempFolder;

TEST_F(Files, ExistenceFreeSpaceAndEnvironment) {
  Touch("DIGITOS.PAD", 540);
  fs::create_directory("FOLDER.PAD");
  ::setenv("PCTEXT_TEST_VAR", "C:\\BGI;D:\\", 1);
  ::unsetenv("PCTEXT_TEST_UNSET");
  HeadlessMachine hm;
  hm.Run([&] {
    EXPECT_TRUE(pc::FileExists("DIGITOS.PAD"));
    EXPECT_TRUE(pc::FileExists("digitos.pad"));  // DOS names ignore case
    EXPECT_FALSE(pc::FileExists("FOLDER.PAD"));
    EXPECT_FALSE(pc::FileExists("folder.pad"));
    EXPECT_FALSE(pc::FileExists("NADA.PAD"));
    EXPECT_FALSE(pc::FileExists(""));
    const int64_t free_bytes = pc::DiskFree();
    EXPECT_GT(free_bytes, 540);
    EXPECT_EQ(pc::DiskFree(5), -1);
    EXPECT_EQ(pc::GetEnv("PCTEXT_TEST_VAR"), "C:\\BGI;D:\\");
    EXPECT_EQ(pc::GetEnv("PCTEXT_TEST_UNSET"), "");
  });
}

// A program derives one file's name from another's ("digits.pad" chosen,
// "digits." + "RED" written; "digits.RED" chosen, "digits." + "PAD" read
// back): as on DOS, the names must find the files whatever their case.
TEST_F(Files, NamesFindTheFolderEntryWhateverTheCase) {
  fs::create_directory("sub");
  for (const char* f : {"digits.pad", "NET.RED", "Mixed.Tab", "both.est", "BOTH.EST", "sub/p.pad",
                        "três.pad"})
    Touch(f);
  fs::create_directory("Folder.x");
  struct Case {
    const char* name;
    const char* host;
    bool exists;
  };
  HeadlessMachine hm;
  hm.Run([&] {
    for (const Case& c : {Case{"digits.pad", "digits.pad", true},
                          Case{"digits.PAD", "digits.pad", true},
                          Case{"DIGITS.PAD", "digits.pad", true},
                          Case{"net.red", "NET.RED", true},
                          Case{"mIXED.tAB", "Mixed.Tab", true},
                          // an exact match wins; else the first in search order
                          Case{"both.est", "both.est", true},
                          Case{"BOTH.EST", "BOTH.EST", true},
                          Case{"Both.Est", "BOTH.EST", true},
                          Case{"sub/P.PAD", "sub/p.pad", true},
                          Case{"SUB/p.pad", "SUB/p.pad", false},  // folders are taken as given
                          // a new file keeps the name it was given
                          Case{"digits.RED", "digits.RED", false},
                          Case{"folder.X", "Folder.x", false},  // found, but not a file
                          // code page 860 bytes name the UTF-8 file, in any case
                          Case{"TR\x89S.PAD", "três.pad", true},
                          Case{"tr\x88s.pad", "três.pad", true},
                          Case{"N\x8EO.PAD", "N\xC3\x83O.PAD", false},  // new: NÃO in UTF-8
                          Case{"", "", false}}) {
      EXPECT_EQ(pc::HostFileName(c.name), c.host) << c.name;
      EXPECT_EQ(pc::FileExists(c.name), c.exists) << c.name;
    }
    // The look-up takes a DOS open's time.
    const double before = hm.EmulatedMs();
    pc::HostFileName("NET.RED");
    EXPECT_NEAR(hm.EmulatedMs() - before, pc::InMs(pc::cost::kFileOpen), 1e-9);
  });
}

// A test stands in for the disk: a full disk that gets room again.
TEST(DosFreeSpace, ATestCanRunTheDiskFull) {
  HeadlessMachine hm;
  int calls = 0;
  hm.machine().dos.free_space = [&calls] { return ++calls < 3 ? int64_t{100} : int64_t{1} << 40; };
  hm.Run([&] {
    EXPECT_EQ(pc::DiskFree(), 100);
    EXPECT_EQ(pc::DiskFree(0), 100);
    EXPECT_EQ(pc::DiskFree(), int64_t{1} << 40);  // more than 32 bits
    EXPECT_EQ(pc::DiskFree(3), -1);  // another drive: unknown
  });
  EXPECT_EQ(calls, 3);
}

TEST(DosExit, HaltAndRunErrorEndTheRun) {
  HeadlessMachine hm;
  EXPECT_EQ(hm.Run([] {}), 0);
  EXPECT_EQ(hm.Run([] { pc::Halt(3); }), 3);
  EXPECT_EQ(hm.Run([] {
    pc::Write("trabalhando");
    pc::RunError(201);
  }),
            201);
  EXPECT_EQ(hm.Text(1, 2, 17), "Runtime error 201");
  EXPECT_EQ(pc::CurrentMachineOrNull(), nullptr);
  // A real that overflows stops the program with error 205, as in the window.
  HeadlessMachine hm2;
  EXPECT_EQ(hm2.Run([] {
    rn::Real6 big(1e38);
    pc::WriteReal(static_cast<double>(big * big));
  }),
            205);
  EXPECT_EQ(hm2.Text(1, 1, 17), "Runtime error 205");
  try {
    pc::RunError(106);
  } catch (const pc::RunTimeError& e) {
    EXPECT_EQ(e.Code(), 106);
    EXPECT_STREQ(e.what(), "Runtime error 106");
  }
}

}  // namespace
