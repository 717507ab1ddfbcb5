/*
 * Checks label layout and UTF-8 decoding against results worked out by hand. A font with constant
 * measurements replaces a real one, so the expected pen positions follow from simple sums and no
 * font file is needed. The layout table is run through decodeUtf8 and layoutText together, as a
 * label would be.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

// Every character 10 pixels wide, lines 20 apart: positions can be worked out by hand.
class FixedMetrics : public FontMetrics {
 public:
  float advance(char32_t) const override { return 10; }
  float kerning(char32_t, char32_t) const override { return 0; }
  float lineSkip() const override { return 20; }
};

struct LayoutCase {
  const char* text;
  Rect rect;
  HAlign h;
  VAlign v;
  std::vector<PlacedChar> expected;
};

TEST(TextLayout, PlacesCharactersByAlignmentAndLines) {
  const LayoutCase cases[] = {
      {"ab", {5, 7, 100, 50}, HAlign::Left, VAlign::Top, {{U'a', 5, 7}, {U'b', 15, 7}}},
      {"ab", {0, 0, 100, 50}, HAlign::Center, VAlign::Middle, {{U'a', 40, 15}, {U'b', 50, 15}}},
      {"ab", {0, 0, 100, 50}, HAlign::Right, VAlign::Bottom, {{U'a', 80, 30}, {U'b', 90, 30}}},
      {"a\nbc", {0, 0, 100, 50}, HAlign::Left, VAlign::Top, {{U'a', 0, 0}, {U'b', 0, 20}, {U'c', 10, 20}}},
      // "aa bb" is 50 wide: in 40 it breaks at the space.
      {"aa bb",
       {0, 0, 40, 50},
       HAlign::Left,
       VAlign::Top,
       {{U'a', 0, 0}, {U'a', 10, 0}, {U'b', 0, 20}, {U'b', 10, 20}}},
      // One word wider than the rect stays whole.
      {"abcde",
       {0, 0, 20, 50},
       HAlign::Left,
       VAlign::Top,
       {{U'a', 0, 0}, {U'b', 10, 0}, {U'c', 20, 0}, {U'd', 30, 0}, {U'e', 40, 0}}},
      // Without a width nothing wraps.
      {"a b", {0, 0, 0, 0}, HAlign::Left, VAlign::Top, {{U'a', 0, 0}, {U'b', 20, 0}}},
      {"", {0, 0, 10, 10}, HAlign::Left, VAlign::Top, {}},
  };
  FixedMetrics font;
  for (const LayoutCase& c : cases) {
    auto placed = layoutText(font, decodeUtf8(c.text), c.rect, c.h, c.v);
    // Stops here on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(placed.size(), c.expected.size()) << c.text;
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i].c, c.expected[i].c) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(placed[i].penX, c.expected[i].penX) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(placed[i].lineTop, c.expected[i].lineTop) << c.text << " #" << i;
    }
  }
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC"), U"a\u00E9\u20AC");
  EXPECT_EQ(decodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
  EXPECT_EQ(decodeUtf8("x\xC3"), U"x\uFFFD");    // cut short
  // Only the lead byte is replaced: the byte that failed to continue it is decoded again as a
  // character of its own.
  EXPECT_EQ(decodeUtf8("\xC3(y"), U"\uFFFD(y");  // bad continuation
  EXPECT_EQ(decodeUtf8("\xFF"), U"\uFFFD");
}

}  // namespace
}  // namespace engine::render
