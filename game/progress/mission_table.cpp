/*
 * Keeps each level's missions as compile-time tables and answers what the rest of the game asks of
 * them. A caller takes a level's rows from missionsOf, tests them with isMet against the run's
 * totals, and turns a row into display text with describe, which looks up the weapon through
 * weaponName. Nothing here changes at run time, and the tables live as long as the program, so the
 * returned spans stay valid.
 */
#include "game/progress/mission_table.h"

#include <array>

namespace game {

namespace {
using G = MissionGoal;
constexpr int kNone = MissionRow::kNoWeapon;

// WeaponIds: M4A1 1, SG1 2, AK47 3, Skorpion 4, SG2 6, AWP 7, SG553 8, Deagle 9, G36C 10, SG3 11,
// Launcher 12. The clear-all rows are recorded silently.
constexpr std::array<MissionRow, 5> kLevel1{{
    {G::Distance, 500, 1, true, 1},
    {G::Headshots, 15, 2, true, 4},
    {G::Distance, 1000, 3, true, 3},
    {G::Kills, 50, 4, true, kNone},
    {G::ClearAll, 0, 5, false, kNone},
}};
// Skorpion (4) is also a reward in level 1, so one weapon id can be earned from two levels.
constexpr std::array<MissionRow, 5> kLevel2{{
    {G::Distance, 600, 1, true, 2},
    {G::Headshots, 40, 2, true, 4},
    {G::Distance, 1100, 3, true, 9},
    {G::Kills, 65, 4, true, kNone},
    {G::ClearAll, 0, 5, false, kNone},
}};
constexpr std::array<MissionRow, 5> kLevel3{{
    {G::Distance, 200, 1, true, 6},
    {G::Headshots, 30, 2, true, 7},
    {G::Distance, 450, 3, true, 10},
    {G::Kills, 50, 4, true, kNone},
    {G::ClearAll, 0, 5, false, kNone},
}};
constexpr std::array<MissionRow, 5> kLevel4{{
    {G::Distance, 750, 1, true, 8},
    {G::Headshots, 75, 2, true, 12},
    {G::Distance, 1200, 3, true, 11},
    {G::Kills, 100, 4, true, kNone},
    {G::ClearAll, 0, 5, false, kNone},
}};
// With only two rows, clear-all sits in status slot 2 instead of 5, so a slot must be read from
// its row and not derived from the goal.
constexpr std::array<MissionRow, 2> kLevel5{{
    {G::Kills, 120, 1, true, kNone},
    {G::ClearAll, 0, 2, false, kNone},
}};
}  // namespace

// Each goal looks at one argument and ignores the rest. In level 1 a run of 1000 m meets both
// distance rows, while 999 m meets only the 500 m one.
bool MissionRow::isMet(int kill, int headshot, int distance, bool isClearAll) const {
  switch (goal) {
    case G::Distance:
      return distance >= threshold;
    case G::Headshots:
      return headshot >= threshold;
    case G::Kills:
      return kill >= threshold;
    case G::ClearAll:
      return isClearAll;
  }
  return false;
}

std::span<const MissionRow> missionsOf(int sceneIndex) {
  switch (sceneIndex) {
    case 1:
      return kLevel1;
    case 2:
      return kLevel2;
    case 3:
      return kLevel3;
    case 4:
      return kLevel4;
    case 5:
      return kLevel5;
    default:
      return {};
  }
}

// The position in the table is the id, so the order must not change. The result is never null,
// which lets describe() dereference it unchecked.
const char* weaponName(int weaponId) {
  static constexpr std::array<const char*, 13> kNames = {"PISTOL", "M4A1", "SG1",     "AK47",  "SKORPION",
                                                         "UMP45",  "SG2",  "AWP",     "SG553", "DEAGLE",
                                                         "G36C",   "SG3",  "LAUNCHER"};
  return weaponId >= 0 && weaponId < static_cast<int>(kNames.size()) ? kNames[weaponId] : "";
}

std::string MissionRow::describe() const {
  std::string what;
  switch (goal) {
    case MissionGoal::Distance:
      what = "WALK " + std::to_string(threshold) + " M";
      break;
    case MissionGoal::Headshots:
      what = std::to_string(threshold) + " HEADSHOTS";
      break;
    case MissionGoal::Kills:
      what = std::to_string(threshold) + " KILLS";
      break;
    case MissionGoal::ClearAll:
      what = "LEVEL CLEARED";
      break;
  }
  // kNoWeapon (-1) yields an empty name and so no suffix: {Kills, 50} reads "50 KILLS",
  // {Headshots, 15} with weapon 4 reads "15 HEADSHOTS - SKORPION UNLOCKED".
  if (const char* weapon = weaponName(weaponId); *weapon) what += std::string(" - ") + weapon + " UNLOCKED";
  return what;
}

}  // namespace game
