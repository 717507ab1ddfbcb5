/*
 * Checks the glyph atlas against a real font: caching, refilling when full, layout by the font's
 * own metrics, and the behaviour without a font. The version counter shows whether the pixels
 * changed, the generation counter whether the atlas was started afresh. Tests that need a font are
 * skipped where none is found.
 */
#include "engine/render/glyph_atlas.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/render/font_file.h"
#include "engine/render/text_layout.h"

namespace engine::render {
namespace {

class GlyphAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = findFontFile("DejaVuSans.ttf");
    if (font.empty()) GTEST_SKIP() << "no font on this machine";
    ASSERT_EQ(TTF_Init(), 0);
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when TTF_Init was never reached; an empty path
    // marks that case.
    if (!font.empty()) TTF_Quit();
  }
  std::filesystem::path font;
};

TEST_F(GlyphAtlasTest, GlyphsAreRasterisedOnceIntoTheAtlas) {
  GlyphAtlas atlas(font);
  auto before = atlas.version();
  AtlasGlyph a = atlas.glyph(32, U'A');
  EXPECT_GT(a.width, 10);
  EXPECT_GT(a.height, 10);
  EXPECT_GT(atlas.version(), before);
  EXPECT_LE(a.uv.x + a.uv.w, 1.0f);
  EXPECT_LE(a.uv.y + a.uv.h, 1.0f);
  auto after = atlas.version();
  AtlasGlyph again = atlas.glyph(32, U'A');
  EXPECT_EQ(again.uv, a.uv);
  EXPECT_EQ(atlas.version(), after);
  // The inked pixels really are in the atlas where the glyph says.
  int inked = 0;
  // uv is a fraction of the atlas side, so multiplying by kSize gives the glyph's first pixel, and
  // rows are kSize apart.
  for (int y = 0; y < static_cast<int>(a.height); ++y)
    for (int x = 0; x < static_cast<int>(a.width); ++x)
      inked += atlas.pixels()[static_cast<size_t>(a.uv.y * GlyphAtlas::kSize + y) * GlyphAtlas::kSize +
                              static_cast<size_t>(a.uv.x * GlyphAtlas::kSize) + x] > 128;
  EXPECT_GT(inked, 20);
  EXPECT_EQ(atlas.glyph(32, U' ').width, 0);
  EXPECT_GT(atlas.glyph(64, U'A').height, a.height);  // sizes are kept apart
}

TEST_F(GlyphAtlasTest, AFullAtlasStartsAgain) {
  GlyphAtlas atlas(font);
  auto generation = atlas.generation();
  // Stops at the first change of generation; the capitals at size 400 have to overflow the atlas
  // before Z runs out.
  for (char32_t c = U'A'; c <= U'Z' && atlas.generation() == generation; ++c) atlas.glyph(400, c);
  EXPECT_GT(atlas.generation(), generation);
  EXPECT_GT(atlas.glyph(400, U'Q').width, 0);
}

TEST_F(GlyphAtlasTest, LayoutWithTheRealFontAdvancesByGlyphWidths) {
  GlyphAtlas atlas(font);
  const FontFace* face = atlas.face(20);
  ASSERT_NE(face, nullptr);
  auto placed = layoutText(*face, U"iW", {0, 0, 0, 0}, HAlign::Left, VAlign::Top);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_NEAR(placed[1].penX, face->advance(U'i') + face->kerning(U'i', U'W'), 1e-4);
  EXPECT_GT(face->advance(U'W'), face->advance(U'i'));
}

TEST(GlyphAtlasNoFont, DrawsNoTextAndSaysWhy) {
  GlyphAtlas atlas("");
  EXPECT_EQ(atlas.face(12), nullptr);
  EXPECT_EQ(atlas.glyph(12, U'A').width, 0);
  EXPECT_FALSE(atlas.error().empty());
}

TEST(FontFile, FindsAFontNamedInTheEnvironmentFirst) {
  auto found = findFontFile("DejaVuSans.ttf");
  if (found.empty()) GTEST_SKIP() << "no font on this machine";
  setenv("SHAMBLE_FONT", found.c_str(), 1);
  EXPECT_EQ(findFontFile("NoSuchFont.ttf"), found);
  // A path that does not exist must not win: the search falls back to the named font.
  setenv("SHAMBLE_FONT", "/no/such/font.ttf", 1);
  EXPECT_EQ(findFontFile("DejaVuSans.ttf"), found);
  unsetenv("SHAMBLE_FONT");
}

}  // namespace
}  // namespace engine::render
