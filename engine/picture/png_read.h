#pragma once
// Reading PNG pictures, the one way the engine decodes them (interface pictures, street textures, the
// pictures inside models, and the checker's look at every shipped picture). A picture larger than a
// phone's graphics take is refused from its header, before a pixel is decoded; a damaged or truncated
// one is refused with the reason. Any colour type and depth comes back as 8-bit RGBA, top row first.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine::picture {

/// Most pixels on a side of one picture: the largest texture a phone's GPU is sure to take.
constexpr int kMaxSide = 4096;

/// Most bytes all pictures together may decode to (4 bytes a pixel): four pictures of the largest size,
/// thirty times what the game's own content needs. The player loads no more; `check` reports content
/// that holds more.
constexpr std::uint64_t kMaxBytes = std::uint64_t(256) << 20;

/// The bytes a picture of `width` x `height` decodes to.
constexpr std::uint64_t decodedBytes(std::uint64_t width, std::uint64_t height) {
  return width * height * 4;
}

struct Rgba {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, first row at the top
};

struct Size {
  int width = 0, height = 0;
};

/// Decodes PNG bytes; or why they are not a usable picture (no file name): not a PNG, damaged, ending
/// early, larger than kMaxSide a side, or decoding to more than `maxBytes`.
Result<Rgba> decodePng(std::span<const std::uint8_t> bytes, std::uint64_t maxBytes = kMaxBytes);

/// Reads a PNG file, as decodePng; the reason is "FILE: why".
Result<Rgba> readPngFile(const std::filesystem::path& file, std::uint64_t maxBytes = kMaxBytes);

/// The size of a PNG picture from its header alone (signature and header chunk; nothing decoded): what a
/// load needs before the picture is drawn; or why not (the file's form: "FILE: why").
Result<Size> readPngHeader(const std::filesystem::path& file);
Result<Size> readPngHeader(std::span<const std::uint8_t> bytes);

/// The size of a PNG file, after reading every row and the chunks after them to be sure it is whole,
/// one row at a time (the pixels are not kept); or "FILE: why".
Result<Size> checkPngFile(const std::filesystem::path& file);

}  // namespace engine::picture
