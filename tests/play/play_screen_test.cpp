// `shamble play --frames N --screenshot FILE` in a real window: the pictures are checked by colour
// regions, not exact pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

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
  std::array<double, 3> skyMean = mean(image, {0, 72, 1150, 16}),
                        streetMean = mean(image, {0, 420, 1280, 80});
  EXPECT_GT(share(image, {0, 72, 1150, 16}, nightSky), 0.75);
  EXPECT_GT(skyMean[2], skyMean[1]) << "a blue-purple night sky";
  EXPECT_GT(skyMean[0], skyMean[1]) << "purple toward the horizon";
  EXPECT_GT(share(image, {0, 230, 1280, 160}, warmLight), 0.003);  // lit windows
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
  const Pixel fire = [](int r, int g, int b) { return r > 200 && g > 140 && r >= b + 40; };
  const Region aroundTheTanks{1000, 250, 280, 170};
  auto at = [&](int frames) {
    std::ofstream(dir / "blast.json") << R"({"scene": "Level1", "settings": {"shoot_tutorial": 1}, "steps": [
        )" + kPastTheGuidance + R"( {"call": "#tank1:GasTankHealth.TakeDamageShoot", "args": [1000]}]})";
    EXPECT_EQ(play(content, "", frames, dir / "blast.json"), 0);
    return share(shot(), aroundTheTanks, fire);
  };
  ASSERT_EQ(play(content, "Level1", 3), 0);
  EXPECT_LT(share(shot(), aroundTheTanks, fire), 0.05) << "no fire before the blast (lit windows only)";
  EXPECT_GT(at(6 + 32), 0.2) << "burning half a second in";
  EXPECT_LT(at(6 + 300), 0.06) << "burnt out five seconds on";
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
