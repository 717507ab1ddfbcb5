#pragma once
// A headless app with its own data folder, a level of build index 1 and a player object carrying a
// MissionChecker, for the mission tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "game/progress/mission_checker.h"
#include "game/progress/register_hud.h"
#include "game/save/game_data.h"
#include "game/save/save_load_game.h"

namespace game::testing {

/// What the player's start does for the level (the same two steps): read the save file, then make
/// the level's slot record current, or a fresh record when the slot is empty.
class LevelStart : public engine::Component {
  SHAMBLE_COMPONENT(LevelStart)

 public:
  static inline std::vector<std::string>* order = nullptr;

 protected:
  void start() override {
    if (order) order->push_back("level");
    SaveLoadGame::LoadGameData();
    const auto& slot = SaveLoadGame::savedDataGames[1];
    GameData::gameData = slot ? slot : std::make_shared<GameData>();
  }
};
inline void LevelStart::reflect(engine::TypeBuilder<LevelStart>&) {}

inline std::shared_ptr<GameData> record(int distance, std::initializer_list<int> doneSlots = {},
                                        std::initializer_list<int> weapons = {}) {
  auto r = std::make_shared<GameData>();
  r->distance = distance;
  for (int s : doneSlots) (*r->missionStatus)[size_t(s)] = true;
  for (int w : weapons) r->weaponList.Add(w);
  return r;
}

struct LevelFixture : ::testing::Test {
  std::filesystem::path dir;
  std::unique_ptr<engine::App> app;

  LevelFixture() {
    registerSaveTypes();
    registerHudTypes();
    engine::registerType<LevelStart>();
    std::mt19937_64 pick(std::random_device{}());
    dir = std::filesystem::temp_directory_path() / ("missions-" + std::to_string(pick()));
    engine::AppConfig config;
    config.dataDir = dir;
    app = std::make_unique<engine::App>(config);  // the game's statics start afresh
    app->world().setActiveScene({"Level1", 1});
  }
  ~LevelFixture() override {
    app.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  /// Writes a save file holding the weapon record in slot 0 and `level` in slot 1, then forgets the
  /// slots again, as a fresh app would have them.
  void saveFile(std::shared_ptr<GameData> weapons, std::shared_ptr<GameData> level) {
    SaveLoadGame::savedDataGames = {};
    GameData::gameData = std::move(level);
    SaveLoadGame::SaveGameData(1);
    GameData::gameData = std::move(weapons);
    SaveLoadGame::SaveGameData(0);
    SaveLoadGame::savedDataGames = {};
    GameData::gameData = nullptr;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app->world().step(1.0 / 60);
  }
};

}  // namespace game::testing
