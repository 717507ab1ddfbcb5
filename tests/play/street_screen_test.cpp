// The five streets as a player sees them at 1280 x 720: each opens on a view of its own and stays rich
// at its busiest, the world goes on past both ends of every street (no empty background below the
// skyline), and a cleared run ends on the cleared report.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/screen/screen_test.h"

namespace {

using screen::RgbaImage;

struct Street {
  const char* scene;
  float end;    // x of its end wall
  float crowd;  // x a little before its first wave, where the street fills up
};
constexpr std::array<Street, 5> kStreets = {{{"Level1", 1399.5f, 140},
                                             {"Level2", 1230, 170},
                                             {"Level3", 560, 80},
                                             {"Level4", 1320, 130},
                                             {"Level5", 1010, 90}}};

// Three taps through the guidance pictures that open the first street.
std::string guidance(const Street& s) {
  if (std::string(s.scene) != "Level1") return "";
  std::string tap =
      R"({"pointer": "down", "at": [640, 100]}, {"frames": 1}, {"pointer": "up"}, {"frames": 1}, )";
  return tap + tap + tap;
}

class StreetScreenTest : public screen::ScreenTest {
 protected:
  /// The street after `frames` frames of 1/30 s driven by `steps`; `name` names the kept picture.
  RgbaImage shot(const Street& s, int frames, const std::string& steps, const std::string& name) {
    std::ofstream(dir / "script.json")
        << R"({"scene": ")" << s.scene
        << R"(", "frameTime": 0.0333333, "settings": {"shoot_tutorial": 1}, "steps": [)" << guidance(s)
        << steps << R"({"frames": 1}]})";
    EXPECT_EQ(play(SHAMBLE_SOURCE_CONTENT, s.scene, frames, dir / "script.json"), 0) << name;
    return ScreenTest::shot(name);
  }
};

/// A picture at least this rich in colours is no flat backdrop (see sampledColours).
constexpr size_t kRichColours = 400;
/// Two pictures at least this far apart (see distance) are two streets' own.
constexpr double kApart = 15;

/// How many colours a picture shows: distinct colours, 6 bits a channel, on a grid every 4 pixels.
size_t sampledColours(const RgbaImage& image) {
  std::set<int> seen;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      const std::uint8_t* p = image.at(x, y);
      seen.insert((p[0] >> 2) << 12 | (p[1] >> 2) << 6 | p[2] >> 2);
    }
  return seen.size();
}

/// A simple distance between two pictures: the mean difference, per channel, of their 40 x 40 blocks'
/// mean colours (0 alike, 255 opposite).
double distance(const RgbaImage& a, const RgbaImage& b) {
  double sum = 0;
  int n = 0;
  for (int by = 0; by + 40 <= a.height; by += 40)
    for (int bx = 0; bx + 40 <= a.width; bx += 40)
      for (int c = 0; c < 3; ++c, ++n) {
        double ma = 0, mb = 0;
        for (int y = by; y < by + 40; y += 2)
          for (int x = bx; x < bx + 40; x += 2) ma += a.at(x, y)[c], mb += b.at(x, y)[c];
        sum += std::abs(ma - mb) / 400;
      }
  return n ? sum / n : 0;
}

void expectRichAndApart(const std::vector<RgbaImage>& shots, const char* what) {
  for (size_t i = 0; i < shots.size(); ++i) {
    ASSERT_EQ(shots[i].width, 1280) << kStreets[i].scene;
    // The level camera frames a zombie at fighting distance for a finger and shows some 20 units of the
    // street at a time: fewer things, and fewer colours, than a wider view would.
    EXPECT_GE(sampledColours(shots[i]), kRichColours)
        << kStreets[i].scene << "'s " << what << " is poor in colour";
    for (size_t j = 0; j < i; ++j)
      EXPECT_GT(distance(shots[i], shots[j]), kApart)
          << kStreets[i].scene << "'s and " << kStreets[j].scene << "'s " << what << " look alike";
  }
}

TEST_F(StreetScreenTest, EachStreetOpensOnAViewOfItsOwn) {
  std::vector<RgbaImage> shots;
  for (const Street& s : kStreets) shots.push_back(shot(s, 30, "", std::string(s.scene) + "-opening"));
  expectRichAndApart(shots, "opening view");
}

// The busiest moment: the player, who cannot die here, walks into the street's first crowd and its
// first wave, stops and fires at what comes.
TEST_F(StreetScreenTest, EachStreetsBusiestMomentIsRichAndItsOwn) {
  std::vector<RgbaImage> shots;
  for (const Street& s : kStreets) {
    std::string steps = R"({"set": "tag:Player:PlayerHealth.playerHealth", "value": 1000000}, {"frames": 1},
        {"set": "tag:Player.position", "value": [)" +
                        std::to_string(s.crowd) + R"(, 0, 0]}, {"frames": 1},
        {"call": "ButtonHandler.ButtonPositive"}, {"seconds": 2}, {"call": "ButtonHandler.ButtonNeutral"},
        {"pointer": "down", "at": [900, 400]}, {"seconds": 2.5}, )";
    shots.push_back(shot(s, 40 + 150, steps, std::string(s.scene) + "-busiest"));
  }
  expectRichAndApart(shots, "busiest moment");
}

// With the sky below the horizon painted magenta, any magenta under the skyline is background the
// world leaves empty. The camera follows the player, 4 units ahead: against each end wall.
TEST_F(StreetScreenTest, TheWorldGoesOnPastBothEndsOfEveryStreet) {
  const std::string magentaSky = R"({"set": "Environment.skyHorizon", "value": [1, 0, 1, 1]},
      {"set": "Environment.skyBottom", "value": [1, 0, 1, 1]}, )";
  for (const Street& s : kStreets)
    for (float at : {-27.0f, s.end - 14}) {
      std::string steps = magentaSky + R"({"set": "tag:Player.position", "value": [)" + std::to_string(at) +
                          R"(, 0, 0]}, {"frames": 3}, )";
      const std::string name = std::string(s.scene) + (at < 0 ? "-start" : "-end");
      RgbaImage image = shot(s, 20, steps, name);
      ASSERT_EQ(image.height, 720);
      int empty = 0, top = 720;
      for (int y = 300; y < image.height; ++y)  // the horizon stands at about 207
        for (int x = 0; x < image.width; ++x) {
          const std::uint8_t* p = image.at(x, y);
          if (p[0] > 200 && p[1] < 60 && p[2] > 200) ++empty, top = std::min(top, y);
        }
      EXPECT_EQ(empty, 0) << name << ": empty background below the skyline, from row " << top;
      EXPECT_GE(sampledColours(image), kRichColours) << name;
    }
}

// The helicopter has taken the player: the report says the street is cleared (a green title over the
// counts) and offers the next chapter beside the menu and retry buttons.
TEST_F(StreetScreenTest, AClearedRunEndsOnTheClearedReport) {
  auto green = [](const std::uint8_t* p) { return p[1] > 150 && p[1] > p[0] + 40 && p[1] > p[2] + 40; };
  auto gold = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 110; };
  auto count = [](const RgbaImage& image, int x0, int y0, int w, int h, auto test) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += test(image.at(x, y));
    return n;
  };
  const std::string end = R"({"until": "Time.timeScale", "eq": 0, "timeout": 8}, {"realSeconds": 1.5}, )";
  const std::string death = R"({"frames": 2}, {"call": "PlayerHealth.TakeDamage", "args": [1000]}, )";
  const std::string helicopter = R"({"frames": 2}, {"set": "PlayerHealth.isClearAll", "value": true},
      {"set": "PlayerHealth.isDead", "value": true}, )";
  RgbaImage plain = shot(kStreets[2], 210, death + end, "Level3-death");
  RgbaImage cleared = shot(kStreets[2], 210, helicopter + end, "Level3-cleared");
  // The title band across the top of the panel, and where the next chapter's button stands.
  EXPECT_GT(count(cleared, 380, 105, 520, 50, green), 2000) << "STREET CLEARED in green";
  EXPECT_EQ(count(cleared, 380, 105, 520, 50, gold), 0);
  EXPECT_GT(count(plain, 380, 105, 520, 50, gold), 2000) << "a death keeps the plain report";
  EXPECT_EQ(count(plain, 380, 105, 520, 50, green), 0);
  EXPECT_GT(count(cleared, 780, 480, 80, 80, [](const std::uint8_t* p) { return p[1] > p[0] + 30; }), 1500)
      << "the green next-chapter button";
  EXPECT_EQ(count(plain, 780, 480, 80, 80, [](const std::uint8_t* p) { return p[1] > p[0] + 30; }), 0);
}

}  // namespace
