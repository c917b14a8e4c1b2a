// Writing a file without ever leaving a damaged one: the data goes to a new
// file beside the old one, which is then renamed into place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rn {

// Writes data to path through a temporary file in the same folder and a
// rename. On failure the old file (if any) is untouched, the temporary is
// removed, false is returned and *error (if given) says why.
bool WriteFileSafely(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A name typed by the user that stays in the current folder: not empty, no
// folder separator, no "..", no wildcard (* ?), no control characters.
bool IsPlainFileName(std::string_view name);

}  // namespace rn
