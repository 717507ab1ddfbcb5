// `shamble play --frames N --screenshot FILE` in a real window: the pictures are checked by colour
// regions, not exact pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "app/play/play.h"
#include "engine/render/png_io.h"
#include "tests/screen/screen_test.h"

namespace {

namespace fs = std::filesystem;
using screen::mean;
using screen::Pixel;
using screen::Region;
using screen::RgbaImage;
using screen::share;

const Pixel reddish = [](int r, int g, int b) { return r > 100 && r > 2 * g && r > 2 * b; };
const Pixel greenish = [](int r, int g, int b) { return g > 100 && g > 2 * r && g > 2 * b; };
const Pixel yellow = [](int r, int g, int b) { return r > 200 && g > 200 && b < 80; };
const Pixel magenta = [](int r, int g, int b) { return r > 200 && g < 60 && b > 200; };
const Pixel white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
const Pixel sky = [](int r, int g, int b) { return b > r + 30 && b > g + 10; };
const Pixel grey = [](int r, int g, int b) {
  return r > 50 && r < 210 && std::abs(r - g) < 25 && std::abs(g - b) < 25;
};
const Pixel blue = [](int r, int g, int b) { return b > 100 && b > r + 40; };
const Pixel orange = [](int r, int g, int b) { return r > 100 && r > g + 20 && g > b + 20; };
const Pixel nightSky = [](int r, int g, int b) {
  return r < 120 && g < 110 && b < 140 && b + 10 >= r && r + g + b < 220;
};
const Pixel warmLight = [](int r, int g, int b) { return r > 180 && g > 130 && b < 140; };
const Pixel cyan = [](int r, int g, int b) { return r < 60 && g > 200 && b > 200; };

// A content folder of one scene in `dir`: a camera, a light, two shapes, a tracer and an interface
// with a sprite and a label.
fs::path knownContent(const fs::path& dir) {
  fs::path c = dir / "content";
  fs::create_directories(c / "scenes");
  fs::create_directories(c / "pictures");
  std::ofstream(c / "build.json") << R"({"scenes": ["Known"]})";
  RgbaImage cyanPicture;
  cyanPicture.width = cyanPicture.height = 4;
  for (int i = 0; i < 16; ++i) cyanPicture.pixels.insert(cyanPicture.pixels.end(), {0, 255, 255, 255});
  std::string error;
  EXPECT_TRUE(engine::render::savePng(c / "pictures" / "swatch.png", cyanPicture, &error)) << error;
  std::ofstream(c / "scenes" / "Known.json") << R"({"name": "Known", "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Sun", "rotation": [20, 10, 0], "components": [{"type": "Light", "lightType": "directional", "intensity": 1}]},
    {"name": "RedBox", "position": [-3, 0, 0], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "shape": "box", "color": [1, 0, 0, 1]}]},
    {"name": "GreenBall", "position": [3, 0, 0], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "shape": "sphere", "color": [0, 1, 0, 1]}]},
    {"name": "Hidden", "active": false, "position": [0, -3, 0], "components": [{"type": "MeshRenderer", "shape": "box", "color": [1, 1, 0, 1]}]},
    {"name": "Tracer", "components": [{"type": "LineRenderer", "positions": [[-8, 3, -2], [8, 3, -2]], "width": 0.2, "color": [1, 1, 0, 1]}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "Image", "color": [1, 0, 1, 1], "anchorMin": [0, 0], "anchorMax": [0, 0],
                                        "anchoredPosition": [70, 45], "size": [100, 50]}]},
      {"name": "Swatch", "components": [{"type": "Image", "sprite": {"sprite": "swatch"}, "anchorMin": [1, 0], "anchorMax": [1, 0],
                                         "anchoredPosition": [-70, 45], "size": [100, 50]}]},
      {"name": "Label", "components": [{"type": "Text", "text": "HELLO", "fontSize": 80, "alignment": "middleCenter",
                                        "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -70], "size": [680, 100]}]}
    ]}
  ]})";
  return c;
}

// A run of the player in a folder of its own, with a data folder and content the test writes.
class PlayFolderTest : public screen::FolderTest {};

// The same in a real window.
class PlayScreenTest : public screen::ScreenTest {};

TEST_F(PlayScreenTest, AKnownSceneShowsItsShapesLinesAndInterface) {
  ASSERT_EQ(play(knownContent(dir), "Known", 3), 0);
  RgbaImage image = shot();
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  // The camera 10 units before the origin with a 60-degree view: 3 units aside at 10 units away is
  // 187 pixels from the middle; the box's front face is a unit nearer.
  EXPECT_GT(share(image, {432 - 25, 360 - 25, 50, 50}, reddish), 0.95);
  EXPECT_GT(share(image, {827 - 25, 360 - 25, 50, 50}, greenish), 0.95);
  EXPECT_LT(share(image, {600, 520, 80, 80}, yellow), 0.01);  // the inactive box is not drawn
  EXPECT_GT(share(image, {440, 122, 400, 4}, yellow), 0.9);   // the tracer, 3 up at 8 units away
  EXPECT_GT(share(image, {25, 25, 90, 40}, magenta), 0.99);
  EXPECT_GT(share(image, {1165, 25, 90, 40}, cyan), 0.99);
  double inked = share(image, {300, 620, 680, 100}, white);
  EXPECT_GT(inked, 0.03);
  EXPECT_LT(inked, 0.5);
}

TEST_F(PlayScreenTest, AScriptDrivesTheRun) {
  fs::path content = knownContent(dir);
  std::ofstream(dir / "move.json") << R"({"scene": "Known", "steps": [
      {"set": "name:RedBox.position", "value": [0, 0, 0]},
      {"frames": 2},
      {"expect": "Time.frameCount", "eq": 2}
  ]})";
  ASSERT_EQ(play(content, "", 4, dir / "move.json"), 0);
  RgbaImage image = shot();
  EXPECT_GT(share(image, {615, 335, 50, 50}, reddish), 0.95);
  EXPECT_LT(share(image, {432 - 25, 360 - 25, 50, 50}, reddish), 0.05);
}

// An Image with no Canvas above it (the selection marker over a target) stands in the world, facing
// the camera, a unit wide per unit of scale, over the shapes behind it.
TEST_F(PlayScreenTest, AnImageInTheWorldFacesTheCamera) {
  fs::path c = knownContent(dir);
  std::ofstream(c / "build.json") << R"({"scenes": ["Marker"]})";
  std::ofstream(c / "scenes" / "Marker.json") << R"({"name": "Marker", "objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Sun", "rotation": [20, 10, 0], "components": [{"type": "Light", "lightType": "directional", "intensity": 1}]},
      {"name": "Wall", "position": [0, 1, 5], "scale": [4, 4, 4], "components": [{"type": "MeshRenderer", "shape": "box", "color": [1, 0, 0, 1]}]},
      {"name": "Marker", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [{"type": "Image", "sprite": {"sprite": "swatch"},
                                                                                   "size": [64, 64], "raycastTarget": false}]}
  ]})";
  ASSERT_EQ(play(c, "Marker", 3), 0);
  RgbaImage image = shot();
  // 10 units away with a 60-degree view a unit is 62 pixels: the picture is 125 pixels wide, its
  // centre 62 pixels above the middle; the wall shows around it.
  EXPECT_GT(share(image, {640 - 50, 298 - 50, 100, 100}, cyan), 0.99);
  EXPECT_LT(share(image, {640 - 90, 298 - 5, 10, 10}, cyan), 0.01);
  EXPECT_GT(share(image, {640 - 90, 298 - 5, 10, 10}, reddish), 0.95);
}

// The engine's grey-box street: its ground, its walls, the falling crate and the walker.
TEST_F(PlayScreenTest, TheGreyBoxStreet) {
  fs::path content = SHAMBLE_SOURCE_CONTENT;
  ASSERT_EQ(play(content, "GreyBox", 120), 0);
  RgbaImage image = shot();
  EXPECT_GT(share(image, {0, 0, 1280, 200}, sky), 0.99);
  EXPECT_GT(share(image, {0, 560, 1280, 40}, grey), 0.99);       // the street in front
  EXPECT_GT(share(image, {150, 470, 80, 20}, blue), 0.9);        // the lift
  EXPECT_GT(share(image, {380, 360, 200, 160}, orange), 0.05);   // the crate, fallen to the ground
  EXPECT_LT(share(image, {380, 100, 200, 160}, orange), 0.001);  // and not still up in the air
  EXPECT_GT(share(image, {0, 250, 1280, 400}, reddish), 0.001);  // the walker
}

// The first level: the street at night under a dark sky, lit windows, the player, and the HUD and
// buttons over it.
TEST_F(PlayScreenTest, TheFirstLevel) {
  fs::path content = SHAMBLE_SOURCE_CONTENT;
  // Past the guidance pictures that open the level: release, release, press.
  std::ofstream(dir / "guidance.json")
      << R"({"scene": "Level1", "steps": [)"
      << R"({"pointer": "down", "at": [640, 100]}, {"frames": 1}, {"pointer": "up"}, {"frames": 1},)"
      << R"({"pointer": "down", "at": [640, 100]}, {"frames": 1}, {"pointer": "up"}, {"frames": 1},)"
      << R"({"pointer": "down", "at": [640, 100]}, {"frames": 1}, {"pointer": "up"}]})";
  ASSERT_EQ(play(content, "Level1", 60, dir / "guidance.json"), 0);
  RgbaImage image = shot();
  // The sky shows above the low brick house on the left; the street runs below the pavement.
  std::array<double, 3> skyMean = mean(image, {100, 176, 480, 16}),
                        streetMean = mean(image, {0, 480, 1280, 50});
  EXPECT_GT(share(image, {100, 176, 480, 16}, nightSky), 0.75);
  EXPECT_GT(skyMean[2], skyMean[1]) << "a blue-purple night sky";
  EXPECT_GT(skyMean[0], skyMean[1]) << "purple toward the horizon";
  EXPECT_GT(share(image, {0, 200, 1280, 230}, warmLight), 0.003);  // lit windows
  EXPECT_GT(share(image, {540, 15, 200, 50}, white), 0.02);        // the distance walked, at the top
  EXPECT_GT(share(image, {30, 530, 160, 160}, white), 0.002);      // the walk buttons' marks
  EXPECT_GT(share(image, {220, 530, 160, 160}, white), 0.002);
  // The street below is grey asphalt under the moon, not the purple sky.
  EXPECT_GE(streetMean[1], streetMean[0] - 2);
  EXPECT_GT(streetMean[0] + streetMean[1] + streetMean[2], 90);
}

// Three taps through the pictures that guide a first-time player, which cover the first level.
const std::string kPastTheGuidance =
    R"({"pointer": "down", "at": [640, 100]}, {"frames": 1}, {"pointer": "up"}, {"frames": 1},
      {"pointer": "down", "at": [640, 100]}, {"frames": 1}, {"pointer": "up"}, {"frames": 1},
      {"pointer": "down", "at": [640, 100]}, {"frames": 1}, {"pointer": "up"}, {"frames": 1},)";

// A close look at a character of the first level, from a camera of the script's own; an enemy stands
// still for it (its behaviour off).
std::string portrait(const std::string& spawnTemplate, const std::string& cameraAt) {
  std::string spawn = spawnTemplate.empty()
                          ? ""
                          : R"({"spawn": ")" + spawnTemplate +
                                R"(", "id": "kind", "position": [-3, 0, 0], "rotation": [0, 180, 0],
                                                        "override": {")" +
                                spawnTemplate + R"(": {"enabled": false}}},)";
  return R"({"scene": "Level1", "settings": {"shoot_tutorial": 1}, "steps": [
      )" +
         kPastTheGuidance + R"(
      {"frames": 2},
      {"set": "#rig/LevelCamera:Camera.enabled", "value": false},
      {"create": {"name": "Portrait", "tag": "MainCamera", )" +
         cameraAt + R"(, "components": [{"type": "Camera", "fieldOfView": 40}]}},
      )" +
         spawn + R"(
      {"frames": 3}]})";
}

const Pixel skin = [](int r, int g, int b) { return r > 40 && r > g + 8 && r > b + 5; };
const Pixel darkBlue = [](int r, int g, int b) { return b > r + 25 && b > g + 20; };
const Pixel rotGreen = [](int r, int g, int b) { return g > r + 5 && g >= b && g > 25; };
const Pixel glowYellow = [](int r, int g, int b) { return r > 70 && g > 60 && 2 * b < g; };

// The player is a model with a face, hair and clothes, seen from the front.
TEST_F(PlayScreenTest, ThePlayerHasAFaceAndClothes) {
  fs::path content = SHAMBLE_SOURCE_CONTENT;
  ASSERT_TRUE(fs::exists(content / "models" / "Player.glb")) << "the player's model is not in the content";
  std::ofstream(dir / "portrait.json")
      << portrait("", R"("position": [2.6, 1.3, 0], "rotation": [5, -90, 0])");
  ASSERT_EQ(play(content, "", 18, dir / "portrait.json"), 0);
  RgbaImage image = shot();
  EXPECT_GT(share(image, {605, 95, 70, 50}, skin), 0.5);        // the face
  EXPECT_LT(share(image, {600, 40, 80, 20}, skin), 0.3);        // dark hair above it
  EXPECT_GT(share(image, {560, 300, 40, 80}, darkBlue), 0.6);   // the jacket
  EXPECT_LT(share(image, {612, 280, 50, 100}, darkBlue), 0.3);  // the shirt under it
}

// Each enemy kind is drawn as its own model, in the colours it is known by (its torso, seen from the
// front), and Monster4 with its glowing eyes.
TEST_F(PlayScreenTest, EachEnemyKindShowsItsModel) {
  fs::path content = SHAMBLE_SOURCE_CONTENT;
  struct Kind {
    const char* name;
    Pixel torso;
  };
  const Kind kinds[] = {
      {"Zombi2AI", [](int r, int, int b) { return b > r + 20; }},                     // a blue shirt
      {"WomanZombie", [](int r, int g, int b) { return r > g + 25 && r > b + 10; }},  // a red dress
      {"Zombie3AI", [](int r, int g, int b) { return r > b + 40 && g > b + 15; }},    // an orange jacket
      {"Monster4", [](int r, int g, int b) { return g > r && g > b + 3; }},           // olive rags
      {"Monster5", [](int r, int g, int b) { return r > g + 20 && r > b + 20; }},     // dark red hide
      {"Monster6",
       [](int r, int g, int b) { return r > 40 && std::abs(r - b) < 25 && std::abs(r - g) < 20; }},  // bone
      {"Monster7", [](int r, int g, int b) { return b > g + 10 && r > g + 5; }},                     // purple
      {"Monster8", [](int r, int g, int b) { return r > b + 15 && g > b + 5; }},                     // brown
      {"Monster9", [](int r, int g, int b) { return g > r + 15 && b > r + 10; }},                    // teal
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    ASSERT_TRUE(fs::exists(content / "templates" / (std::string(k.name) + ".json")))
        << "no template of the kind";
    std::ofstream(dir / "portrait.json")
        << portrait(k.name, R"("position": [-3, 1.3, -3], "rotation": [5, 0, 0])");
    ASSERT_EQ(play(content, "", 18, dir / "portrait.json"), 0);
    RgbaImage image = shot();
    EXPECT_GT(share(image, {615, 200, 50, 170}, k.torso), 0.2);
    if (std::string(k.name) == "Monster4") {
      EXPECT_GT(share(image, {600, 40, 90, 80}, rotGreen), 0.4);     // its rotting head
      EXPECT_GT(share(image, {620, 50, 90, 30}, glowYellow), 0.01);  // and glowing eyes
    }
  }
}

// A gas tank of the first level goes off: the blast lights the street and the house fronts behind it,
// then burns out into smoke.
TEST_F(PlayScreenTest, TheStreetWhileAnExplosionBurns) {
  fs::path content = SHAMBLE_SOURCE_CONTENT;
  if (!fs::exists(content / "scenes" / "Level1.json")) GTEST_SKIP() << "no first level in the content";
  const Pixel fire = [](int r, int g, int b) { return r > 200 && g > 140 && r >= b + 40; };
  // The player stands 11 units before the first pair of tanks, which the camera shows on the right.
  const Region aroundTheTanks{900, 300, 300, 170};
  auto at = [&](int frames, bool blast = true) {
    std::ofstream(dir / "blast.json")
        << R"({"scene": "Level1", "settings": {"shoot_tutorial": 1}, "steps": [
        )" + kPastTheGuidance +
               R"( {"set": "tag:Player.position", "value": [34, 0, 0]}, {"frames": 2})" +
               (blast ? R"(, {"call": "#tank1:GasTankHealth.TakeDamageShoot", "args": [1000]})" : "") + "]}";
    EXPECT_EQ(play(content, "", frames, dir / "blast.json"), 0);
    return share(shot(), aroundTheTanks, fire);
  };
  EXPECT_LT(at(8 + 3, false), 0.05) << "no fire before the blast (lit windows only)";
  EXPECT_GT(at(8 + 32), 0.2) << "burning half a second in";
  EXPECT_LT(at(8 + 300), 0.06) << "burnt out five seconds on";
}

// The first street on a phone's screen: its steps run in the window, and the screen rectangles of the
// widgets the steps print are read back from what the run prints.
struct PhoneRun {
  int width = 1280, height = 720;
  engine::ScreenInsets safeArea;
};

app::PlayOptions onPhone(app::PlayOptions o, const PhoneRun& run) {
  o.width = run.width;
  o.height = run.height;
  o.safeArea = run.safeArea;
  return o;
}
using Rects = std::map<std::string, Region>;

Rects printedRects(const std::string& printed) {
  Rects rects;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(":Image.rect = [");
    if (at == std::string::npos) continue;
    const auto from = line.rfind('/', at) + 1;
    float x, y, w, h;
    if (std::sscanf(line.c_str() + line.find('[', at), "[%f, %f, %f, %f]", &x, &y, &w, &h) == 4)
      rects[line.substr(from, at - from)] = {int(x), int(y), int(w), int(h)};
  }
  return rects;
}

std::string printRects(std::initializer_list<const char*> widgets) {
  std::string steps;
  for (const char* w : widgets) steps += std::string(R"(, {"print": ")") + w + R"(:Image.rect"})";
  return steps;
}

const char* const kControls[] = {"#rig/Controls/WalkLeft", "#rig/Controls/WalkRight", "#rig/Controls/Reload",
                                 "#rig/Controls/ChangeWeapon", "#rig/Controls/Pause"};

// The health bar and the controls, drawn where the layout puts them at 16:9, at 19.5:9 and at 19.5:9
// with a notch's insets; a held button shows its pressed look, and the bar follows the player's health.
TEST_F(PlayScreenTest, TheHudOnAPhonesScreenShowsHealthAndTheControls) {
  fs::path content = SHAMBLE_SOURCE_CONTENT;
  if (!fs::exists(content / "scenes" / "Level1.json")) GTEST_SKIP() << "no first level in the content";
  const Pixel bright = [](int r, int g, int b) { return r > 200 && g > 200 && b > 190; };
  const Pixel amber = [](int r, int g, int b) { return r > 220 && g > 150 && g < 225 && b < 110; };
  for (PhoneRun run :
       {PhoneRun{1280, 720, {}}, PhoneRun{1560, 720, {}}, PhoneRun{1560, 720, {88, 0, 44, 21}}}) {
    SCOPED_TRACE(std::to_string(run.width) + "x" + std::to_string(run.height) + " inset " +
                 std::to_string(int(run.safeArea.left)));
    std::string steps =
        R"({"scene": "Level1", "settings": {"shoot_tutorial": 1}, "steps": [)" + kPastTheGuidance +
        R"( {"frames": 2}, {"call": "PlayerHealth.TakeDamage", "args": [50]}, {"frames": 60},
                            {"pointer": "down", "over": "#rig/Controls/Reload"}, {"frames": 1})" +
        printRects({"#rig/Controls/WalkLeft", "#rig/Controls/WalkRight", "#rig/Controls/Reload",
                    "#rig/Controls/ChangeWeapon", "#rig/Controls/Pause", "#rig/LevelHud/Health",
                    "#rig/LevelHud/Health/Fill"}) +
        "]}";
    std::ofstream(dir / "hud.json") << steps;
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::runPlay(onPhone(playOptions(content, "", 6 + 2 + 60 + 2, dir / "hud.json"), run)), 0);
    const Rects rects = printedRects(testing::internal::GetCapturedStdout());
    RgbaImage image = shot();
    ASSERT_EQ(image.width, run.width) << "the picture takes the window's shape";
    ASSERT_EQ(rects.size(), 7u);
    const float scale = run.height / 720.0f * std::sqrt(run.width / 1280.0f * 720 / run.height);
    for (const char* name : {"WalkLeft", "WalkRight", "Reload", "ChangeWeapon", "Pause"}) {
      SCOPED_TRACE(name);
      const Region r = rects.at(name);
      EXPECT_GE(r.w, 110 * scale) << "a thumb's size: 9 mm on a phone";
      EXPECT_GE(r.x, run.safeArea.left) << "clear of the notch";
      EXPECT_LE(r.x + r.w, run.width - run.safeArea.right);
      EXPECT_LE(r.y + r.h, run.height - run.safeArea.bottom);
      EXPECT_GT(share(image, r, bright) + share(image, r, amber), 0.03) << "its icon";
    }
    EXPECT_GT(share(image, rects.at("Reload"), amber), 0.04) << "the held reload button lights its rim";
    EXPECT_LT(share(image, rects.at("WalkLeft"), amber), 0.01) << "the others are not pressed";
    const Region bar = rects.at("Health"), fill = rects.at("Fill");
    EXPECT_GE(bar.x, run.safeArea.left);
    EXPECT_NEAR(fill.w, bar.w / 2.0 - 8 * scale, 2) << "half the health, half the bar (inside its frame)";
    const Pixel filled = [](int r, int g, int b) { return r > 150 && g > 110 && b < 90; };  // amber at half
    EXPECT_GT(share(image, {fill.x + 4, fill.y + 4, fill.w - 8, fill.h - 8}, filled), 0.8);
    EXPECT_LT(share(image, {fill.x + fill.w + 6, fill.y + 4, fill.w - 12, fill.h - 8}, filled), 0.05)
        << "the lost half is empty";
  }
}

// A bite reddens the screen's edges in the frames after it, brightest on the biter's side, and they
// clear within a second.
TEST_F(PlayScreenTest, ABiteTurnsTheEdgesRedAndBackWithinASecond) {
  fs::path content = SHAMBLE_SOURCE_CONTENT;
  if (!fs::exists(content / "scenes" / "Level1.json")) GTEST_SKIP() << "no first level in the content";
  const Pixel red = [](int r, int g, int b) { return r > 90 && r > 2 * g + 20 && r > 2 * b + 20; };
  auto after =
      [&](int frames) {
        std::ofstream(dir / "bite.json")
            << R"({"scene": "Level1", "settings": {"shoot_tutorial": 1}, "steps": [)" + kPastTheGuidance +
                   R"( {"frames": 2},
        {"spawn": "Zombi2AI", "id": "biter", "parent": "tag:Game", "relativeTo": "tag:Player", "position": [-1.5, 0, 0],
         "override": {"Zombi2AI": {"enabled": false}}},
        {"frames": 1}, {"call": "PlayerHealth.TakeDamage", "args": [20]}]})";
        EXPECT_EQ(play(content, "", 6 + 3 + frames, dir / "bite.json"), 0);
        return shot();
      };
  const Region left{0, 150, 50, 300}, right{1230, 150, 50, 300}, middle{440, 200, 400, 150};
  RgbaImage hurt = after(3);
  EXPECT_GT(share(hurt, left, red), 0.6) << "the left edge, where the biter stands";
  EXPECT_GT(share(hurt, left, red), share(hurt, right, red) + 0.3) << "brighter than the far side";
  EXPECT_LT(share(hurt, middle, red), 0.02) << "the middle stays clear";
  RgbaImage later = after(60);
  EXPECT_LT(share(later, left, red), 0.05) << "gone within a second";
}

// The first guidance picture rings the walk buttons where they really are, at 16:9, at 19.5:9 and
// with a notch's insets pushing the buttons inward.
TEST_F(PlayScreenTest, TheGuidanceRingLiesOnTheRealWalkButton) {
  fs::path content = SHAMBLE_SOURCE_CONTENT;
  if (!fs::exists(content / "scenes" / "Level1.json")) GTEST_SKIP() << "no first level in the content";
  const Pixel ring = [](int r, int g, int b) { return r > 220 && g > 160 && g < 225 && b < 110; };
  for (PhoneRun run :
       {PhoneRun{1280, 720, {}}, PhoneRun{1560, 720, {}}, PhoneRun{1560, 720, {88, 0, 44, 21}}}) {
    SCOPED_TRACE(std::to_string(run.width) + "x" + std::to_string(run.height) + " inset " +
                 std::to_string(int(run.safeArea.left)));
    std::ofstream(dir / "guide.json")
        << R"({"scene": "Level1", "settings": {"shoot_tutorial": 1}, "steps": [{"frames": 2})" +
               printRects({"#rig/Controls/WalkLeft", "#rig/Controls/WalkRight"}) + "]}";
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::runPlay(onPhone(playOptions(content, "", 3, dir / "guide.json"), run)), 0);
    const Rects rects = printedRects(testing::internal::GetCapturedStdout());
    RgbaImage image = shot();
    for (const char* name : {"WalkLeft", "WalkRight"}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(rects.count(name));
      const Region button = rects.at(name);
      // The ring around it reaches 22 reference pixels beyond the button's edge: on its outer side
      // (the two rings meet between the buttons) and below it (the hand covers the right one's top).
      const float cx = button.x + button.w / 2.0f, cy = button.y + button.h / 2.0f;
      const float outside = 22 * button.w / 140.0f;
      int outer = -1, bottom = -1;
      double bottomX = 0;
      int bottomCount = 0;
      for (int y = int(cy); y < std::min(image.height, button.y + button.h + button.h / 4); ++y)
        for (int x = std::max(0, button.x - button.w / 4);
             x < std::min(image.width, button.x + button.w + button.w / 4); ++x) {
          const std::uint8_t* p = image.at(x, y);
          if (!ring(p[0], p[1], p[2])) continue;
          const bool outerSide = std::string(name) == "WalkLeft" ? x < cx : x > cx;
          if (outerSide && y < cy + 6)
            outer =
                std::string(name) == "WalkLeft" ? (outer < 0 ? x : std::min(outer, x)) : std::max(outer, x);
          if (std::abs(x - cx) < button.w / 3.0f) {
            if (y > bottom) bottom = y, bottomX = 0, bottomCount = 0;
            if (y == bottom) bottomX += x, ++bottomCount;
          }
        }
      ASSERT_GE(outer, 0) << "no ring drawn beside the button";
      ASSERT_GT(bottomCount, 0) << "no ring drawn below the button";
      const float beside = std::string(name) == "WalkLeft" ? button.x - outer : outer - (button.x + button.w);
      EXPECT_NEAR(beside, outside, 4) << "the ring hugs the button's outer edge";
      EXPECT_NEAR(bottom - (button.y + button.h), outside, 4) << "and its lower edge";
      EXPECT_NEAR(bottomX / bottomCount, cx, 4) << "centred under it";
    }
  }
}

// A vector a step printed ("PATH = [x, y, z]"), from what the run printed.
engine::Vec3 printedVec3(const std::string& printed, const std::string& path) {
  engine::Vec3 v{};
  const auto at = printed.find(path + " = [");
  if (at != std::string::npos)
    std::sscanf(printed.c_str() + at + path.size() + 3, "[%f, %f, %f]", &v.x, &v.y, &v.z);
  return v;
}

// A touch on a zombie marks it: the marker shows just over its head where the level camera sees that
// point, at 16:9 and across the wider 19.5:9 picture, for a zombie in the middle and one far to the
// right that only the wide picture shows.
TEST_F(PlayScreenTest, TheTargetMarkerShowsOverTheTouchedZombie) {
  fs::path content = SHAMBLE_SOURCE_CONTENT;
  if (!fs::exists(content / "scenes" / "Level1.json")) GTEST_SKIP() << "no first level in the content";
  struct Case {
    int width;
    float ahead;
  };
  for (Case c : {Case{1280, 5}, Case{1560, 5}, Case{1560, 14}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x720, " + std::to_string(int(c.ahead)) + " ahead");
    std::ofstream(dir / "mark.json")
        << R"({"scene": "Level1", "settings": {"shoot_tutorial": 1}, "steps": [)" + kPastTheGuidance +
               R"( {"frames": 2},
        {"set": "PlayerControll.pistol1CurrentAmunition", "value": 0, "note": "touches select but never shoot"},
        {"set": "PlayerControll.pistol1TotalAmunition", "value": 0},
        {"set": "ButtonHandler.totalWeapon", "value": 1},
        {"spawn": "Zombi2AI", "id": "z", "parent": "tag:Game", "relativeTo": "tag:Player", "position": [)" +
               std::to_string(c.ahead) + R"(, 0, 0], "override": {"Zombi2AI": {"enabled": false}}},
        {"frames": 2}, {"pointer": "down", "over": "#z/Torso"}, {"frames": 3}, {"pointer": "up"}, {"frames": 2},
        {"expect": "PlayerControll.objectTouchedPosition.name", "eq": "Torso"},
        {"print": "name:SelectionMarker.position"}, {"print": "#rig/LevelCamera.position"},
        {"print": "#rig/LevelCamera.rotation"}, {"print": "#rig/LevelCamera:Camera.fieldOfView"}]})";
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::runPlay(onPhone(playOptions(content, "", 6 + 2 + 2 + 3 + 2 + 1, dir / "mark.json"),
                                   PhoneRun{c.width, 720, {}})),
              0);
    const std::string printed = testing::internal::GetCapturedStdout();
    RgbaImage image = shot();
    ASSERT_EQ(image.width, c.width);
    // Where the camera (pitched down about its x axis) sees the marker's centre.
    const engine::Vec3 marker = printedVec3(printed, "name:SelectionMarker.position");
    const engine::Vec3 camera = printedVec3(printed, "#rig/LevelCamera.position");
    const engine::Vec3 turn = printedVec3(printed, "#rig/LevelCamera.rotation");
    const float fov = std::stof(printed.substr(printed.find("fieldOfView = ") + 14));
    ASSERT_GT(fov, 0) << printed;
    const float pitch = turn.x * 3.14159265f / 180, t = std::tan(fov / 2 * 3.14159265f / 180);
    const engine::Vec3 d = marker - camera;
    const float y = d.y * std::cos(pitch) + d.z * std::sin(pitch);
    const float z = -d.y * std::sin(pitch) + d.z * std::cos(pitch);
    const int sx = int(c.width / 2.0f + d.x / z / t * 360), sy = int(360 - y / z / t * 360);
    ASSERT_TRUE(sx > 30 && sx < c.width - 30 && sy > 30 && sy < 690)
        << "the marker's place is in the picture";
    EXPECT_GT(share(image, {sx - 30, sy - 30, 60, 60}, reddish), 0.05)
        << "the red ring at " << sx << ", " << sy;
    EXPECT_LT(share(image, {sx - 30, sy + 120, 60, 60}, reddish), 0.01) << "not on the zombie's body";
  }
}

#ifdef SHAMBLE_BINARY
// The same through the command line, as a user or a script would run it.
TEST_F(PlayScreenTest, TheCommandLineRunsTheWindow) {
  fs::path content = knownContent(dir);
  // Its own process loads and unloads the system's GL and sound libraries once, and a sanitizer build
  // would count what they keep at load time as leaked; our code's leaks are checked in this process.
  std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + SHAMBLE_BINARY +
                        "' play Known --content '" + content.string() + "' --data-dir '" +
                        (dir / "data").string() + "' --frames 3 --mute --screenshot '" +
                        (dir / "shot.png").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  RgbaImage image = shot();
  EXPECT_GT(share(image, {432 - 25, 360 - 25, 50, 50}, reddish), 0.95);
}

// The closing line and the `--stats` file give the same figures: frames a second as the median and
// the slowest 60 frames in a row, and the world's draw scale, which a counted run holds at full.
TEST_F(PlayScreenTest, TheStatisticsFileHoldsTheClosingLinesFigures) {
  fs::path content = knownContent(dir);
  const fs::path stats = dir / "stats.json", out = dir / "out.txt";
  std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + SHAMBLE_BINARY +
                        "' play Known --content '" + content.string() + "' --data-dir '" +
                        (dir / "data").string() + "' --frames 90 --mute --stats '" + stats.string() +
                        "' > '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream file(stats);
  const nlohmann::json j = nlohmann::json::parse(file);
  EXPECT_EQ(j["frames"], 90);
  const double median = j["fps"]["median"], slowest = j["fps"]["slowest60"];
  EXPECT_GT(median, 0);
  EXPECT_GT(slowest, 0);
  EXPECT_NEAR(j["frameMs"]["slowest60"].get<double>(), 1000 / slowest, 0.01);
  EXPECT_EQ(j["scale"]["min"], 1.0);
  EXPECT_EQ(j["scale"]["median"], 1.0);
  EXPECT_EQ(j["scale"]["belowFull"], 0.0);
  std::ifstream printed(out);
  const std::string text((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
  const size_t line = text.find("shamble play: ");
  ASSERT_NE(line, std::string::npos) << text;
  int frames = 0;
  double printedMedian = 0, printedSlowest = 0;
  ASSERT_EQ(std::sscanf(text.c_str() + line,
                        "shamble play: %d frames, %lf frames a second median, slowest 60 frames in a row %lf",
                        &frames, &printedMedian, &printedSlowest),
            3)
      << text;
  EXPECT_EQ(frames, 90);
  EXPECT_NEAR(printedMedian, median, 0.051);
  EXPECT_NEAR(printedSlowest, slowest, 0.051);
  EXPECT_NE(text.find("scale min 1.00 median 1.00, 0.0% of frames below 1.0"), std::string::npos) << text;
}

// A scripted run's "settings" and save stay in a folder of its own, which goes when the run ends, unless
// a data folder is given; the player's own folder is never touched.
TEST_F(PlayScreenTest, AScriptFromTheCommandLineLeavesThePlayersDataAlone) {
  fs::path content = knownContent(dir);
  fs::create_directories(dir / "home");
  fs::create_directories(dir / "tmp");
  std::ofstream(dir / "tutorial.json") << R"({"scene": "Known", "settings": {"shoot_tutorial": 1}, "steps": [
      {"expect": "Settings.shoot_tutorial", "eq": 1}]})";
  auto run = [&](const std::string& more) {
    std::string command = "env -u SHAMBLE_DATA_DIR -u XDG_DATA_HOME HOME='" + (dir / "home").string() +
                          "' TMPDIR='" + (dir / "tmp").string() + "' ASAN_OPTIONS=detect_leaks=0 '" +
                          SHAMBLE_BINARY + "' play --content '" + content.string() +
                          "' --frames 2 --mute --script '" + (dir / "tutorial.json").string() + "' " + more +
                          " >/dev/null";
    return std::system(command.c_str());
  };
  ASSERT_EQ(run(""), 0);
  EXPECT_FALSE(fs::exists(dir / "home" / ".local" / "share" / "shamble" / "settings.json"));
  EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the run's own folder is gone";
  ASSERT_EQ(run("--data-dir '" + (dir / "given").string() + "'"), 0);
  EXPECT_TRUE(fs::exists(dir / "given" / "settings.json")) << "a folder given is the run's";
  EXPECT_FALSE(fs::exists(dir / "home" / ".local" / "share" / "shamble"));
}
#endif

// A stored navigation mesh that no longer reads costs a bake, not the level: the window opens, with the
// same warning a headless run gives.
TEST_F(PlayScreenTest, ADamagedStoredNavigationMeshIsBakedAgainWithAWarning) {
  fs::path content = knownContent(dir);
  std::ofstream(content / "scenes" / "Known.navmesh") << "not a navigation mesh";
  testing::internal::CaptureStdout();
  EXPECT_EQ(play(content, "Known", 2), 0);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("warning: navigation: "), std::string::npos) << printed;
  EXPECT_NE(printed.find("baking the scene instead"), std::string::npos) << printed;
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

// No display is needed for these.
TEST_F(PlayFolderTest, BrokenScenesAndBadScriptsEndBeforeAWindowOpens) {
  fs::path content = knownContent(dir);
  std::ofstream(content / "scenes" / "Broken.json") << R"({"name": "Broken", "objects": [
      {"name": "Thing", "components": [{"type": "MeshRenderer", "shape": "teapot"}]}]})";
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(content, "Broken", 1), 1);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Broken.json"), std::string::npos) << printed;
  EXPECT_NE(printed.find("MeshRenderer.shape"), std::string::npos) << printed;
  EXPECT_FALSE(fs::exists(dir / "shot.png"));

  std::ofstream(dir / "bad.json") << "{";
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(content, "Known", 1, dir / "bad.json"), 2);
  printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("bad.json"), std::string::npos) << printed;
  EXPECT_EQ(play(content, "NoSuchScene", 1), 1);

  // A value nested 20,000 deep is refused as the file it is, never walked.
  std::ofstream(dir / "deep.json") << R"({"scene": "Known", "steps": [{"set": "Time.timeScale", "value": )"
                                   << std::string(20000, '[') << 1 << std::string(20000, ']') << "}]}";
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(content, "Known", 1, dir / "deep.json"), 2);
  printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("nesting deeper than 128 levels"), std::string::npos) << printed;
}

}  // namespace
