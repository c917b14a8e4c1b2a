// The watch that tells the directory search whether a folder has changed
// since it was read.
#include "pc/folder_watch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks the watch against real changes on the host's disk: a test builds watches on folders of a
// temporary tree, alters the tree with ordinary file calls and asks Changed(). What counts is the
// order, since a watch answers for what happens after its construction. SetUp makes the tree and
// TearDown removes it, and the table of cases also calls both itself to start each case afresh.
class FolderWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The process id and a random number keep runs at the same time out of each other's tree.
    root_ = fs::temp_directory_path() /
            ("rn-folder-watch-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    dir_ = root_ / "watched";
    fs::create_directories(dir_ / "sub");
    fs::create_directories(root_ / "other");
    Write(dir_ / "A.KOH", "abc");
    Write(dir_ / "B.KOH", "def");
    Write(root_ / "other" / "C.KOH", "ghi");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static void Write(const fs::path& p, const std::string& text,
                    std::ios::openmode mode = std::ios::trunc) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the caller asks for changes. By default an existing file is emptied first; with app, "abc"
    // and "more" give "abcmore".
    std::ofstream(p, std::ios::binary | std::ios::out | mode) << text;
  }
  fs::path root_, dir_;
};

TEST_F(FolderWatchTest, SeesEveryChangeOfAnEntryAndNoReading) {
  struct Case {
    const char* what;
    // The folders come in as arguments because SetUp picks a new root for each case, after this
    // table is built.
    std::function<void(const fs::path& dir, const fs::path& root)> act;
    bool changed;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}, false},
      {"the folder listed, its entries looked at and read",
       [](const fs::path& dir, const fs::path&) {
         // Opening, reading and closing entries alters none of them, so a watch that counted those
         // would fail this row.
         for (const auto& e : fs::directory_iterator(dir)) {
           struct stat st {};
           ::stat(e.path().c_str(), &st);
           std::ifstream in(e.path());
           std::string text;
           in >> text;
         }
       },
       false},
      {"a file created", [](const fs::path& dir, const fs::path&) { Write(dir / "N.KOH", ""); },
       true},
      {"a file removed", [](const fs::path& dir, const fs::path&) { fs::remove(dir / "A.KOH"); },
       true},
      {"a file renamed",
       [](const fs::path& dir, const fs::path&) { fs::rename(dir / "A.KOH", dir / "Z.KOH"); },
       true},
      {"a file moved in",
       [](const fs::path& dir, const fs::path& root) {
         // Both folders lie under one root, so this moves the entry without writing to the file:
         // the arrival itself must count.
         fs::rename(root / "other" / "C.KOH", dir / "C.KOH");
       },
       true},
      {"a file moved out",
       [](const fs::path& dir, const fs::path& root) {
         fs::rename(dir / "A.KOH", root / "other" / "A.KOH");
       },
       true},
      {"a file written to",
       [](const fs::path& dir, const fs::path&) { Write(dir / "A.KOH", "more", std::ios::app); },
       true},
      {"a file emptied", [](const fs::path& dir, const fs::path&) { Write(dir / "A.KOH", ""); },
       true},
      {"a file made write-protected",
       [](const fs::path& dir, const fs::path&) { ::chmod((dir / "A.KOH").c_str(), 0444); }, true},
      {"a link made",
       [](const fs::path& dir, const fs::path&) { fs::create_symlink("A.KOH", dir / "L.KOH"); },
       true},
      {"a folder made",
       [](const fs::path& dir, const fs::path&) { fs::create_directory(dir / "S2"); }, true},
      {"the folder renamed",
       [](const fs::path& dir, const fs::path& root) { fs::rename(dir, root / "moved"); }, true},
      {"the folder removed", [](const fs::path& dir, const fs::path&) { fs::remove_all(dir); },
       true},
  };
  for (const Case& c : cases) {
    TearDown();  // a fresh folder for each case
    SetUp();
    // Built after SetUp, or the files that SetUp creates would count as changes and the "nothing"
    // row would fail.
    pc::FolderWatch watch(dir_.string());
    c.act(dir_, root_);
    EXPECT_EQ(watch.Changed(), c.changed) << c.what;
    // Asking must not use up the answer.
    EXPECT_EQ(watch.Changed(), c.changed) << c.what << ", asked again";
  }
}

TEST_F(FolderWatchTest, CountsOnlyChangesAfterItBegan) {
  pc::FolderWatch earlier(dir_.string());
  Write(dir_ / "N.KOH", "");
  pc::FolderWatch later(dir_.string());
  // N.KOH was there before this watch began. It is asked again below, after `earlier` has reported
  // the change, to show that one watch's answer does not spill into the other's.
  EXPECT_FALSE(later.Changed());
  EXPECT_TRUE(earlier.Changed());
  EXPECT_FALSE(later.Changed());
}

// All watches of a folder share the host's one; each sees a change,
// whichever asks first, and letting one go leaves the others watching.
TEST_F(FolderWatchTest, WatchesOfOneFolderSeeTheSameChanges) {
  pc::FolderWatch first(dir_.string());
  pc::FolderWatch other_folder((root_ / "other").string());
  auto second = std::make_unique<pc::FolderWatch>(dir_.string());
  pc::FolderWatch third(dir_.string());
  Write(dir_ / "N.KOH", "");
  EXPECT_TRUE(first.Changed());
  EXPECT_TRUE(second->Changed());
  EXPECT_FALSE(other_folder.Changed());
  // `third` has not been asked yet, so the change made before this release must still reach it.
  second.reset();
  EXPECT_TRUE(third.Changed());

  // Begins after N.KOH was created, so only the removal below can make it true; the short-lived
  // watch ends before that removal and must not take the shared one with it.
  pc::FolderWatch fourth(dir_.string());
  { pc::FolderWatch short_lived(dir_.string()); }
  fs::remove(dir_ / "N.KOH");
  EXPECT_TRUE(fourth.Changed());
  Write(root_ / "other" / "D.KOH", "");
  EXPECT_TRUE(other_folder.Changed());
}

TEST_F(FolderWatchTest, AFolderThatIsNotThereHasAlwaysChanged) {
  pc::FolderWatch watch((root_ / "nothing").string());
  EXPECT_TRUE(watch.Changed());
  pc::FolderWatch file((dir_ / "A.KOH").string());  // not a folder
  EXPECT_TRUE(file.Changed());
}

// A forked child watches with its own host watches: what it asks takes
// nothing from the parent's.
TEST_F(FolderWatchTest, AForkedChildLeavesTheParentsChangesAlone) {
  pc::FolderWatch parent(dir_.string());
  Write(dir_ / "N.KOH", "");
  // The creation of N.KOH has not been asked about yet. A child inherits the parent's open
  // descriptors, and anything read through a shared one would be lost to the parent.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    pc::FolderWatch own((root_ / "other").string());
    const bool changed = own.Changed();
    Write(root_ / "other" / "D.KOH", "");
    // _exit leaves without running TearDown, which would remove the tree the parent still uses.
    // Status 0 means no change before the write and one after it.
    _exit(!changed && own.Changed() ? 0 : 1);
  }
  int status = 0;
  // Waiting first makes sure the child has done all its asking before the parent asks.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(parent.Changed());
}

}  // namespace
