// The checker's word on a level that sends the player to the wrong scene, tunes what the rules
// overwrite, or puts enemies down inside the scenery or beside the walkable street.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/host/host.h"
#include "engine/content/content_check.h"

namespace {

namespace fs = std::filesystem;

// A street 40 by 10 with one crate at x 5, the level's controls with four leaving buttons, a Monster9,
// a spawner with three points and three standing agents.
constexpr const char* kLevel = R"({"name": "Level2", "objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 10]}]},
  {"name": "Crate", "position": [5, 0.5, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Player", "id": "player", "components": [{"type": "PlayerControll"}]},
  {"name": "Pause", "id": "pause"},
  {"name": "Controls", "id": "controls", "components": [{"type": "ButtonHandler", "player": {"ref": "player"},
    "pauseMenu": {"ref": "pause"}, "totalWeapon": 4}]},
  {"name": "ToMenu", "components": [{"type": "Button", "onClick": [
    {"target": {"ref": "controls", "component": "ButtonHandler"}, "call": "LoadNewScene", "arg": "MainMenu"}]}]},
  {"name": "Retry", "components": [{"type": "Button", "onClick": [
    {"target": {"ref": "controls", "component": "ButtonHandler"}, "call": "LoadNewScene", "arg": "Level2"}]}]},
  {"name": "WrongRetry", "components": [{"type": "Button", "onClick": [
    {"target": {"ref": "controls", "component": "ButtonHandler"}, "call": "LoadNewScene", "arg": "Level1"}]}]},
  {"name": "Nowhere", "components": [{"type": "PointerEvents", "onUp": [
    {"target": {"ref": "controls", "component": "ButtonHandler"}, "call": "LoadNewScene", "arg": "Level9"}]}]},
  {"name": "Tuned", "position": [-12, 0, 0], "components": [{"type": "Monster9"},
    {"type": "NavMeshAgent", "speed": 1.35, "radius": 0.4, "height": 1.9}]},
  {"name": "Paced", "position": [-15, 0, 0], "components": [{"type": "Monster9"},
    {"type": "NavMeshAgent", "speed": 1.5, "radius": 0.4, "height": 1.9}]},
  {"name": "Spawner", "position": [-5, 0, 0], "components": [{"type": "EnemySpawn"}], "children": [
    {"name": "InCrate", "position": [10, 0, 0]},
    {"name": "ByCrate", "position": [10.7, 0, 0]},
    {"name": "Open", "position": [3, 0, 2]},
    {"name": "Unused", "active": false, "position": [10, 0, 0]}]},
  {"name": "InTheCrate", "position": [5.2, 0, 0.1], "components": [{"type": "NavMeshAgent", "radius": 0.4, "height": 1.9}]},
  {"name": "OffTheStreet", "position": [0, 0, 7], "components": [{"type": "NavMeshAgent", "radius": 0.4, "height": 1.9}]},
  {"name": "OnTheStreet", "position": [-8, 0, 1], "components": [{"type": "NavMeshAgent", "radius": 0.4, "height": 1.9}]}
]})";

TEST(LevelRules, TheCheckerNamesEachFault) {
  const fs::path dir = fs::temp_directory_path() / ("shamble-level-rules-" + std::to_string(getpid()));
  fs::create_directories(dir / "content" / "scenes");
  std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["MainMenu", "Level1", "Level2"]})";
  std::ofstream(dir / "content" / "scenes" / "Level2.json") << kLevel;
  engine::AppConfig config;
  config.dataDir = dir / "data";
  std::string error;
  auto app = app::host::makeApp(config, dir / "content", &error);
  ASSERT_TRUE(app) << error;
  engine::content::Content* content = engine::content::installed(app->world());
  ASSERT_TRUE(content);
  const std::string text = engine::content::checkScene(*content, "Level2").text();
  for (const char* expected : {
           "WrongRetry: Button.onClick: LoadNewScene(\"Level1\"): a level's buttons reload the level itself "
           "(\"Level2\") or leave for the menu, not another level",
           "Nowhere: PointerEvents.onUp: LoadNewScene(\"Level9\"): no scene \"Level9\" in the build list",
           "Tuned: NavMeshAgent.speed: Monster9 walks at 1.5 and runs at 4 whatever its agent says: a speed "
           "of "
           "1.35 here has no effect",
           "Spawner: EnemySpawn: spawn point InCrate at (5, 0, 0) stands inside Crate's BoxCollider",
           "Spawner: EnemySpawn: spawn point ByCrate at (5.7, 0, 0) stands 0.2 from Crate's BoxCollider, "
           "within "
           "a body's radius (0.4)",
           "InTheCrate: NavMeshAgent: the agent's object at (5.2, 0, 0.1) stands inside Crate's BoxCollider",
           "OffTheStreet: NavMeshAgent: the agent's object at (0, 0, 7) stands 3 off the navigation mesh; "
           "its "
           "nearest point is (0, 0, 4)",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
  for (const char* sound : {"ToMenu", "Retry:", "Paced: NavMeshAgent", "Open", "Unused", "OnTheStreet",
                            "Spawner: EnemySpawn: spawn point Spawner"})
    EXPECT_EQ(text.find(std::string("Level2.json: ") + sound), std::string::npos) << sound << "\nin:\n"
                                                                                  << text;
  app.reset();
  fs::remove_all(dir);
}

}  // namespace
