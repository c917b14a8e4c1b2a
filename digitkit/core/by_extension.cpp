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
  std::optional<std::string> bytes = rn::ReadWholeFile(path);
  if (!bytes) return FileResult::kNotFound;
  return TakePatternBytes(*bytes, patterns);
}

FileResult SavePatternFile(const std::filesystem::path& path, const PatternSet& patterns) {
  return Write(path, patterns.ToBytes()) ? FileResult::kOk : FileResult::kWriteFailed;
}

FileResult LoadByExtension(const std::filesystem::path& path, const ByExtensionTargets& targets) {
  if (ExtensionOf(path) == "RED") {
    if (!targets.take_network_record) return FileResult::kNoLayout;
    std::optional<std::string> bytes = rn::ReadWholeFile(path);
    if (!bytes) return FileResult::kNotFound;
    return TakeNetworkBytes(*bytes, targets);
  }
  if (!targets.patterns) return FileResult::kNoLayout;
  return LoadPatternFile(path, *targets.patterns);
}

FileResult SaveByExtension(const std::filesystem::path& path, const ByExtensionTargets& targets) {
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
    // Appending: the old content (when the file can be read) and the new
    // block go to the disk together, so a failed write keeps the old file.
    std::string data;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      std::optional<std::string> old = rn::ReadWholeFile(path);
      if (!old) return FileResult::kWriteFailed;  // there but unreadable: do not lose it
      data = std::move(*old);
    }
    data += targets.statistics_text();
    return Write(path, data) ? FileResult::kOk : FileResult::kWriteFailed;
  }
  return FileResult::kNoLayout;
}

}  // namespace digitkit
