// Every mission of the five levels at its threshold: one short of it sets nothing, reaching it sets
// the row's own status slot, and unlocks the row's weapon.
#include <vector>

#include "level_fixture.h"

namespace game::testing {
namespace {

enum class Goal { Distance, Headshots, Kills, ClearAll };
struct Row {
  int level;
  Goal goal;
  int threshold;
  int slot;
  int weapon;  // -1: none
};

// The missions as the levels' designers gave them.
const std::vector<Row> kMissions = {
    {1, Goal::Distance, 500, 1, 1},  {1, Goal::Headshots, 15, 2, 4},  {1, Goal::Distance, 1000, 3, 3},
    {1, Goal::Kills, 50, 4, -1},     {1, Goal::ClearAll, 0, 5, -1},   {2, Goal::Distance, 600, 1, 2},
    {2, Goal::Headshots, 40, 2, 4},  {2, Goal::Distance, 1100, 3, 9}, {2, Goal::Kills, 65, 4, -1},
    {2, Goal::ClearAll, 0, 5, -1},   {3, Goal::Distance, 200, 1, 6},  {3, Goal::Headshots, 30, 2, 7},
    {3, Goal::Distance, 450, 3, 10}, {3, Goal::Kills, 50, 4, -1},     {3, Goal::ClearAll, 0, 5, -1},
    {4, Goal::Distance, 750, 1, 8},  {4, Goal::Headshots, 75, 2, 12}, {4, Goal::Distance, 1200, 3, 11},
    {4, Goal::Kills, 100, 4, -1},    {4, Goal::ClearAll, 0, 5, -1},   {5, Goal::Kills, 120, 1, -1},
    {5, Goal::ClearAll, 0, 2, -1},
};

struct Counters {
  int kill = 0, headshot = 0, distance = 0;
  bool clearAll = false;
};

// The counters that just meet the row (`reach`) or fall one short of it, and nothing else.
Counters countersFor(const Row& r, bool reach) {
  Counters c;
  const int v = reach ? r.threshold : r.threshold - 1;
  switch (r.goal) {
    case Goal::Distance:
      c.distance = v;
      break;
    case Goal::Headshots:
      c.headshot = v;
      break;
    case Goal::Kills:
      c.kill = v;
      break;
    case Goal::ClearAll:
      c.clearAll = reach;
      break;
  }
  return c;
}

TEST_F(LevelFixture, EachMissionCompletesAtItsThresholdIntoItsOwnSlot) {
  for (const Row& row : kMissions) {
    SCOPED_TRACE("level " + std::to_string(row.level) + " slot " + std::to_string(row.slot));
    GameData::gameData = nullptr;
    auto* checker = app->world().createObject("Player")->addComponent<MissionChecker>();
    frames(1);
    // A lower distance mission of the same level would complete on the way to a longer one.
    for (const Row& other : kMissions)
      if (other.level == row.level && other.goal == row.goal && other.threshold < row.threshold)
        (*checker->data->missionStatus)[size_t(other.slot)] = true;

    Counters shy = countersFor(row, false);
    checker->CheckMission(shy.kill, shy.headshot, shy.distance, shy.clearAll, row.level, nullptr);
    EXPECT_FALSE((*checker->data->missionStatus)[size_t(row.slot)]) << "one short of the threshold";
    EXPECT_EQ(checker->weaponData->weaponList.Count(), 0);

    Counters met = countersFor(row, true);
    checker->CheckMission(met.kill, met.headshot, met.distance, met.clearAll, row.level, nullptr);
    StatusSlots want{};
    for (const Row& other : kMissions)
      if (other.level == row.level && other.goal == row.goal && other.threshold <= row.threshold)
        want[size_t(other.slot)] = true;
    EXPECT_EQ(*checker->data->missionStatus, want);
    std::vector<int> unlocked(checker->weaponData->weaponList.begin(), checker->weaponData->weaponList.end());
    EXPECT_EQ(unlocked, row.weapon < 0 ? std::vector<int>{} : std::vector<int>{row.weapon});
    app->world().destroy(&checker->object());
    frames(1);
  }
}

}  // namespace
}  // namespace game::testing
