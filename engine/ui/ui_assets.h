#pragma once
// Pictures for the interface: sprites (Image) and textures (RawImage), both read from
// content/pictures/NAME.png and named by file name. The engine keeps the file and its size; hosts
// that draw load the pixels themselves.
#include <filesystem>
#include <string>

#include "engine/core/asset.h"

namespace engine {

class Picture : public Asset {
 public:
  std::filesystem::path file;  ///< empty for a picture made in code
  int width = 0, height = 0;   ///< pixels, from the file's header
};

class Sprite : public Picture {
 public:
  static constexpr const char* kAssetKind = "sprite";
};

class Texture : public Picture {
 public:
  static constexpr const char* kAssetKind = "texture";
};

/// Reads a PNG file's size from its header; false with `error` ("FILE: reason") when it is no PNG.
bool readPngSize(const std::filesystem::path& file, int& width, int& height, std::string& error);

/// Asset-store loaders: NAME from `picturesDir`/NAME.png.
AssetStore::Loader spriteLoader(std::filesystem::path picturesDir);
AssetStore::Loader textureLoader(std::filesystem::path picturesDir);

}  // namespace engine
