#pragma once
// Glyphs rasterised on demand into one alpha picture, for drawing text as textured quads.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/font_face.h"

namespace engine::render {

struct AtlasGlyph {
  Rect uv;                                         ///< in [0, 1] of the atlas picture; empty for blanks
  float left = 0, top = 0, width = 0, height = 0;  ///< pixels, from the pen and the line's top
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;  ///< the atlas is kSize x kSize alpha pixels

  /// `fontFile` may be empty: then no text is drawn (and `error` says why once).
  explicit GlyphAtlas(std::filesystem::path fontFile);

  /// The font at that size (sizes below 1 count as 1), or null when the font cannot be opened.
  const FontFace* face(int pixelSize);
  /// The glyph, rasterised into the atlas if it is not there yet. When the atlas is full it is
  /// emptied first (its generation changes: glyphs fetched before are stale).
  AtlasGlyph glyph(int pixelSize, char32_t c);

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Counts changes to the pixels, so that a texture copy knows when to upload again.
  std::uint64_t version() const { return version_; }
  std::uint64_t generation() const { return generation_; }
  const std::string& error() const { return error_; }

 private:
  void reset();
  bool place(int w, int h, int& x, int& y);

  std::filesystem::path fontFile_;
  std::map<int, std::unique_ptr<FontFace>> faces_;
  std::map<std::pair<int, char32_t>, AtlasGlyph> glyphs_;
  std::vector<std::uint8_t> pixels_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t version_ = 1, generation_ = 1;
  std::string error_;
};

}  // namespace engine::render
