#pragma once
// Asset-store loaders for sprites and textures (engine/ui's picture assets): NAME is read from
// `picturesDir`/NAME.png. The whole file is decoded once (a PNG of a sane size whose every row and chunk
// reads); errors name the file.
#include <filesystem>

#include "engine/core/result.h"
#include "engine/ui/ui_assets.h"

namespace engine::content {

/// Most pixels on a side of a picture.
constexpr int kMaxPictureSide = 16384;

AssetStore::Loader spriteLoader(std::filesystem::path picturesDir);
AssetStore::Loader textureLoader(std::filesystem::path picturesDir);

struct PictureSize {
  int width = 0, height = 0;
};

/// Reads the size of a PNG file, decoding it whole to be sure it is not damaged; or why it is not a
/// usable picture.
Result<PictureSize> readPngSize(const std::filesystem::path& file);

}  // namespace engine::content
