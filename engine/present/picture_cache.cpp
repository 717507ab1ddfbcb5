/*
 * Asks the renderer for the texture at every call, and queues a warning only when its error text
 * is new.
 */
#include "engine/present/picture_cache.h"

namespace engine::present {

engine::render::TextureId PictureCache::texture(const std::filesystem::path& file) {
  if (file.empty()) return 0;
  std::string error;
  engine::render::TextureId id = renderer_.loadTexture(file, &error);
  if (!id && warned_.insert(error).second) warnings_.push_back(error);
  return id;
}

}  // namespace engine::present
