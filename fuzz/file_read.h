// For the targets that go through a program's file read: a file on the disk
// that each input is written to (in a folder of the process's own, removed
// when the process ends), and the check of the read against the parse of
// the same bytes.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/check.h"

namespace rn::fuzz {

namespace detail {

inline std::string& ScratchFolder() {
  static std::string folder;
  return folder;
}

inline void RemoveScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchFolder(), ec);
}

}  // namespace detail

// Writes data to the file of that name in the scratch folder; its path.
inline std::filesystem::path ScratchFile(std::string_view name, std::string_view data) {
  std::string& folder = detail::ScratchFolder();
  if (folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rn-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Broken("a scratch folder can be made", __FILE__, __LINE__);
    folder = pattern;
    std::atexit(detail::RemoveScratchFolder);
  }
  const std::filesystem::path path = std::filesystem::path(folder) / std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  if (!out) Broken("the scratch file can be written", __FILE__, __LINE__);
  return path;
}

// The file read of an input against the parse of its bytes, which gave
// `parsed` and left `loaded` from `base`: read(state, path, limit) with the
// input's size as limit reads as the bytes do; with less, as they do or
// refused as `incomplete`, leaving the state as it was. The smaller limits
// are half the size, and the size less 3, which cuts the last digit of the
// number that ends a file of the writers (its line ends in CR LF).
template <class State, class Error, class Read>
void CheckFileRead(std::string_view name, std::string_view bytes, const State& base, Error parsed,
                   const State& loaded, Error incomplete, Read read) {
  const std::filesystem::path file = ScratchFile(name, bytes);
  const size_t size = bytes.size();
  for (const size_t limit : {size, size / 2, size >= 3 ? size - 3 : 0}) {
    State st = base;
    const Error e = read(st, file, limit);
    if (e == parsed && st == loaded) continue;
    FUZZ_REQUIRE(limit < size, "a file within the limit reads as its bytes");
    FUZZ_REQUIRE(e == incomplete && st == base,
                 "a file beyond the limit reads as its bytes or is refused, the state as it was");
  }
}

}  // namespace rn::fuzz
