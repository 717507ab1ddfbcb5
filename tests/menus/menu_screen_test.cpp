// The main menu's pages as a player sees them at 1280 x 720: the front page, the maps menu on a
// locked chapter and the mission page with its marks and best values, checked by colour regions.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/screen/screen_test.h"

namespace {

using screen::Pixel;
using screen::RgbaImage;
using screen::share;

const Pixel blood = [](int r, int g, int b) { return r > 150 && g < 70 && b < 70; };
const Pixel red = [](int r, int g, int b) { return r > 70 && r > 2.5 * g && r > 2.5 * b; };
const Pixel ink = [](int r, int g, int b) { return r > 200 && g > 200 && b > 190; };
const Pixel gold = [](int r, int g, int b) { return r > 170 && g > 120 && b < 90 && r > b + 100; };
const Pixel green = [](int r, int g, int b) { return g > 100 && g > r + 50 && g > b + 40; };
const Pixel dark = [](int r, int g, int b) { return r < 70 && g < 70 && b < 80; };

class MenuScreenTest : public screen::ScreenTest {
 protected:
  /// The menu after `frames` frames of 1/20 s (the splash alone lasts 5 s), driven by `steps` (a
  /// scenario's steps).
  RgbaImage menuAfter(int frames, const std::string& steps, const std::string& save = "") {
    std::ofstream(dir / "script.json")
        << R"({"scene": "MainMenu", "frameTime": 0.05, )" << (save.empty() ? "" : R"("save": )" + save + ", ")
        << R"("steps": [)" << steps << "]}";
    EXPECT_EQ(play(SHAMBLE_SOURCE_CONTENT, "MainMenu", frames, dir / "script.json"), 0);
    return shot();
  }
};

std::string tap(const std::string& path) {
  return R"({"pointer": "down", "over": ")" + path +
         R"("}, {"frames": 1}, {"pointer": "up"}, {"frames": 1}, )";
}

TEST_F(MenuScreenTest, TheFrontPageAfterTheSplash) {
  RgbaImage image = menuAfter(140, R"({"frames": 1})");
  ASSERT_EQ(image.width, 1280);
  EXPECT_GT(share(image, {345, 85, 590, 100}, blood), 0.15);  // the title in blood red
  EXPECT_GT(share(image, {450, 312, 380, 66}, red), 0.3);     // the red play button
  EXPECT_GT(share(image, {590, 325, 100, 40}, ink), 0.1);     // with its label
  for (int y : {445, 545, 645}) {                             // three grey buttons with labels
    EXPECT_GT(share(image, {450, y - 30, 380, 60}, dark), 0.4) << y;
    EXPECT_GT(share(image, {540, y - 18, 200, 36}, ink), 0.08) << y;
  }
}

TEST_F(MenuScreenTest, TheMapsMenuOnALockedChapter) {
  RgbaImage image = menuAfter(180, R"({"seconds": 5.2}, )" + tap("#playButton") + R"({"seconds": 0.5}, )" +
                                       tap("#nextArrow") + R"({"seconds": 2.5})");
  EXPECT_GT(share(image, {470, 50, 340, 55}, ink), 0.1);     // "CHAPTER 2"
  EXPECT_GT(share(image, {560, 395, 160, 110}, gold), 0.6);  // the padlock of a locked chapter
  EXPECT_GT(share(image, {250, 180, 200, 300}, dark), 0.9);  // on its dark picture
  EXPECT_GT(share(image, {70, 340, 100, 100}, ink), 0.1);    // the previous arrow
  EXPECT_GT(share(image, {1110, 340, 100, 100}, ink), 0.1);  // the next arrow
  EXPECT_GT(share(image, {45, 45, 70, 70}, red), 0.3);       // the exit button
  EXPECT_LT(share(image, {450, 312, 380, 66}, red), 0.05);   // the front page is gone
}

TEST_F(MenuScreenTest, TheMissionPageWithMarksAndBestValues) {
  const std::string save =
      R"([null, {"distance": 250, "kill": 30, "headshot": 4, "weaponList": [], "missionStatus": )"
      R"([false, true, false, true, false, false, false, false, false, false]}, null, null, null, null])";
  RgbaImage image = menuAfter(180,
                              R"({"seconds": 5.2}, )" + tap("#playButton") + R"({"seconds": 0.5}, )" +
                                  tap("#chapter1") + R"({"seconds": 2.5})",
                              save);
  EXPECT_GT(share(image, {520, 105, 240, 45}, ink), 0.1);   // "MISSIONS"
  EXPECT_GT(share(image, {230, 215, 200, 30}, ink), 0.1);   // the first mission
  EXPECT_GT(share(image, {230, 375, 340, 30}, ink), 0.1);   // and the fifth
  EXPECT_GT(share(image, {175, 215, 30, 30}, green), 0.4);  // missions 1 and 3 marked
  EXPECT_LT(share(image, {175, 255, 30, 30}, green), 0.05);
  EXPECT_GT(share(image, {175, 295, 30, 30}, green), 0.4);
  EXPECT_LT(share(image, {175, 335, 30, 30}, green), 0.05);
  EXPECT_GT(share(image, {950, 235, 70, 45}, gold), 0.1);    // 30 kills
  EXPECT_GT(share(image, {950, 325, 40, 45}, gold), 0.1);    // 4 headshots
  EXPECT_GT(share(image, {950, 415, 90, 45}, gold), 0.1);    // 250 m
  EXPECT_GT(share(image, {1020, 535, 80, 80}, green), 0.4);  // the play button
}

TEST_F(MenuScreenTest, TheCreditsPanelIsOpaqueOverTheFrontPage) {
  RgbaImage image = menuAfter(180, R"({"seconds": 5.2}, )" + tap("#creditsButton") + R"({"seconds": 2.5})");
  const Pixel panel = [](int r, int g, int b) {
    return std::abs(r - 16) <= 4 && std::abs(g - 13) <= 4 && std::abs(b - 15) <= 4;
  };
  EXPECT_GT(share(image, {520, 130, 240, 70}, ink), 0.1);     // "CREDITS"
  EXPECT_GT(share(image, {450, 440, 380, 50}, panel), 0.98);  // no settings button through the panel
  EXPECT_GT(share(image, {450, 630, 380, 50}, dark), 0.97);   // the quit button below is dimmed away
}

TEST_F(MenuScreenTest, TheSettingsPageOffersTheSoundControls) {
  RgbaImage image =
      menuAfter(180, R"({"seconds": 5.2}, )" + tap("#settingsButton") + R"({"seconds": 0.5}, )" +
                         tap("#settings/SettingsVolumeDownButton") + R"({"seconds": 2})");
  EXPECT_GT(share(image, {500, 230, 280, 60}, ink), 0.1);    // "SOUND 90%"
  EXPECT_GT(share(image, {330, 240, 100, 40}, ink), 0.006);  // the minus button
  EXPECT_GT(share(image, {850, 230, 100, 60}, ink), 0.02);   // the plus button
  EXPECT_GT(share(image, {560, 340, 160, 40}, ink), 0.1);    // "MUTE"
  EXPECT_GT(share(image, {480, 430, 320, 60}, red), 0.3);    // the red reset button
  EXPECT_GT(share(image, {560, 540, 160, 40}, ink), 0.06);   // "BACK"
}

}  // namespace
