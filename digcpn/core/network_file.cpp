/*
 * Turns a layer's two class tables or its digit patterns into file bytes and back, and moves those
 * bytes between disk and layer. A load checks the name, reads a bounded number of bytes and parses
 * them into a local value, which replaces part of the layer only once it has passed. A save makes
 * the same extension test and builds the whole content before writing. The table writer and reader
 * share one offset rule, so a layout change must reach both.
 */
#include "digcpn/core/network_file.h"

#include <cstring>

#include "common/safe_file.h"
#include "digitkit/core/by_extension.h"

namespace digcpn {

namespace {

constexpr size_t kTableBytes = kNetworkFileSize / 2;  // 9720

// Both indices count from 1. Cell 2, class 3 gives (1 * 30 + 2) * 6 = 192; the last value, cell
// 54, class 30, starts at 9714 and its six bytes end at 9720, where the second table begins.
size_t Offset(int cell, int k) {
  return (static_cast<size_t>(cell - 1) * kMaxClasses + (k - 1)) * 6;
}

// Copies in place and never grows the string, so out must already have its full size.
void PutTable(std::string& out, size_t base, const ClassTable& t) {
  for (int i = 1; i <= kCells; ++i) {
    for (int k = 1; k <= kMaxClasses; ++k) {
      const Real6::Bytes b = t[i][k].ToBytes();
      std::memcpy(out.data() + base + Offset(i, k), b.data(), b.size());
    }
  }
}

void GetTable(std::string_view in, size_t base, ClassTable& t) {
  for (int i = 1; i <= kCells; ++i) {
    for (int k = 1; k <= kMaxClasses; ++k) {
      Real6::Bytes b{};
      std::memcpy(b.data(), in.data() + base + Offset(i, k), b.size());
      t[i][k] = Real6::FromBytes(b);
    }
  }
}

bool IsNetworkName(std::string_view name) { return digitkit::FileExtension(name) == "RED"; }

}  // namespace

std::string FormatNetworkFile(const PrototypeBlock& b) {
  std::string out(kNetworkFileSize, '\0');
  PutTable(out, 0, b.weights);
  PutTable(out, kTableBytes, b.patterns);
  return out;
}

std::optional<PrototypeBlock> ParseNetworkFile(std::string_view bytes) {
  // Must come before the table reads, which copy from fixed offsets without a bounds test.
  if (bytes.size() != kNetworkFileSize) return std::nullopt;
  PrototypeBlock b;
  GetTable(bytes, 0, b.weights);
  GetTable(bytes, kTableBytes, b.patterns);
  for (int i = 1; i <= kCells; ++i) {
    for (int k = 1; k <= kMaxClasses; ++k) {
      const Real6 w = b.weights[i][k];
      if (w < Real6(-1) || w > Real6(1)) return std::nullopt;
      const Real6 p = b.patterns[i][k];
      // Exact comparison works here because -1, 0 and +1 have exact binary forms.
      if (p != Real6(-1) && p != Real6(0) && p != Real6(1)) return std::nullopt;
    }
  }
  return b;
}

PatternSet LayerPatterns(const PatternSet& read) { return read.LitOrDark(); }

const char* FileResultText(FileResult r) {
  switch (r) {
    case FileResult::Ok: return "";
    case FileResult::NotPlainName: return "Nome invalido !";
    case FileResult::NotFound: return "Nao encontrado !";
    case FileResult::BadNetwork: return "Rede invalida !";
    case FileResult::BadPatterns: return "Padrao invalido !";
    case FileResult::WriteFailed: return "Falha ao gravar !";
  }
  // Reached only by a value outside the enumerators, since every case returns.
  return "";
}

FileResult TakeFileBytes(ClassLayer& L, std::string_view name, std::string_view bytes) {
  if (IsNetworkName(name)) {
    const std::optional<PrototypeBlock> b = ParseNetworkFile(bytes);
    if (!b) return FileResult::BadNetwork;
    // Replaces the tables alone and leaves L.patterns as it was; the other branch does the
    // reverse. A caller that needs both must load two files.
    L.block = *b;
  } else {
    const std::optional<PatternSet> set = PatternSet::FromBytes(bytes);
    if (!set) return FileResult::BadPatterns;
    L.patterns = LayerPatterns(*set);
  }
  return FileResult::Ok;
}

FileResult LoadPatternsOrPrototypes(ClassLayer& L, std::string_view name) {
  if (!rn::IsPlainFileName(name)) return FileResult::NotPlainName;
  // A network file must be of its size exactly (one byte more tells a
  // longer one); a pattern file is read in its first 540 bytes.
  const size_t limit = IsNetworkName(name) ? kNetworkFileSize + 1 : digitkit::kPatternFileSize;
  const std::optional<std::string> bytes = rn::ReadWholeFile(std::string(name), limit);
  if (!bytes) return FileResult::NotFound;
  return TakeFileBytes(L, name, *bytes);
}

FileResult SavePatternsOrPrototypes(const ClassLayer& L, std::string_view name) {
  if (!rn::IsPlainFileName(name)) return FileResult::NotPlainName;
  const std::string data = IsNetworkName(name) ? FormatNetworkFile(L.block) : L.patterns.ToBytes();
  return rn::WriteFileSafely(std::string(name), data) ? FileResult::Ok : FileResult::WriteFailed;
}

}  // namespace digcpn
