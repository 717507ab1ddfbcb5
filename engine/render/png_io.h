#pragma once
// Reading and writing PNG pictures (8-bit RGBA in memory, rows top to bottom).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/picture/png_read.h"

namespace engine::render {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, first row at the top

  const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// Any PNG colour type and depth comes back as 8-bit RGBA (read by engine/picture: at most
/// picture::kMaxSide a side, and no more than `maxBytes` of pixels); or a message naming the file and
/// what is wrong with it.
Result<RgbaImage> loadPng(const std::filesystem::path& path, std::uint64_t maxBytes = picture::kMaxBytes);
/// False, with the reason in `error` (when given), when the picture cannot be written.
bool savePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error);

}  // namespace engine::render
