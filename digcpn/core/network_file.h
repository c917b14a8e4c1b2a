// digcpn's files: the network file "*.RED" (the PrototypeBlock, 19440 bytes
// of 6-byte reals) and the pattern files (the toolkit's ten digits, 540
// bytes), read and written by one pair of routines that choose the layout
// by the file name's extension (the toolkit's rule: the three characters
// after the first ".", upper-cased).
//
// Network file layout, no header and no count: the prototypes, for cell
// i = 1 to 54 and within it class k = 1 to 30 one Real6 each, the value of
// (i, k) at byte ((i - 1) * 30 + (k - 1)) * 6; then the output patterns in
// the same order from byte 9720. The file holds neither the class count nor
// the threshold.
//
// Usage:
//   auto r = digcpn::LoadPatternsOrPrototypes(layer, pc::HostFileName(name));
//   if (r != digcpn::FileResult::Ok) show digcpn::FileResultText(r);
//   digcpn::SavePatternsOrPrototypes(layer, "DIGITOS.RED");
// A load that fails leaves the layer exactly as it was; a save goes through
// rn::WriteFileSafely, so a failed write leaves any old file intact. Names
// must name a file of the current folder (rn::IsPlainFileName).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "digcpn/core/class_layer.h"

namespace digcpn {

inline constexpr size_t kNetworkFileSize = 2 * kCells * kMaxClasses * 6;  // 19440

// The network file's bytes.
std::string FormatNetworkFile(const PrototypeBlock& b);
// Reads a network file's bytes: nullopt unless there are exactly 19440 of
// them, every prototype value lies between -1 and +1 and every output value
// is -1, 0 or +1 (0 stands in the columns of classes never used).
std::optional<PrototypeBlock> ParseNetworkFile(std::string_view bytes);

// The patterns as the layer takes them from a file: a cell of -1 stays
// dark, any other value (the pattern readers count it lit) becomes +1, so
// that every prototype founded from them lies within -1 and +1.
PatternSet LayerPatterns(const PatternSet& read);

enum class FileResult {
  Ok,
  NotPlainName,  // the name leaves the current folder
  NotFound,      // the file cannot be opened or read
  BadNetwork,    // not a network file of this program (size or values)
  BadPatterns,   // a pattern file shorter than 540 bytes
  WriteFailed,   // could not be written (any old file is untouched)
};
// A short text (at most 17 characters) for the program's error box, e.g.
// "Rede invalida !".
const char* FileResultText(FileResult r);

// Extension "RED": reads the PrototypeBlock; any other: the ten patterns
// (the first 540 bytes). On any failure the layer is not touched.
FileResult LoadPatternsOrPrototypes(ClassLayer& L, std::string_view name);
// What the load does with the file's bytes once read; name gives the
// extension. Refusals as above, the layer untouched.
FileResult TakeFileBytes(ClassLayer& L, std::string_view name, std::string_view bytes);
// Extension "RED": writes the PrototypeBlock (19440 bytes); any other: the
// ten patterns (540 bytes).
FileResult SavePatternsOrPrototypes(const ClassLayer& L, std::string_view name);

}  // namespace digcpn
