#include "game/progress/mission_checker.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/progress/level_record.h"
#include "game/progress/mission_table.h"
#include "game/progress/ui_handler.h"
#include "game/save/game_data.h"
#include "game/save/save_load_game.h"

namespace game {

MissionChecker::MissionChecker()
    : weaponData(std::make_shared<GameData>()), data(std::make_shared<GameData>()) {}

void MissionChecker::start() {
  shareLevelRecord();
}

// The run record shares the level record's status slots, so that missions an earlier run completed
// are neither announced nor rewarded again and the report shows them. That needs the level's own
// record to be current, which the player's start also arranges; whichever of the two starts first,
// the level's record is made current here before the slots are shared.
void MissionChecker::shareLevelRecord() {
  makeLevelRecordCurrent(world().activeScene().buildIndex);
  if (GameData::gameData) shareStatusSlots(*data, *GameData::gameData);
  sharedWith_ = GameData::gameData;
  weaponData =
      SaveLoadGame::savedDataGames[0] ? SaveLoadGame::savedDataGames[0] : std::make_shared<GameData>();
}

// The player's start reloads the save file and hands out the level's record afresh. When it ran after
// this checker's start, the record shared above is no longer the current one: share the new one
// before the first check of the run counts anything.
void MissionChecker::catchUpWithLevelStart() {
  if (confirmed_) return;
  confirmed_ = true;
  if (GameData::gameData != sharedWith_) shareLevelRecord();
}

void MissionChecker::CheckMission(int kill, int headshot, int distance, bool isClearAll, int sceneIndex,
                                  engine::Ref<UIHandler> uiHandler) {
  catchUpWithLevelStart();
  if (!data) data = std::make_shared<GameData>();
  if (!weaponData) weaponData = std::make_shared<GameData>();
  for (const MissionRow& row : missionsOf(sceneIndex)) {
    if (!row.isMet(kill, headshot, distance, isClearAll) || statusSlot(*data, row.statusSlot)) continue;
    setStatusSlot(*data, row.statusSlot);
    if (row.popUp)
      if (UIHandler* popUp = uiHandler.get()) {
        popUp->MissionDoneSays(row.describe());
        popUp->MissionDone();
      }
    if (row.weaponId != MissionRow::kNoWeapon) weaponData->weaponList.push_back(row.weaponId);
  }
}

std::shared_ptr<GameData> MissionChecker::DataMission(int kill, int headshot, int distance, bool isClearAll,
                                                      int sceneIndex) {
  if (!data) data = std::make_shared<GameData>();
  data->kill = kill;
  data->headshot = headshot;
  data->distance = distance;
  CheckMission(kill, headshot, distance, isClearAll, sceneIndex, nullptr);
  return data;
}

void MissionChecker::reflect(engine::TypeBuilder<MissionChecker>& t) {
  t.field("weaponData", &MissionChecker::weaponData)
      .field("data", &MissionChecker::data)
      .op("CheckMission", &MissionChecker::CheckMission)
      .op("DataMission", &MissionChecker::DataMission);
}

}  // namespace game
