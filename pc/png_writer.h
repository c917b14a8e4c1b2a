// Writing an RGB image as a PNG file (libpng). Used for the screenshots of
// the text and graphics screens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pc {

// Writes width x height pixels (0xRRGGBB, row by row) to path; the file is
// written beside the target and renamed into place. Throws
// std::runtime_error when it cannot be written.
void WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint32_t>& rgb);

}  // namespace pc
