#pragma once
// Textures for the interface's pictures, loaded from their files the first time they are drawn.
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/renderer.h"

namespace engine::present {

class PictureCache {
 public:
  explicit PictureCache(engine::render::Renderer& renderer) : renderer_(renderer) {}
  /// The picture's texture; 0 (a plain rectangle) for an empty path or a file that cannot be read,
  /// which is warned about once.
  engine::render::TextureId texture(const std::filesystem::path& file);
  std::vector<std::string> takeWarnings() { return std::exchange(warnings_, {}); }

 private:
  engine::render::Renderer& renderer_;
  std::set<std::string> warned_;
  std::vector<std::string> warnings_;
};

}  // namespace engine::present
