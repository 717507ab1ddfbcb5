// The checker's word on broken menu and flow scene data: each component names the field and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/host/host.h"
#include "engine/content/content_check.h"

namespace {

namespace fs = std::filesystem;

// Writes a small content folder with one broken scene, starts an app on it and searches the
// checker's text for the expected messages. They are matched as substrings, so their order and
// additional messages do not matter, but rewording one in the checker means changing it here.
TEST(MenuSceneData, TheCheckerNamesEachBrokenField) {
  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("shamble-menu-check-" + std::to_string(getpid()));
  fs::create_directories(dir / "content" / "scenes");
  std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["Broken"]})";
  // The faults are planted by leaving things out or pointing them wrongly. "pic" is listed twice,
  // so rawImgMaps has 2 of 5 entries; textureMaps is absent and counts as 0; objectControl refers
  // to a real Camera, which exists but has the wrong type.
  std::ofstream(dir / "content" / "scenes" / "Broken.json") << R"({"name": "Broken", "objects": [
    {"name": "Camera", "id": "cam", "components": [{"type": "Camera"}, {"type": "CameraMenuController"}]},
    {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "UIMenuController",
      "rawImgMaps": [{"ref": "pic", "component": "RawImage"}, {"ref": "pic", "component": "RawImage"}],
      "cursor": [{"ref": "arrow", "component": "Image"}],
      "imgInMenu": [{"ref": "arrow", "component": "Image"}]}],
     "children": [
      {"name": "Picture", "id": "pic", "components": [{"type": "RawImage"}]},
      {"name": "Arrow", "id": "arrow", "components": [{"type": "Image"}]}]},
    {"name": "Splash", "components": [{"type": "Splash"}]},
    {"name": "Tutorial", "components": [{"type": "TutorialPlayer", "objectControl": {"ref": "cam", "component": "Camera"}}]},
    {"name": "Guidance", "components": [{"type": "FirstGuidanceUI", "image": []}]}
  ]})";
  engine::AppConfig config;
  config.dataDir = dir / "data";
  std::string error;
  auto app = app::host::makeApp(config, dir / "content", &error);
  // The app has to start although its scene is broken, since the check is a separate call below.
  // ASSERT stops here because the next lines dereference the pointer.
  ASSERT_TRUE(app) << error;
  engine::content::Content* content = engine::content::installed(app->world());
  ASSERT_TRUE(content);
  const std::string text = engine::content::checkScene(*content, "Broken").text();
  for (const char* expected : {
           "Camera: CameraMenuController: the menu camera must be tagged \"MainCamera\"",
           "CameraMenuController: the menu camera's object needs an Animator",
           "UIMenuController.rawImgMaps: needs 5 entries, has 2",
           "UIMenuController.textureMaps: needs 6 entries, has 0",
           "UIMenuController.cursor: needs 2 entries, has 1",
           "UIMenuController.chapterText: must be set",
           "UIMenuController.textInMenu: needs a label for each of imgInMenu's 1 images",
           "UIMenuController.textLoadingUI: needs the blinking loading label",
           "Splash.menu: must name the main menu's interface object",
           "TutorialPlayer.objectControl: the Camera named by \"component\" is not a Monster6",
           "TutorialPlayer.playerControll: must name the level's PlayerControll",
           "TutorialPlayer.hints: needs at least one hint graphic",
           "FirstGuidanceUI.image: needs the two pictures shown after the first, has 0",
           "FirstGuidanceUI: the guidance object needs an Image",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
  // The app's data folder lies inside `dir`, so the app goes first.
  app.reset();
  fs::remove_all(dir);
}

}  // namespace
