// Reading a set-up file as a DOS program reads a text file: lines of any
// length, the file read only as far as the set-up needs, and no number
// taken from a part of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>

#include "common/text_reader.h"
#include "tests/support/hostile_files.h"
#include "velt/core/setup_file.h"

namespace velt {
namespace {

using rn::testing::WriteText;

// Lines ending in CR LF, the last one too.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// Two rectangles, as a state that a refused read must leave alone.
State Defined() {
  State st;
  EXPECT_EQ(ParseSetupFile(Lines({"2", "FALSE", "FALSE", "FALSE", "retangulo", "retangulo", " 0.1 0.1",
                                  " 0.1 0.1", "-0.1 0.1", " 0.1 0.1", "1", "2"}),
                           st),
            SetupFileError::None);
  st.flags.saved = false;
  return st;
}

TEST(VeltSetupFileRead, ALongCountLineDoesNotCutTheRadius) {
  rn::testing::ScratchFolder folder;
  const std::string text =
      Lines({"1" + Blanks(11520), "FALSE", "FALSE", "FALSE", "circulo", " 0.5 0", " 0.25", "1"});
  ASSERT_EQ(text.size(), 11571u);
  WriteText("longa.vlt", text);
  State st;
  ASSERT_EQ(ReadSetupFile(st, "longa.vlt"), SetupFileError::None);
  EXPECT_EQ(st.clusters.circleRadius[3], Real6(0.25));
}

TEST(VeltSetupFileRead, LongLinesAnywhereBeforeTheLastNumber) {
  rn::testing::ScratchFolder folder;
  const std::string mib = Blanks(size_t{1} << 20);
  const std::string junk(100000, 'x');
  struct Case {
    const char* what;
    std::string text;
    Shape shape;  // of the second cluster
  };
  // Two clusters, the biases block (probabilities and W0 of slots 1 to 4)
  // and the classes; the last number of each file is the second class, 2.
  auto file = [](const std::string& count, const std::string& biases, const std::string& shape2,
                 const std::string& centre1, const std::string& size2, const std::string& w0) {
    return Lines({count, "FALSE", "FALSE", biases, "circulo", shape2, centre1, " 0.25", "-0.5 0",
                  size2, " 0", " 0", " 40", " 60", " 1", " 2", " 3", w0, "1", "2"});
  };
  const Case cases[] = {
      {"count line", file("2" + mib, "TRUE", "retangulo", " 0.5 0", " 0.2 0.1", " 4"),
       Shape::Rectangle},
      {"flag line", file("2", "TRUE" + junk, "retangulo", " 0.5 0", " 0.2 0.1", " 4"),
       Shape::Rectangle},
      {"shape line", file("2", "TRUE", "circulo" + mib, " 0.5 0", " 0.2 0.1", " 4"),
       Shape::Rectangle},  // not exactly "circulo"
      {"after a number", file("2", "TRUE", "circulo", " 0.5 0 " + junk, " 0.2" + mib + junk, " 4"),
       Shape::Circle},
      {"before the classes", file("2", "TRUE", "circulo", " 0.5 0", " 0.2", " 4" + mib + junk),
       Shape::Circle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.text.size(), 100000u);
    WriteText("longa.vlt", c.text);
    State st;
    ASSERT_EQ(ReadSetupFile(st, "longa.vlt"), SetupFileError::None);
    EXPECT_EQ(st.clusters.count, 2);
    EXPECT_EQ(st.clusters.circleRadius[3], Real6(0.25));
    EXPECT_EQ(st.clusters.shape[4], c.shape);
    EXPECT_TRUE(st.flags.biasesEntered);
    EXPECT_EQ(st.clusters.probability[4], Real6(60));
    EXPECT_EQ(st.net.initialW0[4], Real6(4));
    EXPECT_EQ(st.clusters.classOf[1], 1);
    EXPECT_EQ(st.clusters.classOf[2], 2);
    // Read whole, the same text gives the same set-up.
    State whole;
    ASSERT_EQ(ParseSetupFile(c.text, whole), SetupFileError::None);
    EXPECT_EQ(whole, st);
  }
}

TEST(VeltSetupFileRead, AFileNotCompleteWithinTheLimitIsRefused) {
  rn::testing::ScratchFolder folder;
  // Without class lines: the classes are 1 to n when the file ends there.
  const std::string body = Lines({"1", "FALSE", "FALSE", "FALSE", "circulo", " 0.5 0", " 0.25"});
  const size_t at = body.size();
  struct Case {
    const char* what;
    std::string text;
    size_t limit;
    bool read;
  };
  const Case cases[] = {
      {"the file ends at the limit", body, at, true},
      {"the limit one byte short", body, at - 1, false},
      {"blanks after the radius reach the limit", body + Blanks(10), at + 5, false},
      {"the end of the class beyond the limit", body + "1\r\n", at + 1, false},
      {"what follows the class is not read", body + "1\r\n" + std::string(100000, 'x'), at + 2, true},
      {"one blank more pushes the radius across", " " + body, at, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText("corte.vlt", c.text);
    State st = Defined();
    const SetupFileError e = ReadSetupFile(st, "corte.vlt", c.limit);
    if (c.read) {
      ASSERT_EQ(e, SetupFileError::None);
      EXPECT_EQ(st.clusters.circleRadius[3], Real6(0.25));
      EXPECT_EQ(st.clusters.classOf[1], 1);
      EXPECT_TRUE(st.flags.saved);
    } else {
      EXPECT_EQ(e, SetupFileError::Truncated);
      EXPECT_EQ(st, Defined());
    }
  }
}

TEST(VeltSetupFileRead, TheLimitOfAFileIs16MiB) {
  rn::testing::ScratchFolder folder;
  ASSERT_EQ(rn::kTextFileLimit, size_t{16} << 20);
  const std::string text = Lines({"1", "FALSE", "FALSE", "FALSE", "circulo", " 0.5 0", " 0.25", "1"});
  // NUL bytes are blanks to the reader: the count comes after them.
  struct Case {
    size_t zeros;
    bool read;
  };
  const Case cases[] = {{rn::kTextFileLimit - text.size(), true}, {rn::kTextFileLimit - 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zeros);
    if (!rn::testing::MakeSparseFile("zeros.vlt", static_cast<int64_t>(c.zeros))) {
      GTEST_SKIP() << "no sparse files";
    }
    std::ofstream("zeros.vlt", std::ios::binary | std::ios::app) << text;
    State st = Defined();
    const SetupFileError e = ReadSetupFile(st, "zeros.vlt");
    if (c.read) {
      ASSERT_EQ(e, SetupFileError::None);
      EXPECT_EQ(st.clusters.circleRadius[3], Real6(0.25));
    } else {
      EXPECT_EQ(e, SetupFileError::Truncated);
      EXPECT_EQ(st, Defined());
    }
  }
}

}  // namespace
}  // namespace velt
