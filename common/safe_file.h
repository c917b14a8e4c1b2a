// Writing a file without ever leaving a damaged one: the data goes to a new
// file beside the old one, which is then renamed into place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rn {

// Writes data to path through a temporary file in the same folder (a hidden
// ".<name>.tmp<random>") and a rename. The data is flushed to the disk and
// the close checked before the rename, so a full disk or a failed write is
// seen. A file replaced keeps its permissions. On failure the old file (if
// any) is untouched, the temporary is removed, false is returned and *error
// (if given) says why.
bool WriteFileSafely(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);

// Reads a whole file; nullopt when it cannot be opened or read, or is not a
// plain file (a folder, for instance).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A name typed by the user that stays in the current folder: not empty, at
// most 255 bytes, not "." or ".." (nor any name of dots only), no folder
// separator ("/" or "\"), no drive (":"), no wildcard (* ?), no control
// characters.
bool IsPlainFileName(std::string_view name);

}  // namespace rn
