#pragma once
// Pictures for the interface: sprites (Image) and textures (RawImage), content assets read from
// content/pictures/NAME.png by the content layer's loaders and named by file name. The asset carries
// the file and its size, read from the file's header; whoever draws decodes the pixels from the file,
// once. Kept for the life of the app.
#include <filesystem>

#include "engine/core/asset.h"

namespace engine {

class Picture : public Asset {
 public:
  std::filesystem::path file;  ///< the PNG it was read from; empty for a picture made in code
  int width = 0;               ///< pixels, >= 0
  int height = 0;
};

class Sprite : public Picture {
 public:
  static constexpr const char* kAssetKind = "sprite";
};

class Texture : public Picture {
 public:
  static constexpr const char* kAssetKind = "texture";
};

}  // namespace engine
