#pragma once
// GL textures made from pictures, kept for the renderer's whole life (so ids never go stale).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/internal/gl.h"
#include "engine/render/png_io.h"

namespace engine::render {

class TextureStore {
 public:
  TextureStore() = default;
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  /// Loads a PNG once per path; later calls give the same id. 0 and `error` on failure
  /// (a failed path is not retried: the same error comes back).
  TextureId load(const std::filesystem::path& path, std::string& error);
  TextureId add(const RgbaImage& image);
  /// The GL name, or 0 for an id this store did not give.
  GLuint name(TextureId id) const;
  /// Pixel size; 0 x 0 for an unknown id.
  void size(TextureId id, int& width, int& height) const;

 private:
  struct Entry {
    GLuint name;
    int width, height;
  };
  std::vector<Entry> entries_;
  std::map<std::string, TextureId> byPath_;
  std::map<std::string, std::string> failed_;
};

}  // namespace engine::render
