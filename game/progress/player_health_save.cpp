// The end of a run: the run's results merged into the level's record and the save file written.
#include "game/progress/level_record.h"
#include "game/progress/mission_checker.h"
#include "game/progress/player_health.h"
#include "game/save/game_data.h"
#include "game/save/save_load_game.h"

namespace game {

void PlayerHealth::SaveGame(int indexScene) {
  // The level's start makes its record current; should nothing have, the level's saved record (or a
  // fresh one) takes the run, so that the save never empties the level's slot.
  if (!GameData::gameData) makeLevelRecordCurrent(indexScene);
  if (!GameData::gameData) GameData::gameData = std::make_shared<GameData>();

  if (missionChecker) {
    GameDataChecker(
        missionChecker->DataMission(playerKill, headshotAmount, playerDistance, isClearAll, indexScene));
  } else {
    GameDataChecker(std::make_shared<GameData>(playerKill, headshotAmount, playerDistance));
  }
  SaveLoadGame::SaveGameData(indexScene);

  // The weapon record goes into slot 0 and stays current until the next level or menu choice.
  if (missionChecker && missionChecker->weaponData) {
    GameData::gameData = missionChecker->weaponData;
    SaveLoadGame::SaveGameData(0);
  }
}

void PlayerHealth::GameDataChecker(std::shared_ptr<GameData> dataMission) {
  GameData* best = GameData::gameData.get();
  if (!dataMission || !best) return;
  // Only a value above the stored best counts; an equal one raises no mark.
  if (dataMission->kill > best->kill) {
    best->kill = dataMission->kill;
    isHighScores[0] = true;
  }
  if (dataMission->headshot > best->headshot) {
    best->headshot = dataMission->headshot;
    isHighScores[1] = true;
  }
  if (dataMission->distance > best->distance) {
    best->distance = dataMission->distance;
    isHighScores[2] = true;
  }
  // A completed mission is never forgotten; slot 0 belongs to no mission.
  for (int slot = 1; slot < kStatusSlots; ++slot)
    if (!statusSlot(*best, slot) && statusSlot(*dataMission, slot)) setStatusSlot(*best, slot);
}

}  // namespace game
