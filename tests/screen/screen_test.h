#pragma once
// What the desktop player's window tests share: a folder of its own for each test, a run of the
// player that ends in a screenshot there, and the colour regions the pictures are read by (never exact
// pixels: the shading may change, what it shows may not).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "app/play/play.h"
#include "engine/render/png_io.h"

namespace screen {

using engine::render::RgbaImage;

/// A test of a pixel's colour.
using Pixel = std::function<bool(int r, int g, int b)>;

struct Region {
  int x, y, w, h;
};

/// The share of the region's pixels that pass `test`. A region outside the picture (a picture that was
/// never taken) fails the test and reads as 0 instead of reading past the picture's end.
double share(const RgbaImage& image, Region a, const Pixel& test);

/// The region's mean red, green and blue.
std::array<double, 3> mean(const RgbaImage& image, Region a);

/// A test in a folder of its own, `dir`, with a data folder `dir/data` for the save and the settings;
/// the folder goes when the test ends.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A muted run of `frames` frames of `scene` (empty: the first of the build list), its data in
  /// `dir/data`, that ends in the screenshot `dir/shot.png`; driven by `script` when one is given.
  app::PlayOptions playOptions(const std::filesystem::path& content, const std::string& scene, int frames,
                               const std::filesystem::path& script = {}) const;
  /// Runs the player so; its exit status.
  int play(const std::filesystem::path& content, const std::string& scene, int frames,
           const std::filesystem::path& script = {});
  /// The last run's screenshot. To look at it: SHAMBLE_TEST_SHOTS=folder keeps a copy there, named
  /// `keptAs`.png (by default after the test).
  RgbaImage shot(const std::string& keptAs = "");

  std::filesystem::path dir;
};

/// The same in a real window: with no display the test skips, or fails where a window is required.
class ScreenTest : public FolderTest {
 protected:
  void SetUp() override;
};

}  // namespace screen
