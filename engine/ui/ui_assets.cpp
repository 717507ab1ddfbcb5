/*
 * Makes loaders that turn a name into a sprite or texture asset by way of a PNG file in a given
 * directory. Only the head of the file is read, enough to check that it is a PNG and to take its
 * size; the pixels are not decoded here.
 */
#include "engine/ui/ui_assets.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>

namespace engine {

// Writes width and height only on success; on failure it returns false with the reason, led by the
// file's path, in error.
bool readPngSize(const std::filesystem::path& file, int& width, int& height, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  // Signature, then the IHDR chunk: length, "IHDR", width and height as big-endian 32-bit numbers.
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // gcount catches files shorter than 24 bytes, whose missing bytes would otherwise be read as the
  // zeros that head starts with.
  if (in.gcount() < 24 || !std::equal(kSignature, kSignature + 8, head.begin()) ||
      !std::equal(head.begin() + 12, head.begin() + 16, "IHDR")) {
    error = file.string() + ": not a PNG file";
    return false;
  }
  // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not
  // fit a signed int. The bytes 0, 0, 5, 0 give 5 * 256 = 1280.
  auto be32 = [&](int at) {
    return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) | (std::uint32_t(head[at + 2]) << 8) |
           std::uint32_t(head[at + 3]);
  };
  std::uint32_t w = be32(16), h = be32(20);
  // The upper bound also guarantees that the casts to int below keep the value.
  if (w == 0 || h == 0 || w > 32768 || h > 32768) {
    error = file.string() + ": picture size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

namespace {
template <class P>
AssetStore::Loader pictureLoader(std::filesystem::path dir) {
  return [dir = std::move(dir)](const std::string& name, std::string* error) -> std::shared_ptr<Asset> {
    auto picture = std::make_shared<P>();
    picture->setName(name);
    picture->file = dir / (name + ".png");
    std::string why;
    if (!readPngSize(picture->file, picture->width, picture->height, why)) {
      if (error) *error = why;
      return nullptr;
    }
    return picture;
  };
}
}  // namespace

AssetStore::Loader spriteLoader(std::filesystem::path picturesDir) { return pictureLoader<Sprite>(std::move(picturesDir)); }
AssetStore::Loader textureLoader(std::filesystem::path picturesDir) { return pictureLoader<Texture>(std::move(picturesDir)); }

}  // namespace engine
