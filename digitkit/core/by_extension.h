// Loading and saving by the extension of the file name: digbp's whole file
// layer (pattern files, network file, performance table, statistics), and
// the extension rule that digcpn's own routines share.
//
// Usage (digbp):
//   digitkit::ByExtensionTargets t;
//   t.patterns = &program.patterns;
//   t.network_record = [&] { return program.net.ToBytes(); };          // 11787 bytes
//   t.take_network_record = [&](std::span<const uint8_t> b) { return program.net.FromBytes(b); };
//   t.table_text = [&] { return TableText(program); };                 // the whole .TAB
//   t.statistics_text = [&] { return StatisticsBlock(program); };      // one .EST block
//   auto r = digitkit::LoadByExtension(pc::HostFileName(name), t);
//   if (r != digitkit::FileResult::kOk) ShowError(name, r);
//   digitkit::SaveByExtension(pc::HostFileName(name), t);
//
// The extension is the three characters after the first '.' of the file
// name (not of the folders in front of it), upper-cased; a name without
// '.' gives its first three characters. "RED" is the program's network
// record; for loading every other extension means ten patterns; for saving
// "PAD" means patterns, "TAB" the table (replacing the file), "EST" the
// statistics (appended after the old content), anything else writes nothing.
//
// A loader refuses a file that is missing, shorter than what is read, or
// (for "RED") not exactly of the network record's size, and then leaves
// everything in memory as it was; it reads no more than that (a longer
// pattern file is read in its first 540 bytes). A pattern file's cells are
// read as digcpn reads them: FFh (-1) is dark and every other byte lit
// (+1), so that a cell is always one of the two values that noise flips
// into each other. Every write goes through rn::WriteFileSafely, so a
// failed write leaves the old file untouched, and a write-protected file
// stays as it is. Every routine takes only a name of the current folder
// (rn::IsPlainFileName; a symbolic link leading out of it is neither read
// nor written) and gives kBadName for any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "digitkit/core/patterns.h"

namespace digitkit {

// The size of digbp's network record (its "*.RED" file).
inline constexpr size_t kNetworkRecordSize = 11787;

// The longest statistics file that a save appends to: 16 MiB, some 75 000
// blocks of 224 bytes. The append copies the old content into the new file,
// so it is read whole; a longer one is left as it is (kWriteFailed).
inline constexpr size_t kStatisticsFileLimit = size_t{16} << 20;

// Three characters after the first '.', upper-cased ("red" -> "RED"); with
// no '.', the first three characters; fewer when the name has fewer.
std::string FileExtension(std::string_view name);

// The name up to and including its first '.', then ext ("A.PAD", "TAB" ->
// "A.TAB"); a name without '.' gets "." + ext appended.
std::string NameWithExtension(std::string_view name, std::string_view ext);

enum class FileResult {
  kOk,           // read or written
  kNotFound,     // the file could not be opened or read
  kBadSize,      // too short for what is read, or a network file not of 11787 bytes
  kBadContent,   // take_network_record refused the record
  kWriteFailed,  // the write failed; an old file is left as it was
  kNoLayout,     // save: the extension is none of RED, PAD, TAB, EST; nothing written
  kBadName,      // not a name of the current folder; nothing read or written
};

// What the two routines read into and write from. Members that a call does
// not need may stay empty; a needed one that is empty gives kNoLayout.
struct ByExtensionTargets {
  PatternSet* patterns = nullptr;
  // The network record to write (kNetworkRecordSize bytes).
  std::function<std::vector<uint8_t>()> network_record;
  // Takes a record of kNetworkRecordSize bytes read from a file; returns
  // false (and changes nothing) when it refuses the content.
  std::function<bool(std::span<const uint8_t>)> take_network_record;
  // The whole text of a "*.TAB" file (bytes as written, CR LF line ends).
  std::function<std::string()> table_text;
  // One block of a "*.EST" file, appended to what the file holds.
  std::function<std::string()> statistics_text;
};

FileResult LoadByExtension(const std::filesystem::path& path, const ByExtensionTargets& targets);
// What LoadByExtension does with a file's bytes once read: name (the file
// name) gives the extension, bytes the content. Refusals as above.
FileResult LoadFromBytes(std::string_view name, std::string_view bytes,
                         const ByExtensionTargets& targets);
FileResult SaveByExtension(const std::filesystem::path& path, const ByExtensionTargets& targets);

// The pattern file alone (any name): read or write the 540 bytes (read
// with every cell made -1 or +1, as above).
FileResult LoadPatternFile(const std::filesystem::path& path, PatternSet& patterns);
FileResult SavePatternFile(const std::filesystem::path& path, const PatternSet& patterns);

}  // namespace digitkit
