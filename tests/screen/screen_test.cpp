/*
 * Runs the player into a temporary folder and measures colours in the screenshot it leaves there.
 * A test's set-up makes the folder, play() writes the picture into it, and shot() loads that
 * picture for share() and mean() to read. The folder path is the state these steps share, so
 * shot() must follow a run and come before the tear-down.
 */
#include "tests/screen/screen_test.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/render/tests/window_test.h"

namespace screen {

namespace fs = std::filesystem;

namespace {

std::string testName() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

bool inside(const RgbaImage& image, Region a) {
  // The far edges are exclusive: x = 1270 with w = 10 just fits a picture 1280 wide, x = 1271 does
  // not.
  if (a.x >= 0 && a.y >= 0 && a.x + a.w <= image.width && a.y + a.h <= image.height) return true;
  ADD_FAILURE() << "the region " << a.x << ", " << a.y << " (" << a.w << " x " << a.h
                << ") is not inside the " << image.width << " x " << image.height << " picture";
  return false;
}

}  // namespace

double share(const RgbaImage& image, Region a, const Pixel& test) {
  if (!inside(image, a)) return 0;
  int hits = 0, total = 0;
  for (int y = a.y; y < a.y + a.h; ++y)
    for (int x = a.x; x < a.x + a.w; ++x, ++total) {
      const std::uint8_t* p = image.at(x, y);
      hits += test(p[0], p[1], p[2]);
    }
  // A region of no area counts no pixels and gives 0 instead of dividing by zero; 10 hits in a 10
  // x 4 region give 0.25.
  return total ? double(hits) / total : 0;
}

std::array<double, 3> mean(const RgbaImage& image, Region a) {
  std::array<double, 3> sum{};
  if (!inside(image, a)) return sum;
  for (int y = a.y; y < a.y + a.h; ++y)
    for (int x = a.x; x < a.x + a.w; ++x)
      for (int c = 0; c < 3; ++c) sum[c] += image.at(x, y)[c];
  for (double& v : sum) v /= double(a.w) * a.h;
  return sum;
}

void FolderTest::SetUp() {
  const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  // The process id keeps test processes running at the same time out of each other's folders.
  dir = fs::temp_directory_path() / ("shamble-" + suite + "-" + std::to_string(getpid()) + "-" + testName());
  fs::create_directories(dir / "data");
}

void FolderTest::TearDown() {
  // GoogleTest calls this even after a skip during set-up, when dir may still be empty.
  if (!dir.empty()) fs::remove_all(dir);
}

app::PlayOptions FolderTest::playOptions(const fs::path& content, const std::string& scene, int frames,
                                         const fs::path& script) const {
  app::PlayOptions o;
  o.contentDir = content;
  o.dataDir = dir / "data";
  o.scene = scene;
  o.frames = frames;
  o.screenshot = dir / "shot.png";
  o.script = script;
  o.mute = true;
  return o;
}

int FolderTest::play(const fs::path& content, const std::string& scene, int frames, const fs::path& script) {
  return app::runPlay(playOptions(content, scene, frames, script));
}

RgbaImage FolderTest::shot(const std::string& keptAs) {
  auto image = engine::render::loadPng(dir / "shot.png");
  EXPECT_TRUE(image) << image.error();
  if (const char* keep = std::getenv("SHAMBLE_TEST_SHOTS"))
    fs::copy_file(dir / "shot.png", fs::path(keep) / ((keptAs.empty() ? testName() : keptAs) + ".png"),
                  fs::copy_options::overwrite_existing);
  // The failed expectation above does not stop the test, so the caller gets an empty picture.
  return image ? *std::move(image) : RgbaImage{};
}

void ScreenTest::SetUp() {
  SHAMBLE_NEEDS_DISPLAY();
  FolderTest::SetUp();
}

}  // namespace screen
