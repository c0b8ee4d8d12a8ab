#pragma once

#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qv::test {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct PngHeader {
  bool signature = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The eight-byte PNG signature, then the IHDR chunk: length, "IHDR", width and height big-endian.
inline PngHeader readPngHeader(const std::string& bytes) {
  PngHeader header;
  if (bytes.size() < 24) return header;
  header.signature =
      bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0;
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
  };
  header.width = be32(16);
  header.height = be32(20);
  return header;
}

// width x height RGBA where each pixel encodes its own position: (x, y, x ^ y, 255).
inline std::vector<std::uint8_t> positionPixels(int width, int height, bool bottomUp) {
  std::vector<std::uint8_t> rgba;
  for (int row = 0; row < height; ++row) {
    const int y = bottomUp ? height - 1 - row : row;
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                               static_cast<std::uint8_t>(x ^ y), 255});
    }
  }
  return rgba;
}

// Decodes a PNG back to RGBA, top row first; empty when it is not one.
inline std::vector<std::uint8_t> decodePng(const std::string& bytes) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) return {};
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return rgba;
}

}  // namespace qv::test
