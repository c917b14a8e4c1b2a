#include "digitkit/core/by_extension.h"

#include <cctype>

#include "common/safe_file.h"

namespace digitkit {

std::string FileExtension(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view ext = dot == std::string_view::npos ? name : name.substr(dot + 1);
  std::string out(ext.substr(0, 3));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string NameWithExtension(std::string_view name, std::string_view ext) {
  size_t dot = name.find('.');
  std::string out = dot == std::string_view::npos ? std::string(name) + "."
                                                  : std::string(name.substr(0, dot + 1));
  out += ext;
  return out;
}

namespace {

std::string ExtensionOf(const std::filesystem::path& path) {
  return FileExtension(path.filename().string());
}

bool Write(const std::filesystem::path& path, std::string_view data) {
  return rn::WriteFileSafely(path, data);
}

// A name of the current folder, as the programs' files must have.
bool PlainName(const std::filesystem::path& path) { return rn::IsPlainFileName(path.string()); }

FileResult TakePatternBytes(std::string_view bytes, PatternSet& patterns) {
  std::optional<PatternSet> set = PatternSet::FromBytes(bytes);
  if (!set) return FileResult::kBadSize;
  patterns = set->LitOrDark();
  return FileResult::kOk;
}

FileResult TakeNetworkBytes(std::string_view bytes, const ByExtensionTargets& targets) {
  // digcpn's network files share the extension with another size; a file
  // of any size but the record's is not one of ours.
  if (bytes.size() != kNetworkRecordSize) return FileResult::kBadSize;
  std::span<const uint8_t> record(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return targets.take_network_record(record) ? FileResult::kOk : FileResult::kBadContent;
}

}  // namespace

FileResult LoadFromBytes(std::string_view name, std::string_view bytes,
                         const ByExtensionTargets& targets) {
  if (FileExtension(name) == "RED") {
    if (!targets.take_network_record) return FileResult::kNoLayout;
    return TakeNetworkBytes(bytes, targets);
  }
  if (!targets.patterns) return FileResult::kNoLayout;
  return TakePatternBytes(bytes, *targets.patterns);
}

FileResult LoadPatternFile(const std::filesystem::path& path, PatternSet& patterns) {
  if (!PlainName(path)) return FileResult::kBadName;
  // A longer file is read in its first 540 bytes.
  std::optional<std::string> bytes = rn::ReadWholeFile(path, kPatternFileSize);
  if (!bytes) return FileResult::kNotFound;
  return TakePatternBytes(*bytes, patterns);
}

FileResult SavePatternFile(const std::filesystem::path& path, const PatternSet& patterns) {
  if (!PlainName(path)) return FileResult::kBadName;
  return Write(path, patterns.ToBytes()) ? FileResult::kOk : FileResult::kWriteFailed;
}

FileResult LoadByExtension(const std::filesystem::path& path, const ByExtensionTargets& targets) {
  if (!PlainName(path)) return FileResult::kBadName;
  if (ExtensionOf(path) == "RED") {
    if (!targets.take_network_record) return FileResult::kNoLayout;
    // One byte more than the record tells a longer file.
    std::optional<std::string> bytes = rn::ReadWholeFile(path, kNetworkRecordSize + 1);
    if (!bytes) return FileResult::kNotFound;
    return TakeNetworkBytes(*bytes, targets);
  }
  if (!targets.patterns) return FileResult::kNoLayout;
  return LoadPatternFile(path, *targets.patterns);
}

FileResult SaveByExtension(const std::filesystem::path& path, const ByExtensionTargets& targets) {
  if (!PlainName(path)) return FileResult::kBadName;
  const std::string ext = ExtensionOf(path);
  if (ext == "RED") {
    if (!targets.network_record) return FileResult::kNoLayout;
    std::vector<uint8_t> record = targets.network_record();
    std::string_view data(reinterpret_cast<const char*>(record.data()), record.size());
    return Write(path, data) ? FileResult::kOk : FileResult::kWriteFailed;
  }
  if (ext == "PAD") {
    if (!targets.patterns) return FileResult::kNoLayout;
    return SavePatternFile(path, *targets.patterns);
  }
  if (ext == "TAB") {
    if (!targets.table_text) return FileResult::kNoLayout;
    return Write(path, targets.table_text()) ? FileResult::kOk : FileResult::kWriteFailed;
  }
  if (ext == "EST") {
    if (!targets.statistics_text) return FileResult::kNoLayout;
    // Appending: the old content and the new block go to the disk
    // together, so a failed write keeps the old file. A file that is there
    // but cannot be read (a pipe, a link out of the folder) or is too long
    // to copy is not written: its content is not lost.
    std::string data;
    rn::ReadFailure why;
    std::optional<std::string> old =
        rn::ReadWholeFile(path, kStatisticsFileLimit + 1, rn::Links::kStayInFolder, &why);
    if (old) {
      if (old->size() > kStatisticsFileLimit) return FileResult::kWriteFailed;
      data = std::move(*old);
    } else if (why.kind != rn::ReadFailure::Kind::kMissing) {
      return FileResult::kWriteFailed;
    }
    data += targets.statistics_text();
    return Write(path, data) ? FileResult::kOk : FileResult::kWriteFailed;
  }
  return FileResult::kNoLayout;
}

}  // namespace digitkit
