#pragma once
// The UI on top of the world: pictures, plain rectangles and text, in list order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/internal/gl_program.h"
#include "engine/render/internal/texture_store.h"

namespace engine::render {

class UiPass {
 public:
  UiPass(GlyphAtlas& atlas, const TextureStore& textures) : atlas_(atlas), textures_(textures) {}
  bool init(std::string* error);
  ~UiPass();
  /// `width` x `height` is the picture in pixels; the GL viewport must already cover it.
  /// The items from `first` on (those before it are hidden under it).
  void draw(const std::vector<UiItem>& items, size_t first, float width, float height);
  int drawCalls() const { return drawCalls_; }

 private:
  struct Batch {
    GLuint texture;
    bool alphaOnly;
    GLsizei first, count;
  };
  void build(const std::vector<UiItem>& items, size_t first);
  void quad(Rect r, Rect uv, const Color& c, GLuint texture, bool alphaOnly);
  void text(const UiItem& item);
  void uploadAtlas();

  GlyphAtlas& atlas_;
  const TextureStore& textures_;
  GLuint program_ = 0, white_ = 0, atlasTexture_ = 0;
  GLint screen_ = -1, alphaOnly_ = -1, sampler_ = -1;
  std::uint64_t atlasVersion_ = 0;
  GlBuffers gl_;
  std::vector<float> vertices_;
  std::vector<Batch> batches_;
  int drawCalls_ = 0;
};

}  // namespace engine::render
