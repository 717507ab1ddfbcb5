// The nine enemy kinds side by side in a real window, as the level camera sees them (in profile,
// facing the player's side): each must stand out from the others by its colours and its build.
// The kinds are found by comparing the picture with one of the same street without them: the street
// shows no shadows, and the sun stands behind the camera, so that their own fall on their backs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/screen/screen_test.h"

namespace {

namespace fs = std::filesystem;
using screen::RgbaImage;

constexpr std::array<const char*, 9> kKinds = {"Zombi2AI", "WomanZombie", "Zombie3AI", "Monster4", "Monster5",
                                               "Monster6", "Monster7",    "Monster8",  "Monster9"};
constexpr int kSpacing = 2;  // world units between two kinds, from x = -8

// What one kind looks like on the picture: the pixels that differ from the empty street.
struct Figure {
  int pixels = 0;
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  double r = 0, g = 0, b = 0;  // mean colour of the upper body (head, torso, arms), where kinds differ most
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

class KindsLineupTest : public screen::ScreenTest {
 protected:
  void SetUp() override {
    screen::ScreenTest::SetUp();
    if (dir.empty()) return;  // no window to show them in
    fs::create_directories(dir / "content" / "scenes");
    // The shipped templates, controllers, sounds, pictures and models, with a scene of our own.
    for (const char* part : {"templates", "controllers", "sounds", "pictures", "models"})
      fs::create_directory_symlink(fs::path(SHAMBLE_SOURCE_CONTENT) / part, dir / "content" / part);
    std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["Lineup", "Empty"]})";
    std::string street = R"({"name": "Camera", "tag": "MainCamera", "position": [0, 1.1, -9],
                             "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "lightType": "directional",
                                                               "color": [1, 0.95, 0.85, 1], "intensity": 0.9}]},
      {"name": "Street", "scale": [3, 1, 3], "components": [{"type": "MeshRenderer", "shape": "plane", "receiveShadows": false,
                                                             "color": [0.35, 0.35, 0.38, 1]}]})";
    std::string kinds;
    for (size_t i = 0; i < kKinds.size(); ++i)
      kinds += std::string(R"(, {"template": ")") + kKinds[i] + R"(", "position": [)" +
               std::to_string(-8 + kSpacing * int(i)) + R"(, 0, 0], "rotation": [0, -90, 0]})";
    std::ofstream(dir / "content" / "scenes" / "Lineup.json")
        << R"({"name": "Lineup", "objects": [)" << street << kinds << "]}";
    std::ofstream(dir / "content" / "scenes" / "Empty.json")
        << R"({"name": "Empty", "objects": [)" << street << "]}";
  }
  RgbaImage shoot(const std::string& scene) {
    EXPECT_EQ(play(dir / "content", scene, 3), 0);
    return shot("KindsLineup" + scene);
  }
};

TEST_F(KindsLineupTest, TheNineKindsStandApartByColourAndBuild) {
  RgbaImage lineup = shoot("Lineup");
  RgbaImage empty = shoot("Empty");
  ASSERT_EQ(lineup.width, 1280);
  ASSERT_EQ(empty.width, 1280);

  // 9 units from the camera with a 60-degree view a unit is 69 pixels: kind i stands around
  // x = 640 + 69 * (-8 + 2 i), each in a band of its own.
  const double unit = 360 / std::tan(30 * 3.14159265358979 / 180) / 9;
  std::array<Figure, kKinds.size()> figures;
  for (size_t i = 0; i < kKinds.size(); ++i) {
    int middle = int(640 + unit * (-8 + kSpacing * int(i)));
    Figure& f = figures[i];
    auto kindAt = [&](int x, int y) {
      const std::uint8_t* p = lineup.at(x, y);
      const std::uint8_t* q = empty.at(x, y);
      return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 24;
    };
    const int from = std::max(0, middle - 65), to = std::min(lineup.width, middle + 65);
    for (int y = 0; y < lineup.height; ++y)
      for (int x = from; x < to; ++x) {
        if (!kindAt(x, y)) continue;
        ++f.pixels;
        f.left = std::min(f.left, x), f.right = std::max(f.right, x);
        f.top = std::min(f.top, y), f.bottom = std::max(f.bottom, y);
      }
    int upper = 0;
    for (int y = f.top; y < f.top + f.height() * 6 / 10; ++y)
      for (int x = from; x < to; ++x) {
        if (!kindAt(x, y)) continue;
        const std::uint8_t* p = lineup.at(x, y);
        f.r += p[0], f.g += p[1], f.b += p[2];
        ++upper;
      }
    ASSERT_GT(f.pixels, 1000) << kKinds[i] << " stands in its place";
    f.r /= upper, f.g /= upper, f.b /= upper;
  }
  // Every two kinds differ in their colours.
  for (size_t i = 0; i < kKinds.size(); ++i)
    for (size_t j = i + 1; j < kKinds.size(); ++j) {
      const Figure& a = figures[i];
      const Figure& b = figures[j];
      double apart =
          std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
      EXPECT_GT(apart, 20) << kKinds[i] << " (" << a.r << ", " << a.g << ", " << a.b << ") and " << kKinds[j]
                           << " (" << b.r << ", " << b.g << ", " << b.b << ") look alike";
    }
  // And by build: the big brute is broad, the blind one thin, the runt short, the crawler bent low.
  const Figure& monster4 = figures[3];
  const Figure& monster5 = figures[4];
  const Figure& monster6 = figures[5];
  const Figure& monster7 = figures[6];
  const Figure& monster8 = figures[7];
  EXPECT_GT(monster5.pixels, 1.5 * monster6.pixels) << "Monster5 is the big one";
  EXPECT_GT(monster5.width(), monster6.width() + 10);
  EXPECT_LT(monster8.height(), monster4.height() - 15) << "Monster8 is the short one";
  EXPECT_GT(monster7.top, monster4.top + 10) << "Monster7 goes bent over";
}

}  // namespace
