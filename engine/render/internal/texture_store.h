#pragma once
// GL textures made from pictures, kept for the renderer's whole life (so ids never go stale). All of
// them together hold no more than picture::kMaxBytes: a picture past that is refused, not drawn.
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
  TextureId load(const std::filesystem::path& path, std::string* error);
  /// `repeating`: wraps and is mipmapped, for surfaces in the world. 0, with `error` when given, for a
  /// picture that would take the textures past their budget.
  TextureId add(const RgbaImage& image, bool repeating = false, std::string* error = nullptr);
  /// The bytes of every texture made so far.
  std::uint64_t bytes() const { return bytes_; }
  /// The GL name, or 0 for an id this store did not give.
  GLuint name(TextureId id) const;
  /// Pixel size; 0 x 0 for an unknown id.
  void size(TextureId id, int& width, int& height) const;
  /// Whether every pixel of the picture is fully opaque (false for an unknown id).
  bool opaque(TextureId id) const;

 private:
  struct Entry {
    GLuint name;
    int width, height;
    bool opaque;
  };
  std::vector<Entry> entries_;
  std::map<std::string, TextureId> byPath_;
  std::map<std::string, std::string> failed_;
  std::uint64_t bytes_ = 0;
};

}  // namespace engine::render
