#pragma once
// MissionChecker: the fixed missions of the five levels. A mission met for the first time sets its
// status slot in the level's record, announces itself on the pop-up and may unlock a weapon id.
#include <memory>

#include "engine/core/component.h"

namespace game {

class GameData;
class UIHandler;

class MissionChecker : public engine::Component {
  SHAMBLE_COMPONENT(MissionChecker)

 public:
  std::shared_ptr<GameData> weaponData;  // the record of save slot 0
  std::shared_ptr<GameData> data;        // the run record; its status slots are the level record's own

  MissionChecker();

  void CheckMission(int kill, int headshot, int distance, bool isClearAll, int sceneIndex,
                    engine::Ref<UIHandler> uiHandler);
  std::shared_ptr<GameData> DataMission(int kill, int headshot, int distance, bool isClearAll,
                                        int sceneIndex);

 protected:
  void start() override;

 private:
  void shareLevelRecord();
  void catchUpWithLevelStart();

  // The current record this checker shared its status slots with, and whether the first check has
  // confirmed it (see catchUpWithLevelStart).
  std::shared_ptr<GameData> sharedWith_;
  bool confirmed_ = false;
};

}  // namespace game
