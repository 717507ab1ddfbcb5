#pragma once
// Asset-store loaders for sprites and textures (engine/ui's picture assets): NAME is read from
// `picturesDir`/NAME.png: its header (engine/picture: a picture a phone's graphics take), or, while
// `whole` says so (the checker), the whole file, every row and chunk of it. Whoever draws the picture
// decodes it, once. Errors name the file.
#include <filesystem>
#include <functional>

#include "engine/ui/ui_assets.h"

namespace engine::content {

/// Whether a loader reads its files whole now (null: headers only).
using ReadWhole = std::function<bool()>;

AssetStore::Loader spriteLoader(std::filesystem::path picturesDir, ReadWhole whole = {});
AssetStore::Loader textureLoader(std::filesystem::path picturesDir, ReadWhole whole = {});

}  // namespace engine::content
