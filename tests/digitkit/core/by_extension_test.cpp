/*
 * Checks how a file name's extension chooses between the network record, the digit patterns, the
 * table text and the statistics text when loading and saving. The first tests pin down the
 * extension rule and the byte layout of a pattern set; the later ones run real files through
 * LoadByExtension and SaveByExtension. Those reach the program's data only through
 * ByExtensionTargets, which Program fills with a pointer and callbacks into its own members. The
 * file tests create a TempFolder first, since they use relative file names.
 */
#include "digitkit/core/by_extension.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"

namespace digitkit {
namespace {

namespace fs = std::filesystem;
using rn::testing::ReadText;
using rn::testing::TempFolder;
using rn::testing::WriteText;

// A pattern set in which every digit has its own picture.
PatternSet SamplePatterns() {
  // Cell k of digit d is lit when k + d divides by 3: digit 0 lights cells 3, 6, 9 and so on,
  // digit 1 lights 2, 5, 8. Cells are numbered from 1.
  PatternSet s;
  for (int d = 0; d < kDigitCount; ++d) {
    s[d] = Pattern::AllDark();
    for (int k = 1; k <= kPatternCells; ++k) {
      if ((k + d) % 3 == 0) s[d].Cell(k) = kLit;
    }
  }
  return s;
}

// Byte i is i * 7 + seed modulo 256, so seed 1 gives 1, 8, 15 and so on. The first byte equals the
// seed, so a seed of EEh would make a record that Program refuses.
std::vector<uint8_t> SampleRecord(uint8_t seed) {
  std::vector<uint8_t> r(kNetworkRecordSize);
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(i * 7 + seed);
  return r;
}

// The extension is at most three characters after the first dot, in capitals, and a later dot
// counts as a character: "x.y.tab" gives "Y.T". Without a dot the name itself supplies them, so
// "nodot" gives "NOD".
TEST(FileExtension, RuleOfTheFirstDot) {
  struct Case {
    const char* name;
    const char* ext;
  } cases[] = {
      {"digits.red", "RED"}, {"DIGITS.Red", "RED"}, {"a.pad", "PAD"},   {"x.y.tab", "Y.T"},
      {"nodot", "NOD"},      {"ab", "AB"},          {"name.e", "E"},    {"name.", ""},
      {"rede.estx", "EST"},  {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExtension(c.name), c.ext) << c.name;
}

// Everything after the first dot goes, so "a.b.c" becomes "a.RED", and a name without a dot gets
// one. The case of both parts is kept, unlike in FileExtension.
TEST(FileExtension, NameWithExtensionReplacesAfterTheFirstDot) {
  EXPECT_EQ(NameWithExtension("DIGITS.PAD", "TAB"), "DIGITS.TAB");
  EXPECT_EQ(NameWithExtension("rede.red", "EST"), "rede.EST");
  EXPECT_EQ(NameWithExtension("a.b.c", "RED"), "a.RED");
  EXPECT_EQ(NameWithExtension("plain", "PAD"), "plain.PAD");
}

TEST(Patterns, FileLayoutIsDigitByDigitRowByRow) {
  PatternSet s;
  for (int d = 0; d < kDigitCount; ++d) s[d] = Pattern::AllDark();
  // At takes row and column from 1, with six cells to a row, so the offset in a record is (row -
  // 1) * 6 + column - 1. Row 9, column 6 gives 8 * 6 + 5 = 53, the last of a digit's 54 bytes.
  s[0].At(1, 1) = kLit;  // byte 0
  s[0].At(2, 1) = kLit;  // byte 6
  s[3].At(9, 6) = kLit;  // byte 3 * 54 + 53
  std::string b = s.ToBytes();
  ASSERT_EQ(b.size(), 540u);
  for (size_t i = 0; i < b.size(); ++i) {
    bool lit = i == 0 || i == 6 || i == 3 * 54 + 53;
    // The cast matters where char is signed: a dark cell would otherwise compare as -1 and not as
    // FFh.
    EXPECT_EQ(static_cast<uint8_t>(b[i]), lit ? 0x01 : 0xFF) << "byte " << i;
  }
  auto back = PatternSet::FromBytes(b);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, s);
  // IsLit counts cells from 1, so cell 54 is byte 53 of the record.
  EXPECT_TRUE(back->digits[3].IsLit(54));
  EXPECT_FALSE(back->digits[3].IsLit(53));
}

TEST(Patterns, FromBytesNeedsAllTenRecords) {
  std::string b = SamplePatterns().ToBytes();
  EXPECT_FALSE(PatternSet::FromBytes(b.substr(0, 539)));
  EXPECT_FALSE(PatternSet::FromBytes(""));
  // A longer input is read in its first 540 bytes only.
  auto longer = PatternSet::FromBytes(b + "tail");
  ASSERT_TRUE(longer);
  EXPECT_EQ(*longer, SamplePatterns());
  // Values other than +1 and -1 are kept as they are and read as lit.
  b[5] = 7;
  auto odd = PatternSet::FromBytes(b);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->digits[0].Cell(6), 7);
  EXPECT_TRUE(odd->digits[0].IsLit(6));
}

// The targets point into this object and their callbacks capture it, so a Program must stay alive
// and in place while its targets are in use.
struct Program {
  PatternSet patterns;
  std::vector<uint8_t> network = SampleRecord(1);
  std::string table = "tabela\r\n";
  int statistics_calls = 0;
  ByExtensionTargets Targets() {
    ByExtensionTargets t;
    t.patterns = &patterns;
    t.network_record = [this] { return network; };
    t.take_network_record = [this](std::span<const uint8_t> b) {
      // The size is tested first, so an empty span is never indexed. Returning false leaves the
      // network as it was.
      if (b.size() != kNetworkRecordSize || b[0] == 0xEE) return false;  // a refused content
      network.assign(b.begin(), b.end());
      return true;
    };
    t.table_text = [this] { return table; };
    t.statistics_text = [this] {
      // The number goes up with every call, so the text shows how often a statistics block was
      // asked for.
      return "bloco " + std::to_string(++statistics_calls) + "\r\n";
    };
    return t;
  }
};

TEST(ByExtension, RedLoadsTheNetworkAndPadLoadsPatterns) {
  TempFolder dir;
  std::vector<uint8_t> rec = SampleRecord(42);
  WriteText("rede.red", std::string(rec.begin(), rec.end()));
  WriteText("digitos.pad", SamplePatterns().ToBytes());
  WriteText("other.xyz", SamplePatterns().ToBytes());

  Program p;
  PatternSet before = p.patterns;
  EXPECT_EQ(LoadByExtension("rede.red", p.Targets()), FileResult::kOk);
  EXPECT_EQ(p.network, rec);
  EXPECT_EQ(p.patterns, before) << "a network load leaves the patterns alone";

  Program q;
  EXPECT_EQ(LoadByExtension("digitos.pad", q.Targets()), FileResult::kOk);
  EXPECT_EQ(q.patterns, SamplePatterns());
  EXPECT_EQ(q.network, SampleRecord(1)) << "a pattern load leaves the network alone";

  Program r;  // any extension but RED loads patterns
  EXPECT_EQ(LoadByExtension("other.xyz", r.Targets()), FileResult::kOk);
  EXPECT_EQ(r.patterns, SamplePatterns());
}

// A pattern file's bytes other than the editor's two: every one but FFh is
// read as a lit cell (+1), FFh as a dark one (-1), whichever way the file
// is read.
TEST(ByExtension, PatternCellsAreReadAsLitOrDark) {
  TempFolder dir;
  const uint8_t bytes[] = {0x00, 0x05, 0x7F, 0x80, 0xFE, 0x02, 0x01, 0xFF};
  std::string file = SamplePatterns().ToBytes();
  for (size_t i = 0; i < std::size(bytes); ++i) {
    // The eight values land five cells apart in digit 3's record, at its bytes 0, 5, up to 35, so
    // their neighbours can show any spill.
    file[3 * kPatternRecordSize + i * 5] = static_cast<char>(bytes[i]);
  }
  WriteText("odd.pad", file);
  Program p;
  ASSERT_EQ(LoadByExtension("odd.pad", p.Targets()), FileResult::kOk);
  PatternSet direct;
  ASSERT_EQ(LoadPatternFile("odd.pad", direct), FileResult::kOk);
  Program q;
  ASSERT_EQ(LoadFromBytes("odd.pad", file, q.Targets()), FileResult::kOk);
  for (const PatternSet* set : {&p.patterns, &direct, &q.patterns}) {
    for (size_t i = 0; i < std::size(bytes); ++i) {
      const int8_t cell = set->digits[3].cells[i * 5];
      EXPECT_EQ(cell, bytes[i] == 0xFF ? kDark : kLit) << "byte " << int(bytes[i]);
    }
    // The other cells as written.
    PatternSet expected = SamplePatterns();
    for (size_t i = 0; i < std::size(bytes); ++i) {
      // The tested cells are copied from the loaded set, so the comparison below judges only the
      // cells around them.
      expected[3].cells[i * 5] = set->digits[3].cells[i * 5];
    }
    EXPECT_EQ(*set, expected);
  }
  // Saved again, the file holds only 01h and FFh.
  ASSERT_EQ(SaveByExtension("again.pad", p.Targets()), FileResult::kOk);
  for (char c : ReadText("again.pad")) EXPECT_TRUE(c == '\x01' || c == '\xFF');
}

// If case counted, this name would be taken for a pattern file and the network would keep its old
// record.
TEST(ByExtension, RedInAnyCase) {
  TempFolder dir;
  std::vector<uint8_t> rec = SampleRecord(9);
  WriteText("REDE.Red", std::string(rec.begin(), rec.end()));
  Program p;
  EXPECT_EQ(LoadByExtension("REDE.Red", p.Targets()), FileResult::kOk);
  EXPECT_EQ(p.network, rec);
}

TEST(ByExtension, BadFilesAreRefusedAndChangeNothing) {
  TempFolder dir;
  WriteText("short.pad", SamplePatterns().ToBytes().substr(0, 500));
  WriteText("empty.pad", "");
  // The filler 01h would pass the content test in Program, so size alone refuses these files. The
  // callback can only answer false, which is reported as kBadContent; kBadSize has to come from
  // the loader.
  WriteText("short.red", std::string(11786, '\x01'));
  WriteText("long.red", std::string(11788, '\x01'));
  WriteText("cpn.red", std::string(19440, '\x01'));  // digcpn's network file
  WriteText("refused.red", std::string(kNetworkRecordSize, '\xEE'));
  fs::create_directory("folder.pad");

  struct Case {
    const char* name;
    FileResult want;
  } cases[] = {
      {"short.pad", FileResult::kBadSize},     {"empty.pad", FileResult::kBadSize},
      {"short.red", FileResult::kBadSize},     {"long.red", FileResult::kBadSize},
      {"cpn.red", FileResult::kBadSize},       {"refused.red", FileResult::kBadContent},
      {"missing.pad", FileResult::kNotFound},  {"missing.red", FileResult::kNotFound},
      {"folder.pad", FileResult::kNotFound},
  };
  for (const Case& c : cases) {
    // A new Program for each case keeps one load from hiding what another changed.
    Program p;
    p.patterns = SamplePatterns();
    EXPECT_EQ(LoadByExtension(c.name, p.Targets()), c.want) << c.name;
    EXPECT_EQ(p.patterns, SamplePatterns()) << c.name;
    EXPECT_EQ(p.network, SampleRecord(1)) << c.name;
  }
}

TEST(ByExtension, SaveWritesEachLayout) {
  TempFolder dir;
  Program p;
  p.patterns = SamplePatterns();
  EXPECT_EQ(SaveByExtension("n.RED", p.Targets()), FileResult::kOk);
  EXPECT_EQ(ReadText("n.RED"), std::string(p.network.begin(), p.network.end()));
  EXPECT_EQ(fs::file_size("n.RED"), kNetworkRecordSize);
  EXPECT_EQ(SaveByExtension("n.pad", p.Targets()), FileResult::kOk);
  EXPECT_EQ(ReadText("n.pad"), SamplePatterns().ToBytes());
  // And what was written loads back.
  Program q;
  EXPECT_EQ(LoadByExtension("n.RED", q.Targets()), FileResult::kOk);
  EXPECT_EQ(LoadByExtension("n.pad", q.Targets()), FileResult::kOk);
  EXPECT_EQ(q.network, p.network);
  EXPECT_EQ(q.patterns, p.patterns);
}

TEST(ByExtension, TabTwiceReplacesEstTwiceAppends) {
  TempFolder dir;
  Program p;
  p.table = "primeira\r\n";
  EXPECT_EQ(SaveByExtension("d.TAB", p.Targets()), FileResult::kOk);
  p.table = "segunda\r\n";
  EXPECT_EQ(SaveByExtension("d.tab", p.Targets()), FileResult::kOk);
  EXPECT_EQ(ReadText("d.tab"), "segunda\r\n");

  EXPECT_EQ(SaveByExtension("d.EST", p.Targets()), FileResult::kOk);
  EXPECT_EQ(ReadText("d.EST"), "bloco 1\r\n");
  EXPECT_EQ(SaveByExtension("d.EST", p.Targets()), FileResult::kOk);
  // Each save asks for exactly one block: a second call within a save would make the last number
  // 3.
  EXPECT_EQ(ReadText("d.EST"), "bloco 1\r\nbloco 2\r\n");
}

TEST(ByExtension, OtherExtensionsWriteNothing) {
  TempFolder dir;
  Program p;
  // Saving is stricter than loading: an unknown extension loads as patterns but has no layout to
  // save in. "x.PA" and "x.re" are one letter short of a known one.
  for (const char* name : {"x.txt", "x.PA", "x", "x.re", "x.ESTA"}) {
    FileResult r = SaveByExtension(name, p.Targets());
    if (FileExtension(name) == "EST") {
      EXPECT_EQ(r, FileResult::kOk) << name;  // "ESTA": the first three letters count
    } else {
      EXPECT_EQ(r, FileResult::kNoLayout) << name;
      EXPECT_FALSE(fs::exists(name)) << name;
    }
  }
  // The one entry is x.ESTA. Counting the folder also catches a file left under some other name.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ByExtension, FailedWritesKeepTheOldFile) {
  TempFolder dir;
  Program p;
  // A write-protected file is not replaced, for root too: every layout
  // reports the failure and the file stays as it was.
  for (const char* name : {"x.red", "x.pad", "x.tab", "x.est"}) {
    WriteText(name, "protegido");
    fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(SaveByExtension(name, p.Targets()), FileResult::kWriteFailed) << name;
    EXPECT_EQ(ReadText(name), "protegido") << name;
  }
  // An EST that exists but cannot be read is not overwritten with the new block alone.
  fs::create_directory("pasta.est");
  EXPECT_EQ(SaveByExtension("pasta.est", p.Targets()), FileResult::kWriteFailed);
  EXPECT_TRUE(fs::is_directory("pasta.est"));
}

TEST(ByExtension, MissingTargetsGiveNoLayout) {
  TempFolder dir;
  ByExtensionTargets none;
  EXPECT_EQ(SaveByExtension("a.red", none), FileResult::kNoLayout);
  EXPECT_EQ(SaveByExtension("a.pad", none), FileResult::kNoLayout);
  // No a.pad exists here, yet the answer is kNoLayout and not kNotFound: the missing target is
  // noticed before the missing file.
  EXPECT_EQ(LoadByExtension("a.pad", none), FileResult::kNoLayout);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace digitkit
