#pragma once
// Asset-store loaders for sprites and textures (engine/ui's picture assets): NAME is read from
// `picturesDir`/NAME.png. The whole file is read through once (engine/picture: a picture a phone's
// graphics take, whose every row and chunk reads); errors name the file.
#include <filesystem>

#include "engine/ui/ui_assets.h"

namespace engine::content {

AssetStore::Loader spriteLoader(std::filesystem::path picturesDir);
AssetStore::Loader textureLoader(std::filesystem::path picturesDir);

}  // namespace engine::content
