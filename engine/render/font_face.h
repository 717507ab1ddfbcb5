#pragma once
// One font at one pixel size over SDL_ttf: metrics for laying text out, and glyph bitmaps.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

/// What text layout needs to know of a font.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual float advance(char32_t c) const = 0;
  virtual float kerning(char32_t left, char32_t right) const = 0;
  virtual float lineSkip() const = 0;
};

/// A glyph's coverage, cropped to its inked pixels.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;  ///< offset of the bitmap from the pen position and the top of the line
  std::vector<std::uint8_t> alpha;
};

class FontFace final : public FontMetrics {
 public:
  /// Opens `file` at `pixelSize`; on failure returns null and sets `error`. SDL_ttf must be initialised.
  static std::unique_ptr<FontFace> open(const std::filesystem::path& file, int pixelSize, std::string* error);
  ~FontFace() override;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  float advance(char32_t c) const override;
  float kerning(char32_t left, char32_t right) const override;
  float lineSkip() const override { return lineSkip_; }
  int pixelSize() const { return pixelSize_; }
  /// An empty bitmap for blanks and for characters the font lacks.
  GlyphBitmap render(char32_t c) const;

 private:
  FontFace(void* font, int pixelSize);
  void* font_;  // TTF_Font, kept out of this header
  int pixelSize_;
  float lineSkip_;
};

/// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace engine::render
