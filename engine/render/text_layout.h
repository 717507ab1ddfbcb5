#pragma once
// Placing the characters of a label inside its rectangle.
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/font_face.h"

namespace engine::render {

struct PlacedChar {
  char32_t c;
  float penX, lineTop;  ///< screen pixels
};

/// Lines break at '\n' and, when a line is wider than `rect` (and the rect has a width), at the last
/// space that keeps it inside; a single word wider than the rect stays whole. Each line is aligned
/// horizontally, the block of lines vertically. Blanks and line breaks are not placed.
std::vector<PlacedChar> layoutText(const FontMetrics& font, const std::u32string& text, Rect rect, HAlign h,
                                   VAlign v);

}  // namespace engine::render
