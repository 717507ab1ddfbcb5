/*
 * Draws the interface as textured, tinted triangles over the finished picture. Each frame the
 * items from a given index on become quads in one vertex array, text by way of glyphs in a shared
 * atlas, and neighbouring quads with the same texture and mode share a batch. The atlas texture is
 * refreshed after that, since building may add glyphs, and then the batches are drawn in item
 * order so later items cover earlier ones. Initialization must succeed before the first draw.
 */
#include "engine/render/internal/ui_pass.h"

#include <cmath>

#include "engine/render/shaders.h"
#include "engine/render/text_layout.h"

namespace engine::render {

bool UiPass::init(std::string* error) {
  program_ = buildProgram("ui", shaders::kUiVertex, shaders::kUiFragment, error);
  if (!program_) return false;
  screen_ = glGetUniformLocation(program_, "uScreen");
  alphaOnly_ = glGetUniformLocation(program_, "uAlphaOnly");
  sampler_ = glGetUniformLocation(program_, "uTexture");
  // A vertex is 8 floats: position at 0, texture coordinate at 2, colour at 4. quad() must write
  // them in this order.
  glBindVertexArray(gl_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_.vbo);
  floatAttribute(0, 2, 8, 0);
  floatAttribute(1, 2, 8, 2);
  floatAttribute(2, 4, 8, 4);
  glBindVertexArray(0);

  // A single white texel lets plain coloured boxes use the same shader as pictures: the colour
  // times white is the colour itself.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Storage only, with no pixels yet; uploadAtlas() fills it in place later, so the size has to
  // match the atlas's.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

UiPass::~UiPass() {
  if (program_) glDeleteProgram(program_);
  if (white_) glDeleteTextures(1, &white_);
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

void UiPass::quad(Rect r, Rect uv, const Color& c, GLuint texture, bool alphaOnly) {
  // Only the last batch can be extended, as reaching back to an earlier one would change the
  // drawing order. A batch starts at a vertex index, not a float index: after two quads the array
  // holds 96 floats, so the next batch starts at 96 / 8 = 12.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().alphaOnly != alphaOnly)
    batches_.push_back({texture, alphaOnly, static_cast<GLsizei>(vertices_.size() / 8), 0});
  float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.w, v1 = uv.y + uv.h;
  const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                               {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
  for (const auto& k : corners)
    vertices_.insert(vertices_.end(), {k[0], k[1], k[2], k[3], c.r, c.g, c.b, c.a});
  batches_.back().count += 6;
}

void UiPass::text(const UiItem& item) {
  // Glyphs are kept per whole pixel size, so 17.6 is laid out and drawn at 18.
  int size = static_cast<int>(std::lround(item.fontSize));
  const FontFace* face = atlas_.face(size);
  if (!face) return;
  for (const PlacedChar& pc : layoutText(*face, decodeUtf8(item.text), item.rect, item.hAlign, item.vAlign)) {
    AtlasGlyph g = atlas_.glyph(size, pc.c);
    if (g.width <= 0) continue;
    // Whole pixels keep the glyphs sharp.
    Rect r{std::round(pc.penX) + g.left, std::round(pc.lineTop) + g.top, g.width, g.height};
    quad(r, g.uv, item.color, atlasTexture_, true);
  }
}

void UiPass::build(const std::vector<UiItem>& items, size_t first) {
  vertices_.clear();
  batches_.clear();
  for (size_t i = first; i < items.size(); ++i) {
    const UiItem& item = items[i];
    // Fully transparent items are dropped before any glyph is looked up for them.
    if (item.color.a <= 0) continue;
    if (!item.text.empty()) {
      text(item);
    } else if (item.rect.w > 0 && item.rect.h > 0) {
      // An id the store does not know gives name 0, and the item is then drawn as a plain box in
      // its colour.
      GLuint texture = item.texture ? textures_.name(item.texture) : white_;
      quad(item.rect, item.uv, item.color, texture ? texture : white_, false);
    }
  }
}

void UiPass::uploadAtlas() {
  // The whole atlas is sent again, but only when its version has moved since the last upload; most
  // frames reuse known glyphs and skip this.
  if (atlasVersion_ == atlas_.version()) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED, GL_UNSIGNED_BYTE,
                  atlas_.pixels().data());
  atlasVersion_ = atlas_.version();
}

void UiPass::draw(const std::vector<UiItem>& items, size_t first, float width, float height) {
  drawCalls_ = 0;
  if (first >= items.size()) return;
  // Read before building, because looking up glyphs in build() is what can empty the atlas.
  std::uint64_t generation = atlas_.generation();
  build(items, first);
  // A full atlas was emptied half way through: the glyphs placed before that point are stale.
  if (atlas_.generation() != generation) build(items, first);
  if (vertices_.empty()) return;
  uploadAtlas();

  glUseProgram(program_);
  glUniform2f(screen_, width, height);
  glUniform1i(sampler_, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // y down flips the winding
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // One upload for the whole interface; a draw per batch, as the picture changes.
  streamFloats(gl_, vertices_, false);
  // The sampler stays on unit 0; each batch changes just the bound texture and whether it is read
  // as coverage only.
  for (const Batch& b : batches_) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glUniform1i(alphaOnly_, b.alphaOnly ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace engine::render
