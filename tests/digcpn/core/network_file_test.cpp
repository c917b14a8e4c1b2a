// The network file "*.RED" byte for byte, the pattern files, the choice by
// extension and the files that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "digcpn/core/network_file.h"
#include "tests/support/files.h"

namespace digcpn {
namespace {

namespace fs = std::filesystem;
using rn::testing::ReadText;
using rn::testing::TempFolder;
using rn::testing::WriteText;

std::string Bytes(const std::string& data, size_t at) { return data.substr(at, 6); }
// Takes ints so that values from 0x80 up can stand in a braced list; as chars they would be a
// narrowing error where char is signed.
std::string Hex(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// A layer with a recognisable network and patterns.
ClassLayer Sample() {
  ClassLayer L;
  for (int i = 1; i <= kCells; ++i) {
    for (int k = 1; k <= kMaxClasses; ++k) {
      // The remainder runs from 0 to 200, so the weights stay within -1 and +1, the range the
      // parser accepts: i = 1, k = 1 gives 38, hence -0.62.
      L.block.weights[i][k] = Real6(((i * 31 + k * 7) % 201 - 100) / 100.0);
      // Outputs take all three permitted values: (1,1) gives 1, (1,2) gives 0 because the sum
      // divides by 3, and (2,2) gives -1.
      L.block.patterns[i][k] = Real6((i + k) % 3 == 0 ? 0 : ((i * k) % 2 ? 1 : -1));
    }
  }
  for (int d = 0; d <= 9; ++d) {
    // Each digit's lit cells are shifted by one against the digit before, so digit 0 lights 4, 8,
    // 12 and digit 1 lights 3, 7, 11. Digits stored in the wrong order would be noticed.
    for (int i = 1; i <= kCells; ++i) L.patterns[d].Cell(i) = (i + d) % 4 == 0 ? 1 : -1;
  }
  return L;
}

TEST(DigcpnNetworkFileTest, LayoutByteForByte) {
  PrototypeBlock b;
  b.weights[1][1] = Real6(0.5);
  b.weights[2][3] = Real6(-1);
  b.weights[54][30] = Real6(85);  // out of the layer's range, but the layout does not care
  b.patterns[1][1] = Real6(1);
  b.patterns[54][30] = Real6(-1);
  const std::string f = FormatNetworkFile(b);
  // Two tables of 54 x 30 values at 6 bytes each: 1620 x 6 = 9720 bytes for the weights, then as
  // many for the outputs.
  ASSERT_EQ(f.size(), 19440u);
  // In a six-byte real the first byte is the exponent plus 129 and the top bit of the last byte is
  // the sign. So 0.5 = 2^-1 starts with 0x80, and 1 with 0x81.
  EXPECT_EQ(Bytes(f, 0), Hex({0x80, 0, 0, 0, 0, 0}));
  // The class number runs fastest: weights[2][3] is value 1 * 30 + 2 = 32, at byte 192.
  EXPECT_EQ(Bytes(f, (1 * 30 + 2) * 6), Hex({0x81, 0, 0, 0, 0, 0x80}));
  // 85 = 64 * 1.328125: the exponent is 6 + 129 = 0x87, and the fraction's leading bits 0101010
  // fill the last byte as 0x2A under a clear sign bit.
  EXPECT_EQ(Bytes(f, (53 * 30 + 29) * 6), Hex({0x87, 0, 0, 0, 0, 0x2A}));
  EXPECT_EQ(Bytes(f, 9720), Hex({0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(f, 19434), Hex({0x81, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(Bytes(f, 6), std::string(6, '\0')) << "zero is six zero bytes";

  // Every value sits at its place: the bytes read back give the block.
  const ClassLayer L = Sample();
  const std::string g = FormatNetworkFile(L.block);
  // First, middle and last indices are decoded by hand, apart from ParseNetworkFile, because a
  // swap of rows and columns made alike in writer and parser would still pass the round trip
  // below.
  for (int i : {1, 17, 54}) {
    for (int k : {1, 12, 30}) {
      const size_t at = (static_cast<size_t>(i - 1) * 30 + (k - 1)) * 6;
      Real6::Bytes w{}, p{};
      for (int j = 0; j < 6; ++j) {
        w[j] = static_cast<uint8_t>(g[at + j]);
        p[j] = static_cast<uint8_t>(g[9720 + at + j]);
      }
      EXPECT_EQ(Real6::FromBytes(w), L.block.weights[i][k]) << i << " " << k;
      EXPECT_EQ(Real6::FromBytes(p), L.block.patterns[i][k]) << i << " " << k;
    }
  }
  const std::optional<PrototypeBlock> back = ParseNetworkFile(g);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->weights, L.block.weights);
  EXPECT_EQ(back->patterns, L.block.patterns);
}

TEST(DigcpnNetworkFileTest, RefusesFilesOfOtherSizesOrValues) {
  const std::string good = FormatNetworkFile(Sample().block);
  ASSERT_TRUE(ParseNetworkFile(good));
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"a digbp network", std::string(11787, '\x81')},
      {"one byte short", good.substr(0, 19439)},
      {"one byte long", good + "x"},
  };
  // Puts one value over the six bytes at offset at, in a copy of the good file. The offset has to
  // be a multiple of 6, or two neighbouring values would be damaged: 600 is value 100,
  // weights[4][11].
  auto with = [&](size_t at, Real6 v) {
    std::string s = good;
    const Real6::Bytes b = v.ToBytes();
    for (int j = 0; j < 6; ++j) s[at + j] = static_cast<char>(b[j]);
    return s;
  };
  cases.push_back({"a prototype above 1", with(600, Real6(1.5))});
  // Near 1 the six-byte real has steps of about 1.8e-12, so this value does not round to -1 and
  // really lies outside the range.
  cases.push_back({"a prototype just below -1", with(0, Real6(-1.0000001))});
  cases.push_back({"an output of 0.5", with(9720 + 66, Real6(0.5))});
  cases.push_back({"an output of 2", with(19434, Real6(2))});
  for (const Case& c : cases) EXPECT_FALSE(ParseNetworkFile(c.bytes)) << c.what;
  EXPECT_TRUE(ParseNetworkFile(with(600, Real6(-1)))) << "the limits themselves are taken";
  EXPECT_TRUE(ParseNetworkFile(with(9720, Real6(0)))) << "unused output columns hold 0";
}

TEST(DigcpnNetworkFileTest, PatternFilesAsTheLayerTakesThem) {
  TempFolder dir;
  const ClassLayer L = Sample();
  ASSERT_EQ(SavePatternsOrPrototypes(L, "DIGITS.PAD"), FileResult::Ok);
  const std::string f = ReadText("DIGITS.PAD");
  ASSERT_EQ(f.size(), 540u);
  for (int d = 0; d <= 9; ++d) {
    for (int i = 1; i <= kCells; ++i) {
      // A dark cell is -1, stored as the signed byte 0xFF. The cast keeps the comparison
      // independent of whether char is signed.
      ASSERT_EQ(static_cast<uint8_t>(f[static_cast<size_t>(54 * d + i - 1)]), (i + d) % 4 == 0 ? 0x01 : 0xFF);
    }
  }
  // Any value but -1 is lit, and the layer sees it as +1; bytes after the
  // 540th are not read.
  std::string odd = f;
  // Cells 1 to 3 of digit 0 are dark in the sample, so they can only turn lit through these bytes.
  // 0x80 is -128 as a signed byte: negative, yet not -1.
  odd[0] = 0x05;
  odd[1] = 0x00;
  odd[2] = static_cast<char>(0x80);
  odd += "trailing bytes are not read";
  WriteText("ODD.PAD", odd);
  ClassLayer M;
  M.block.weights[1][1] = Real6(0.5);
  ASSERT_EQ(LoadPatternsOrPrototypes(M, "ODD.PAD"), FileResult::Ok);
  EXPECT_EQ(M.patterns[0].Cell(1), 1);
  EXPECT_EQ(M.patterns[0].Cell(2), 1);
  EXPECT_EQ(M.patterns[0].Cell(3), 1);
  EXPECT_EQ(M.patterns[0].Cell(5), -1);
  EXPECT_EQ(M.patterns[0].Cell(8), 1);
  EXPECT_EQ(M.patterns[9], L.patterns[9]);
  EXPECT_EQ(M.block.weights[1][1], Real6(0.5)) << "a pattern load leaves the network";
}

TEST(DigcpnNetworkFileTest, SaveAndLoadByExtension) {
  TempFolder dir;
  const ClassLayer L = Sample();
  ASSERT_EQ(SavePatternsOrPrototypes(L, "NET.RED"), FileResult::Ok);
  // Upper and lower case extensions must choose the same format, which the comparison of the two
  // files confirms.
  ASSERT_EQ(SavePatternsOrPrototypes(L, "net2.red"), FileResult::Ok);
  ASSERT_EQ(SavePatternsOrPrototypes(L, "digits.pad"), FileResult::Ok);
  ASSERT_EQ(SavePatternsOrPrototypes(L, "other.dat"), FileResult::Ok);
  EXPECT_EQ(fs::file_size("NET.RED"), 19440u);
  EXPECT_EQ(ReadText("NET.RED"), FormatNetworkFile(L.block));
  EXPECT_EQ(ReadText("net2.red"), ReadText("NET.RED"));
  EXPECT_EQ(ReadText("digits.pad"), L.patterns.ToBytes());
  EXPECT_EQ(ReadText("other.dat"), ReadText("digits.pad")) << "any other extension holds patterns";

  ClassLayer M;
  EXPECT_EQ(LoadPatternsOrPrototypes(M, "net2.red"), FileResult::Ok);
  EXPECT_EQ(M.block.weights, L.block.weights);
  EXPECT_EQ(M.block.patterns, L.block.patterns);
  EXPECT_EQ(M.patterns, PatternSet{}) << "a network load leaves the patterns";
  EXPECT_EQ(LoadPatternsOrPrototypes(M, "digits.pad"), FileResult::Ok);
  EXPECT_EQ(M.patterns, L.patterns);

  // Overwriting replaces the whole file.
  ClassLayer empty;
  // The new layer's block holds only zeros, and zero is six zero bytes, so none of the earlier
  // network may remain.
  ASSERT_EQ(SavePatternsOrPrototypes(empty, "NET.RED"), FileResult::Ok);
  EXPECT_EQ(ReadText("NET.RED"), std::string(19440, '\0'));
}

TEST(DigcpnNetworkFileTest, RefusedFilesLeaveTheLayerAsItWas) {
  TempFolder dir;
  const ClassLayer L = Sample();
  WriteText("DIGBP.RED", std::string(11787, '\x7f'));
  WriteText("SHORT.PAD", std::string(539, '\x01'));
  std::string wild = FormatNetworkFile(L.block);
  // The sample's first output is 1, with exponent byte 0x81; raising that by one doubles the
  // value. The size stays right, so only the check of values can refuse this file.
  wild[9720] = static_cast<char>(0x82);  // the first output value becomes 2
  WriteText("WILD.RED", wild);
  fs::create_directory("sub");
  WriteText("sub/in.RED", FormatNetworkFile(L.block));
  struct Case {
    const char* name;
    FileResult result;
  } cases[] = {
      {"DIGBP.RED", FileResult::BadNetwork},  {"WILD.RED", FileResult::BadNetwork},
      {"SHORT.PAD", FileResult::BadPatterns}, {"MISSING.RED", FileResult::NotFound},
      {"MISSING.PAD", FileResult::NotFound},  {"sub/in.RED", FileResult::NotPlainName},
      {"../x.PAD", FileResult::NotPlainName}, {"sub", FileResult::NotFound},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so a change made by one refused load cannot carry over
    // into the next.
    ClassLayer M = L;
    EXPECT_EQ(LoadPatternsOrPrototypes(M, c.name), c.result) << c.name;
    EXPECT_EQ(M.block.weights, L.block.weights) << c.name;
    EXPECT_EQ(M.block.patterns, L.block.patterns) << c.name;
    EXPECT_EQ(M.patterns, L.patterns) << c.name;
    EXPECT_NE(std::string(FileResultText(c.result)), "") << c.name;
    EXPECT_LE(std::string(FileResultText(c.result)).size(), 17u) << c.name << ": fits the error box";
  }
  // Writing: a name outside the folder is refused, and a failed write
  // leaves what stood there.
  EXPECT_EQ(SavePatternsOrPrototypes(L, "sub/out.RED"), FileResult::NotPlainName);
  EXPECT_FALSE(fs::exists("sub/out.RED"));
  // A folder with the target's name cannot be replaced by a file, which makes the save fail
  // although the name itself is plain.
  fs::create_directory("BUSY.RED");
  EXPECT_EQ(SavePatternsOrPrototypes(L, "BUSY.RED"), FileResult::WriteFailed);
  EXPECT_TRUE(fs::is_directory("BUSY.RED"));
  size_t others = 0;
  // Counts the names that begin with ".BUSY"; the folder BUSY.RED has no leading dot and is not
  // counted.
  for (const auto& e : fs::directory_iterator(".")) others += e.path().filename().string().rfind(".BUSY", 0) == 0;
  EXPECT_EQ(others, 0u) << "no temporary file left behind";
}

}  // namespace
}  // namespace digcpn
