/*
 * Wraps one SDL_ttf font at a fixed pixel size, answering spacing queries for layout and turning
 * single characters into cropped coverage bitmaps. Instances come from the static open(), own
 * their TTF_Font and close it on destruction, so SDL_ttf has to stay initialised until then. The
 * UTF-8 decoder uses no font and yields the char32_t values that the glyph calls take.
 */
#include "engine/render/font_face.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace engine::render {
namespace {

TTF_Font* ttf(void* p) {
  return static_cast<TTF_Font*>(p);
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::filesystem::path& file, int pixelSize,
                                         std::string* error) {
  if (pixelSize < 1) pixelSize = 1;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    if (error) *error = file.string() + ": cannot open the font (" + TTF_GetError() + ")";
    return nullptr;
  }
  return std::unique_ptr<FontFace>(new FontFace(font, pixelSize));
}

// The line skip is read once here, as neither the font nor its size changes afterwards.
FontFace::FontFace(void* font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), lineSkip_(static_cast<float>(TTF_FontLineSkip(ttf(font)))) {}

FontFace::~FontFace() {
  TTF_CloseFont(ttf(font_));
}

float FontFace::advance(char32_t c) const {
  int minx, maxx, miny, maxy, adv;
  // A failed lookup counts as zero width, so the pen stays where it is.
  if (TTF_GlyphMetrics32(ttf(font_), static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) return 0;
  return static_cast<float>(adv);
}

float FontFace::kerning(char32_t left, char32_t right) const {
  return static_cast<float>(
      TTF_GetFontKerningSizeGlyphs32(ttf(font_), static_cast<Uint32>(left), static_cast<Uint32>(right)));
}

GlyphBitmap FontFace::render(char32_t c) const {
  GlyphBitmap out;
  if (c == U' ' || !TTF_GlyphIsProvided32(ttf(font_), static_cast<Uint32>(c))) return out;
  int minx = 0, maxx, miny, maxy, adv;
  TTF_GlyphMetrics32(ttf(font_), static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv);
  SDL_Surface* rendered =
      TTF_RenderGlyph32_Blended(ttf(font_), static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
  if (!rendered) return out;
  // ARGB8888 puts alpha in the top byte of each 32-bit pixel, which the shift by 24 in alphaAt
  // relies on.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return out;
  // Crop to the inked pixels, so the atlas holds no blank margins.
  SDL_LockSurface(surface);
  auto alphaAt = [&](int x, int y) {
    // The pitch counts bytes and may include padding, so the row is found before the cast to
    // pixels.
    auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    return static_cast<std::uint8_t>(reinterpret_cast<const Uint32*>(row)[x] >> 24);
  };
  // The box starts inside out: a surface without ink leaves x1 at -1 and the result empty.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      if (alphaAt(x, y))
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 >= x0) {
    out.width = x1 - x0 + 1, out.height = y1 - y0 + 1;
    // The rendered surface starts at the glyph's left edge when it reaches left of the pen.
    out.left = x0 + std::min(0, minx), out.top = y0;
    out.alpha.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.alpha[static_cast<size_t>(y) * out.width + x] = alphaAt(x0 + x, y0 + y);
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return out;
}

std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // Also catches a sequence cut off by the end of the text, so the loop below stays in bounds.
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (cont & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Only the lead byte is skipped, so C3 41 gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace engine::render
