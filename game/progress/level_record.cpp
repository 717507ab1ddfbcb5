#include "game/progress/level_record.h"

#include <algorithm>

#include "game/save/save_load_game.h"

namespace game {

namespace {
constexpr int kFirstLevel = 1, kLastLevel = 5;

bool inSlotArray(const std::shared_ptr<GameData>& record) {
  const auto& slots = SaveLoadGame::savedDataGames;
  return std::find(slots.begin(), slots.end(), record) != slots.end();
}

// The level's own record is the one in its save slot, or, while that slot is empty, a fresh record
// that no slot holds (a record of another slot, such as the weapon record, never is).
bool isLevelRecord(const std::shared_ptr<GameData>& record, int sceneIndex) {
  if (!record) return false;
  const auto& slot = SaveLoadGame::savedDataGames[size_t(sceneIndex)];
  return slot ? record == slot : !inSlotArray(record);
}
}  // namespace

bool statusSlot(const GameData& record, int slot) {
  if (!record.missionStatus || slot < 0 || slot >= kStatusSlots) return false;
  return (*record.missionStatus)[size_t(slot)];
}

void setStatusSlot(GameData& record, int slot) {
  if (slot < 0 || slot >= kStatusSlots) return;
  if (!record.missionStatus) record.missionStatus = std::make_shared<StatusSlots>();
  (*record.missionStatus)[size_t(slot)] = true;
}

void shareStatusSlots(GameData& run, GameData& level) {
  if (!level.missionStatus) level.missionStatus = std::make_shared<StatusSlots>();
  run.missionStatus = level.missionStatus;
}

void makeLevelRecordCurrent(int sceneIndex) {
  if (sceneIndex < kFirstLevel || sceneIndex > kLastLevel) return;
  if (isLevelRecord(GameData::gameData, sceneIndex)) return;
  SaveLoadGame::LoadGameData();
  const auto& slot = SaveLoadGame::savedDataGames[size_t(sceneIndex)];
  GameData::gameData = slot ? slot : std::make_shared<GameData>();
}

}  // namespace game
