#include "game/save/save_load_game.h"

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "game/save/save_file.h"

namespace game {

SaveSlots SaveLoadGame::savedDataGames;

namespace {
// The file operations need the app's data folder and log; without an app there is neither.
engine::App* app() {
  return engine::App::currentOrNull();
}
Warn warnTo(engine::App& a) {
  return [&a](const std::string& line) { a.warn(line); };
}
}  // namespace

void SaveLoadGame::LoadGameData() {
  engine::App* a = app();
  if (!a) return;
  readSaveFile(a->persistentDataPath(), savedDataGames, warnTo(*a), a->ownsDataFolder());
}

void SaveLoadGame::SaveGameData(int index) {
  if (index >= 0 && index < kSaveSlots) savedDataGames[static_cast<std::size_t>(index)] = GameData::gameData;
  engine::App* a = app();
  if (!a) return;
  if (!a->ownsDataFolder()) {
    // Another game holds the data folder: its save is not ours to replace.
    a->warn("warning: not writing the save file " + saveFilePath(a->persistentDataPath()).string() +
            ": another game is running on the data folder; this one plays without saving");
    return;
  }
  if (writeSaveFile(a->persistentDataPath(), savedDataGames, warnTo(*a)))
    a->trace("save written " + saveFilePath(a->persistentDataPath()).string());
}

void SaveLoadGame::reflect(engine::TypeBuilder<SaveLoadGame>& t) {
  t.staticField("savedDataGames", &SaveLoadGame::savedDataGames)
      .staticOp("LoadGameData", &SaveLoadGame::LoadGameData)
      .staticOp("SaveGameData", &SaveLoadGame::SaveGameData)
      .staticReset([] { SaveLoadGame::savedDataGames = {}; });
}

void registerSaveTypes() {
  engine::registerType<GameData>();
  engine::registerType<SaveLoadGame>();
}

}  // namespace game
