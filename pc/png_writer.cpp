// PNG output through libpng's simplified write interface.
#include "pc/png_writer.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pc {

// Packs the 0xRRGGBB pixels into 8-bit RGB triples, has libpng write them to a temporary file and
// renames that onto path, so a failed write leaves an existing picture there untouched.
void WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint32_t>& rgb) {
  // The loop below and libpng, which reads height rows of width * 3 bytes, both rely on this
  // match.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height) {
    throw std::runtime_error("WritePng: bad image size");
  }
  std::vector<uint8_t> bytes(rgb.size() * 3);
  for (size_t i = 0; i < rgb.size(); ++i) {
    bytes[3 * i] = static_cast<uint8_t>(rgb[i] >> 16);
    bytes[3 * i + 1] = static_cast<uint8_t>(rgb[i] >> 8);
    bytes[3 * i + 2] = static_cast<uint8_t>(rgb[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;

  // Appending keeps the folder (shot.png gives shot.png.tmp), so the rename need not cross file
  // systems.
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  const int ok = png_image_write_to_file(&image, tmp.c_str(), 0, bytes.data(), width * 3, nullptr);
  if (!ok) {
    std::string why = image.message;
    png_image_free(&image);
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    throw std::runtime_error("cannot write " + path.string() + ": " + why);
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
  }
}

}  // namespace pc
