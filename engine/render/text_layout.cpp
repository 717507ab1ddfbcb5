/*
 * Turns a label's text into characters with pen positions. The text is cut into paragraphs at line
 * breaks, each paragraph is wrapped into measured lines, and the finished list of lines is then
 * aligned and walked character by character. Wrapping has to finish first, because vertical
 * alignment depends on the total number of lines.
 */
#include "engine/render/text_layout.h"

namespace engine::render {
namespace {

struct Line {
  std::u32string chars;
  float width = 0;
};

// Adds up advances and kerning just as the placing loop in layoutText does; the two must agree or
// centred and right-aligned lines drift.
float widthOf(const FontMetrics& font, const std::u32string& s) {
  float w = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i > 0) w += font.kerning(s[i - 1], s[i]);
    w += font.advance(s[i]);
  }
  return w;
}

// Splits one paragraph into lines no wider than maxWidth (0: no limit), breaking at spaces.
void wrap(const FontMetrics& font, const std::u32string& paragraph, float maxWidth, std::vector<Line>& out) {
  if (maxWidth <= 0 || widthOf(font, paragraph) <= maxWidth) {
    out.push_back({paragraph, widthOf(font, paragraph)});
    return;
  }
  // Greedy filling: words join the line until the next would overflow it. With 10-pixel characters
  // and a limit of 40, "aa" fits, "aa bb" measures 50, so "aa" is stored and "bb" starts the next
  // line. The space at the break is dropped.
  std::u32string line;
  size_t pos = 0;
  while (pos <= paragraph.size()) {
    size_t end = paragraph.find(U' ', pos);
    if (end == std::u32string::npos) end = paragraph.size();
    std::u32string word = paragraph.substr(pos, end - pos);
    std::u32string candidate = line.empty() ? word : line + U' ' + word;
    if (!line.empty() && widthOf(font, candidate) > maxWidth) {
      out.push_back({line, widthOf(font, line)});
      line = word;
    } else {
      line = candidate;
    }
    pos = end + 1;
  }
  // The loop stores a line only when a later word overflows it, so the last one is still pending.
  out.push_back({line, widthOf(font, line)});
}

}  // namespace

std::vector<PlacedChar> layoutText(const FontMetrics& font, const std::u32string& text, Rect rect, HAlign h,
                                   VAlign v) {
  std::vector<Line> lines;
  size_t start = 0;
  // An empty paragraph still yields a line, so "a\n\nb" keeps its blank row and counts as three
  // lines in the block height.
  while (true) {
    size_t end = text.find(U'\n', start);
    wrap(font, text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start), rect.w,
         lines);
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  const float skip = font.lineSkip();
  const float blockHeight = skip * static_cast<float>(lines.size());
  float top = rect.y;
  if (v == VAlign::Middle) top += (rect.h - blockHeight) * 0.5f;
  if (v == VAlign::Bottom) top += rect.h - blockHeight;

  std::vector<PlacedChar> placed;
  for (const Line& line : lines) {
    float x = rect.x;
    if (h == HAlign::Center) x += (rect.w - line.width) * 0.5f;
    if (h == HAlign::Right) x += rect.w - line.width;
    for (size_t i = 0; i < line.chars.size(); ++i) {
      if (i > 0) x += font.kerning(line.chars[i - 1], line.chars[i]);
      if (line.chars[i] != U' ') placed.push_back({line.chars[i], x, top});
      x += font.advance(line.chars[i]);
    }
    top += skip;
  }
  return placed;
}

}  // namespace engine::render
