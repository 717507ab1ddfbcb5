// Draws known frames into a real window and checks the picture by colour regions.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/render/display.h"
#include "engine/render/font_file.h"
#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"
#include "engine/render/tests/window_test.h"
// Last: the X headers define short macros that other headers use as names.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status

namespace engine::render {
namespace {

namespace fs = std::filesystem;

using Pixel = std::function<bool(int r, int g, int b)>;

// Share of the pixels in `area` (top-left origin) for which `test` holds.
double share(const RgbaImage& image, Rect area, const Pixel& test) {
  int hits = 0, total = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y)
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.w); ++x) {
      const std::uint8_t* p = image.at(x, y);
      hits += test(p[0], p[1], p[2]);
      ++total;
    }
  return total ? static_cast<double>(hits) / total : 0;
}

const Pixel reddish = [](int r, int g, int b) { return r > 100 && r > 2 * g && r > 2 * b; };
const Pixel greenish = [](int r, int g, int b) { return g > 100 && g > 2 * r && g > 2 * b; };
const Pixel black = [](int r, int g, int b) { return r < 8 && g < 8 && b < 8; };
const Pixel white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
const Pixel yellow = [](int r, int g, int b) { return r > 200 && g > 200 && b < 80; };
const Pixel magenta = [](int r, int g, int b) { return r > 200 && g < 60 && b > 200; };
const Pixel background = [](int r, int g, int b) { return b > 80 && b > r + 30 && b > g + 10; };

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SHAMBLE_NEEDS_DISPLAY();
    std::string error;
    display = Display::open({"render test", 1280, 720, false, false}, &error);
    ASSERT_TRUE(display) << error;
    renderer = Renderer::create(findFontFile("DejaVuSans.ttf"), &error);
    ASSERT_TRUE(renderer) << error;
    display->drawableSize(width, height);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
  }

  RgbaImage draw(const DrawList& list, Rect picture) {
    renderer->render(list, picture, width, height);
    RgbaImage image = renderer->readPixels(width, height);
    display->present();
    // To look at the pictures: SHAMBLE_TEST_SHOTS=folder.
    if (const char* folder = std::getenv("SHAMBLE_TEST_SHOTS")) {
      std::string error, name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      savePng(fs::path(folder) / (name + ".png"), image, &error);
    }
    return image;
  }

  // The camera 10 units before the origin looking along +z: x right, y up on screen.
  static DrawList streetScene() {
    DrawList list;
    list.hasCamera = true;
    list.camera.position = {0, 0, -10};
    list.camera.fieldOfView = 60;
    list.camera.background = {0.1f, 0.2f, 0.6f, 1};
    list.ambient = {0.2f, 0.2f, 0.2f, 1};
    list.lights.push_back(
        {LightKind::Directional, {}, Vec3{0.3f, -0.4f, 1}.normalized(), {1, 1, 1, 1}, 1, 0, 0});
    list.meshes.push_back(
        {Shape::Box, Mat4::trs({-3, 0, 0}, Quat::euler(0, 30, 0), {2, 2, 2}), {1, 0, 0, 1}});
    list.meshes.push_back({Shape::Sphere, Mat4::trs({3, 0, 0}, {}, {2, 2, 2}), {0, 1, 0, 1}});
    return list;
  }

  std::unique_ptr<Display> display;
  std::unique_ptr<Renderer> renderer;
  int width = 0, height = 0;
};

// Screen point of a world point for streetScene's camera, top-left origin.
Vec2 screenOf(Vec3 world, float w, float h) {
  Mat4 vp = Mat4::perspective(60, w / h, 0.3f, 1000) * Mat4::trs({0, 0, -10}, {}, Vec3::one()).inverse();
  Vec3 ndc = vp.projectPoint(world);
  return {(ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h};
}

UiItem panel(Rect r, Color c) {
  UiItem item;
  item.rect = r;
  item.color = c;
  return item;
}

Rect around(Vec2 p, float half) {
  return {p.x - half, p.y - half, 2 * half, 2 * half};
}

TEST_F(ScreenTest, LitMeshesSitWhereTheCameraSeesThem) {
  RgbaImage image = draw(streetScene(), {0, 0, 1280, 720});
  EXPECT_GT(share(image, around(screenOf({-3, 0, 0}, 1280, 720), 30), reddish), 0.95);
  EXPECT_GT(share(image, around(screenOf({3, 0, 0}, 1280, 720), 30), greenish), 0.95);
  EXPECT_GT(share(image, {0, 0, 1280, 60}, background), 0.99);
  // A lit face is brighter than the ambient colour alone.
  const std::uint8_t* centre = image.at(static_cast<int>(screenOf({3, 0, -1}, 1280, 720).x),
                                        static_cast<int>(screenOf({3, 0, -1}, 1280, 720).y));
  EXPECT_GT(centre[1], 0.2 * 255 + 40);
}

TEST_F(ScreenTest, ManyInstancesShareOneDrawCallPerShape) {
  DrawList list = streetScene();
  for (int i = 0; i < 2000; ++i)
    list.meshes.push_back(
        {Shape::Box,
         Mat4::trs({float(i % 50) - 25, float(i / 50) * 0.2f - 8, 30}, {}, {0.5f, 0.1f, 0.5f}),
         {1, 1, 0, 1}});
  draw(list, {0, 0, 1280, 720});
  EXPECT_EQ(renderer->stats().meshes, 2002);
  EXPECT_EQ(renderer->stats().drawCalls, 2);  // boxes and spheres
}

TEST_F(ScreenTest, PointLightsLightOnlyWithinTheirRange) {
  DrawList list = streetScene();
  list.lights.clear();
  list.ambient = {0.05f, 0.05f, 0.05f, 1};
  list.meshes.clear();
  // A white wall facing the camera, lit red near its left end only.
  list.meshes.push_back({Shape::Quad, Mat4::trs({0, 0, 0}, {}, {20, 10, 1}), {1, 1, 1, 1}});
  list.lights.push_back({LightKind::Point, {-4, 0, -1}, {}, {1, 0.1f, 0.1f, 1}, 3, 3, 0});
  list.lights.push_back({LightKind::Point, {4, 0, -1}, {}, {0, 1, 0, 1}, 0, 3, 0});  // switched off
  list.lights.push_back(
      {LightKind::Point, {500, 0, 0}, {}, {0, 0, 1, 1}, 5, 3, 0});  // reaches nothing in view
  list.meshes.push_back({Shape::Box, Mat4::trs({-500, 0, 0}, {}, Vec3::one()), {1, 1, 1, 1}});  // out of view
  RgbaImage image = draw(list, {0, 0, 1280, 720});
  EXPECT_EQ(renderer->stats().lightsInView, 1);
  EXPECT_EQ(renderer->stats().meshesInView, 1);
  EXPECT_GT(share(image, around(screenOf({-4, 0, 0}, 1280, 720), 20), reddish), 0.95);
  EXPECT_GT(share(image, around(screenOf({4, 0, 0}, 1280, 720), 20),
                  [](int r, int g, int b) { return r < 30 && g < 30 && b < 30; }),
            0.95);
}

TEST_F(ScreenTest, LinesParticlesAndUiDrawOnTop) {
  DrawList list = streetScene();
  list.lines.push_back({{{-8, 3, -2}, {8, 3, -2}}, 0.2f, {1, 1, 0, 1}});
  list.lines.push_back({{{-8, 1.5f, -2}, {8, 1.5f, -2}}, 0.001f, {1, 1, 0, 1}});  // far thinner than a pixel
  list.particles.push_back({{0, -3, -2}, 1.5f, {1, 1, 1, 1}, false});
  list.ui.push_back(panel({20, 20, 100, 50}, {1, 0, 1, 1}));
  list.ui.push_back(panel({20, 100, 100, 50}, {1, 0, 1, 0}));  // fully faded: not drawn
  UiItem label;
  label.rect = {300, 600, 680, 100};
  label.text = "HELLO";
  label.fontSize = 80;
  label.hAlign = HAlign::Center;
  label.vAlign = VAlign::Middle;
  list.ui.push_back(label);
  RgbaImage image = draw(list, {0, 0, 1280, 720});

  Vec2 lineMid = screenOf({0, 3, -2}, 1280, 720);
  EXPECT_GT(share(image, {lineMid.x - 200, lineMid.y - 2, 400, 4}, yellow), 0.95);
  Vec2 thinMid = screenOf({0, 1.5f, -2}, 1280, 720);
  EXPECT_GT(share(image, {thinMid.x - 200, thinMid.y - 2, 400, 4}, yellow), 0.2);  // still a line you can see
  EXPECT_GT(share(image, around(screenOf({0, -3, -2}, 1280, 720), 8), white), 0.95);
  EXPECT_GT(share(image, {25, 25, 90, 40}, magenta), 0.99);
  EXPECT_LT(share(image, {25, 105, 90, 40}, magenta), 0.01);
  if (renderer->fontError().empty()) {
    double inked = share(image, {300, 600, 680, 100}, white);
    EXPECT_GT(inked, 0.03);
    EXPECT_LT(inked, 0.5);
    EXPECT_LT(share(image, {300, 600, 150, 100}, white), 0.001);  // centred: the left end is bare
  }
}

TEST_F(ScreenTest, PicturesKeepTheirTopRowAtTheTop) {
  RgbaImage picture;
  picture.width = 2, picture.height = 2;
  picture.pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};  // red over green
  fs::path file = fs::temp_directory_path() / ("shamble-screen-" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(savePng(file, picture, &error)) << error;
  TextureId id = renderer->loadTexture(file, &error);
  ASSERT_NE(id, 0u) << error;
  EXPECT_EQ(renderer->loadTexture(file, &error), id);
  int w = 0, h = 0;
  renderer->textureSize(id, w, h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(renderer->loadTexture(file.string() + ".missing", &error), 0u);
  EXPECT_NE(error.find(".missing"), std::string::npos);

  DrawList list;
  UiItem item;
  item.rect = {600, 300, 200, 200};
  item.texture = id;
  list.ui.push_back(item);
  RgbaImage image = draw(list, {0, 0, 1280, 720});
  EXPECT_GT(share(image, {620, 310, 160, 30}, reddish), 0.99);
  EXPECT_GT(share(image, {620, 460, 160, 30}, greenish), 0.99);
  fs::remove(file);
}

TEST_F(ScreenTest, CameraViewportAndLetterboxLeaveBlackBars) {
  DrawList list = streetScene();
  list.camera.viewport = {0, 0, 0.5f, 1};
  list.ui.push_back(panel({0, 0, 960, 540}, {1, 1, 1, 0.0001f}));
  // The picture is 960 x 540 at the top-left of the drawable: the rest is bars.
  RgbaImage image = draw(list, {0, 0, 960, 540});
  EXPECT_GT(share(image, {10, 10, 400, 40}, background), 0.99);  // the camera's half
  EXPECT_GT(share(image, {500, 10, 400, 40}, black), 0.99);      // the picture's other half
  EXPECT_GT(share(image, {980, 0, 300, 720}, black), 0.99);      // the bar at the right
  EXPECT_GT(share(image, {0, 560, 1280, 160}, black), 0.99);     // and below
}

TEST_F(ScreenTest, ScreenshotsRoundTripThroughPng) {
  RgbaImage image = draw(streetScene(), {0, 0, 1280, 720});
  fs::path file = fs::temp_directory_path() / ("shamble-shot-" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(savePng(file, image, &error)) << error;
  auto back = loadPng(file);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->pixels, image.pixels);
  fs::remove(file);
}

// An opaque picture over the whole picture (a splash) hides the world and the interface under it,
// which are then not drawn at all; one that lets anything through does not.
TEST_F(ScreenTest, AnOpaquePictureOverEverythingHidesTheWorld) {
  RgbaImage solid;
  solid.width = solid.height = 2;
  solid.pixels.assign(16, 255);
  RgbaImage holed = solid;
  holed.pixels[7] = 200;  // one pixel not quite opaque
  const TextureId opaque = renderer->addTexture(solid), seeThrough = renderer->addTexture(holed);
  struct Case {
    const char* what;
    TextureId texture;
    Rect rect;
    float alpha;
    bool worldDrawn;
  };
  const Case cases[] = {
      {"an opaque picture over all of it", opaque, {0, 0, 1280, 720}, 1, false},
      {"a plain colour over all of it", 0, {-10, -10, 1300, 740}, 1, false},
      {"a picture with a pixel to see through", seeThrough, {0, 0, 1280, 720}, 1, true},
      {"an opaque picture faded a little", opaque, {0, 0, 1280, 720}, 0.95f, true},
      {"an opaque picture short of an edge", opaque, {0, 0, 1280, 719}, 1, true},
  };
  for (const Case& c : cases) {
    DrawList list = streetScene();
    list.ui.push_back(panel({20, 20, 100, 50}, {1, 0, 1, 1}));  // under the cover
    UiItem cover = panel(c.rect, {1, 1, 1, c.alpha});
    cover.texture = c.texture;
    list.ui.push_back(cover);
    const RgbaImage image = draw(list, {0, 0, 1280, 720});
    EXPECT_EQ(renderer->stats().meshesInView > 0, c.worldDrawn) << c.what;
    if (!c.worldDrawn) {
      EXPECT_GT(share(image, {0, 0, 1280, 720}, white), 0.999) << c.what;
    }
  }
}

// The largest difference of any channel between two pictures inside `area`.
int largestDifference(const RgbaImage& a, const RgbaImage& b, Rect area) {
  int worst = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y)
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.w); ++x)
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
  return worst;
}

// A wall facing the camera, lit by a red light near its left and a green one near its right: short
// enough to be drawn whole, or part of a long wall that is drawn in pieces (each with the lights that
// reach it), with a world texture or without, it looks the same, and no crack opens between pieces.
TEST_F(ScreenTest, ALongWallInPiecesLooksAsItDoesWhole) {
  RgbaImage checker;
  checker.width = checker.height = 8;
  for (int i = 0; i < 64; ++i) {
    const std::uint8_t v = ((i % 8) / 4 + (i / 32)) % 2 ? 230 : 120;
    checker.pixels.insert(checker.pixels.end(), {v, v, v, 255});
  }
  const TextureId texture = renderer->addTexture(checker, true);
  for (bool textured : {false, true}) {
    SCOPED_TRACE(textured ? "textured" : "plain");
    auto scene = [&](float width) {
      DrawList list = streetScene();
      list.lights.clear(), list.meshes.clear();
      list.ambient = {0.1f, 0.1f, 0.1f, 1};
      list.lights.push_back({LightKind::Point, {-1.5f, 0.5f, -1}, {}, {1, 0.2f, 0.2f, 1}, 2, 3, 0});
      list.lights.push_back({LightKind::Point, {1.5f, -0.5f, -1}, {}, {0.2f, 1, 0.2f, 1}, 2, 3, 0});
      MeshInstance wall{Shape::Box, Mat4::trs({0, 0, 0.5f}, {}, {width, 6, 1}), {1, 1, 1, 1}};
      if (textured) wall.texture = texture, wall.textureScale = 0.5f;
      list.meshes.push_back(wall);
      return list;
    };
    const RgbaImage whole = draw(scene(6), {0, 0, 1280, 720});
    const RgbaImage pieces = draw(scene(300), {0, 0, 1280, 720});
    const Vec2 topLeft = screenOf({-2.9f, 2.9f, 0}, 1280, 720),
               bottomRight = screenOf({2.9f, -2.9f, 0}, 1280, 720);
    const Rect wallArea{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    EXPECT_LE(largestDifference(whole, pieces, wallArea), 2);
    EXPECT_GT(share(pieces, around(screenOf({-1.5f, 0.5f, 0}, 1280, 720), 10), reddish), 0.9);
    EXPECT_GT(share(pieces, around(screenOf({1.5f, -0.5f, 0}, 1280, 720), 10), greenish), 0.9);
    EXPECT_EQ(share(pieces, {0, wallArea.y, 1280, wallArea.h}, background), 0.0);
  }
}

// Each object takes up to four point lights (its program made for that many), each lighting its own
// part of it; and a spot light lights what is inside its cone only.
TEST_F(ScreenTest, AnObjectIsLitByEachOfItsLights) {
  const Vec3 at[4] = {{-4.5f, 0, -1}, {-1.5f, 0, -1}, {1.5f, 0, -1}, {4.5f, 0, -1}};
  const Color colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  const Pixel looks[4] = {reddish, greenish,
                          [](int r, int g, int b) { return b > 100 && b > 2 * r && b > 2 * g; },
                          [](int r, int g, int b) { return r > 100 && g > 100 && b < r / 2; }};
  const Pixel dark = [](int r, int g, int b) { return r < 30 && g < 30 && b < 30; };
  auto wall = [] {
    DrawList list = streetScene();
    list.lights.clear(), list.meshes.clear();
    list.ambient = {0.02f, 0.02f, 0.02f, 1};
    list.meshes.push_back({Shape::Quad, Mat4::trs({0, 0, 0}, {}, {12, 6, 1}), {1, 1, 1, 1}});
    return list;
  };
  for (int count = 1; count <= 4; ++count) {
    SCOPED_TRACE(std::to_string(count) + " lights");
    DrawList list = wall();
    for (int k = 0; k < count; ++k)
      list.lights.push_back({LightKind::Point, at[k], {}, colours[k], 2, 1.4f, 0});
    const RgbaImage image = draw(list, {0, 0, 1280, 720});
    for (int k = 0; k < 4; ++k)
      EXPECT_GT(share(image, around(screenOf({at[k].x, 0, 0}, 1280, 720), 6), k < count ? looks[k] : dark),
                0.9)
          << "light " << k;
  }
  DrawList list = wall();
  list.lights.push_back({LightKind::Spot, {0, 0, -3}, {0, 0, 1}, {1, 1, 1, 1}, 2, 10, 20});
  const RgbaImage image = draw(list, {0, 0, 1280, 720});
  EXPECT_GT(share(image, around(screenOf({0, 0, 0}, 1280, 720), 6), white), 0.9);
  EXPECT_GT(share(image, around(screenOf({1.5f, 0, 0}, 1280, 720), 6), dark), 0.9);
}

// The sky is painted afresh only when the view turns: a camera that moves without turning sees the
// very same sky, and a turned one sees what a renderer that never saw the first view draws.
TEST_F(ScreenTest, TheSkyTurnsWithTheViewAndNotWithItsPlace) {
  auto sky = [](Vec3 position, float yaw) {
    DrawList list;
    list.hasCamera = true;
    list.camera.position = position;
    list.camera.rotation = Quat::euler(-10, yaw, 0);
    list.environment.sky = true;
    return list;
  };
  const RgbaImage first = draw(sky({0, 0, 0}, 0), {0, 0, 1280, 720});
  EXPECT_TRUE(draw(sky({50, 3, -7}, 0), {0, 0, 1280, 720}).pixels == first.pixels);
  const RgbaImage turned = draw(sky({0, 0, 0}, 40), {0, 0, 1280, 720});
  EXPECT_FALSE(turned.pixels == first.pixels);
  std::string error;
  std::unique_ptr<Renderer> fresh = Renderer::create({}, &error);
  ASSERT_TRUE(fresh) << error;
  fresh->render(sky({0, 0, 0}, 40), {0, 0, 1280, 720}, width, height);
  EXPECT_TRUE(fresh->readPixels(width, height).pixels == turned.pixels);
}

// The window's size as the X server has it: what the picture must fit, whatever SDL believes. From
// the X library SDL loads, as the display does.
bool serverSize(SDL_Window* window, int& width, int& height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  static void* library = SDL_LoadObject("libX11.so.6");
  if (!library) return false;
  using Geometry =
      int (*)(::Display*, ::Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  using Sync = int (*)(::Display*, int);
  auto geometry = reinterpret_cast<Geometry>(SDL_LoadFunction(library, "XGetGeometry"));
  auto sync = reinterpret_cast<Sync>(SDL_LoadFunction(library, "XSync"));
  if (!geometry || !sync) return false;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  sync(info.info.x11.display, 0);
  if (!geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

TEST(WindowSizes, FullScreenAndBackKeepTheLetterboxedPictureWhole) {
  SHAMBLE_NEEDS_DISPLAY();
  std::string error;
  std::unique_ptr<Display> display = Display::open({"window sizes", 960, 540, false, true}, &error);
  ASSERT_TRUE(display) << error;
  int probe = 0;
  if (!serverSize(display->window(), probe, probe)) GTEST_SKIP() << "not an X11 window";
  std::unique_ptr<Renderer> renderer = Renderer::create(findFontFile("DejaVuSans.ttf"), &error);
  ASSERT_TRUE(renderer) << error;
  SDL_Rect desktop{};
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(display->window()), &desktop), 0);

  struct Step {
    const char* what;
    std::function<void()> act;
    int width, height;  // the window as the player sees it
  };
  const Step steps[] = {
      {"a window", [] {}, 960, 540},
      {"full screen", [&] { display->setFullscreen(true); }, desktop.w, desktop.h},
      {"back", [&] { display->setFullscreen(false); }, 960, 540},
      {"a resized window", [&] { SDL_SetWindowSize(display->window(), 800, 600); }, 800, 600},
      {"full screen again", [&] { display->setFullscreen(true); }, desktop.w, desktop.h},
      {"back again", [&] { display->setFullscreen(false); }, 800, 600},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    for (int i = 0; i < 5; ++i) {
      SDL_PumpEvents();
      SDL_Delay(10);
    }
    int sw = 0, sh = 0, dw = 0, dh = 0;
    ASSERT_TRUE(serverSize(display->window(), sw, sh));
    display->drawableSize(dw, dh);
    EXPECT_EQ(sw, step.width);
    EXPECT_EQ(sh, step.height);
    ASSERT_EQ(dw, sw) << "the picture is drawn for another size than the window's";
    ASSERT_EQ(dh, sh);

    // The whole picture, letterboxed: its four corners show, the bars around it stay black.
    Rect picture = fitPicture(dw, dh);
    DrawList list;
    list.ui.push_back(panel({0, 0, picture.w, picture.h}, {1, 0, 1, 1}));
    renderer->render(list, picture, dw, dh);
    RgbaImage image = renderer->readPixels(dw, dh);
    display->present();
    const float c = 12;
    for (Rect corner : {Rect{picture.x, picture.y, c, c}, Rect{picture.x + picture.w - c, picture.y, c, c},
                        Rect{picture.x, picture.y + picture.h - c, c, c},
                        Rect{picture.x + picture.w - c, picture.y + picture.h - c, c, c}})
      EXPECT_GT(share(image, corner, magenta), 0.99) << "corner at " << corner.x << ", " << corner.y;
    if (picture.y >= c) {
      EXPECT_GT(share(image, {0, 0, float(dw), c}, black), 0.99) << "the bar above";
    }
  }
}

}  // namespace
}  // namespace engine::render
