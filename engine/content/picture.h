#pragma once
// Pictures as content assets (content/pictures/NAME.png): sprites for Image widgets and textures for
// RawImage widgets. The asset carries the file and its size; whoever draws reads the pixels from the
// file. Kept for the life of the app, like every asset.
#include <filesystem>

#include "engine/core/asset.h"

namespace engine {

class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";
  std::filesystem::path file;  ///< the PNG it was read from; empty for a sprite made in code
  int width = 0;               ///< pixels, >= 0
  int height = 0;
};

class Texture : public Asset {
 public:
  static constexpr const char* kAssetKind = "texture";
  std::filesystem::path file;
  int width = 0;
  int height = 0;
};

}  // namespace engine
