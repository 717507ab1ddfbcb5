// The run record must share the level record's status slots, whichever of the level's start and the
// mission checker's start the engine runs first, and whatever record was current before the level.
#include <ostream>
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game::testing {
namespace {

enum class Before { NoRecord, WeaponRecord };
struct Case {
  const char* name;
  bool checkerFirst;
  Before before;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class MissionStartOrder : public LevelFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(MissionStartOrder, EarlierCompletionsAreNeitherAnnouncedNorRewardedAgain) {
  const Case c = GetParam();
  saveFile(record(0, {}, {1}), record(520, {1}));
  if (c.before == Before::WeaponRecord) {
    // The end of an earlier run leaves the weapon record current.
    SaveLoadGame::LoadGameData();
    GameData::gameData = SaveLoadGame::savedDataGames[0];
  }

  std::vector<std::string> order;
  LevelStart::order = &order;
  engine::SceneObject* player = app->world().createObject("Player");
  if (!c.checkerFirst) player->addComponent<LevelStart>();
  auto* checker = player->addComponent<MissionChecker>();
  if (c.checkerFirst) player->addComponent<LevelStart>();
  frames(1);
  LevelStart::order = nullptr;
  ASSERT_EQ(order.size(), 1u);

  // The first frame's check, with the 500 m that an earlier run already completed.
  checker->CheckMission(0, 0, 600, false, 1, nullptr);
  ASSERT_NE(GameData::gameData, nullptr);
  EXPECT_EQ(GameData::gameData->distance, 520) << "the level's own record is current";
  EXPECT_EQ(checker->data->missionStatus, GameData::gameData->missionStatus) << "the run shares its slots";
  EXPECT_EQ(checker->weaponData, SaveLoadGame::savedDataGames[0]) << "the weapon record of slot 0";
  EXPECT_EQ(checker->weaponData->weaponList.Count(), 1) << "M4A1 is not unlocked a second time";
  EXPECT_EQ(*checker->weaponData->missionStatus, StatusSlots{}) << "the weapon record's slots stay clear";

  // A new completion marks the level's record itself.
  checker->CheckMission(0, 0, 1000, false, 1, nullptr);
  EXPECT_TRUE((*GameData::gameData->missionStatus)[3]);
  EXPECT_EQ(checker->weaponData->weaponList.Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Orders, MissionStartOrder,
                         ::testing::Values(Case{"LevelFirst", false, Before::NoRecord},
                                           Case{"CheckerFirst", true, Before::NoRecord},
                                           Case{"LevelFirstAfterARun", false, Before::WeaponRecord},
                                           Case{"CheckerFirstAfterARun", true, Before::WeaponRecord}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST_F(LevelFixture, WithoutASaveFileTheRunSharesTheFreshLevelRecord) {
  engine::SceneObject* player = app->world().createObject("Player");
  auto* checker = player->addComponent<MissionChecker>();
  player->addComponent<LevelStart>();
  frames(1);
  checker->CheckMission(0, 0, 500, false, 1, nullptr);
  ASSERT_NE(GameData::gameData, nullptr);
  EXPECT_EQ(checker->data->missionStatus, GameData::gameData->missionStatus);
  EXPECT_TRUE((*GameData::gameData->missionStatus)[1]);
  EXPECT_EQ(SaveLoadGame::savedDataGames[1], nullptr) << "the fresh record enters its slot only at the save";
}

}  // namespace
}  // namespace game::testing
