/*
 * Rasterises glyphs the first time they are asked for and packs them into one square alpha
 * picture, remembering where each landed. A request goes from the glyph cache to the face of that
 * size, then through shelf packing to the copy of its pixels. When packing finds no room the whole
 * picture is emptied, so rectangles handed out earlier no longer match the pixels.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <utility>

namespace engine::render {

GlyphAtlas::GlyphAtlas(std::filesystem::path fontFile)
    : fontFile_(std::move(fontFile)), pixels_(static_cast<size_t>(kSize) * kSize, 0) {
  if (fontFile_.empty()) error_ = "no font file found: text is not drawn";
}

const FontFace* GlyphAtlas::face(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto it = faces_.find(pixelSize);
  if (it != faces_.end()) return it->second.get();
  std::unique_ptr<FontFace> opened;
  if (!fontFile_.empty()) {
    std::string why;
    opened = FontFace::open(fontFile_, pixelSize, &why);
    // The first reason is kept; later failures do not replace it.
    if (!opened && error_.empty()) error_ = why;
  }
  // A failed open is stored as null too, so a size is tried only once.
  return faces_.emplace(pixelSize, std::move(opened)).first->second.get();
}

void GlyphAtlas::reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_, ++version_;
}

// Shelf packing: glyphs fill rows left to right; a new row starts below the tallest of the last one.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
  const int pad = 1;
  if (w + pad > kSize || h + pad > kSize) return false;
  // With shelfX_ at 1000, a glyph 30 wide needs 1031 columns of 1024, so it starts a new row.
  if (shelfX_ + w + pad > kSize) shelfX_ = 0, shelfY_ += shelfHeight_, shelfHeight_ = 0;
  if (shelfY_ + h + pad > kSize) return false;
  x = shelfX_, y = shelfY_;
  shelfX_ += w + pad;
  shelfHeight_ = std::max(shelfHeight_, h + pad);
  return true;
}

AtlasGlyph GlyphAtlas::glyph(int pixelSize, char32_t c) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(pixelSize, c);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  const FontFace* font = face(pixelSize);
  if (!font) return {};
  GlyphBitmap bitmap = font->render(c);
  AtlasGlyph g;
  if (bitmap.width > 0) {
    int x = 0, y = 0;
    if (!place(bitmap.width, bitmap.height, x, y)) {
      reset();
      if (!place(bitmap.width, bitmap.height, x, y)) return {};  // larger than the whole atlas
    }
    for (int row = 0; row < bitmap.height; ++row)
      std::copy_n(&bitmap.alpha[static_cast<size_t>(row) * bitmap.width], bitmap.width,
                  &pixels_[static_cast<size_t>(y + row) * kSize + x]);
    ++version_;
    const float inv = 1.0f / kSize;
    g.uv = {x * inv, y * inv, bitmap.width * inv, bitmap.height * inv};
    g.left = static_cast<float>(bitmap.left), g.top = static_cast<float>(bitmap.top);
    g.width = static_cast<float>(bitmap.width), g.height = static_cast<float>(bitmap.height);
  }
  // Blanks are cached as well, with an empty rectangle, so they are not rendered again.
  glyphs_.emplace(key, g);
  return g;
}

}  // namespace engine::render
