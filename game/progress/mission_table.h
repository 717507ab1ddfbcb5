#pragma once
// The fixed missions of the five levels, keyed by the level's scene build index.
#include <cstdint>
#include <span>
#include <string>

namespace game {

enum class MissionGoal : uint8_t { Distance, Headshots, Kills, ClearAll };

struct MissionRow {
  MissionGoal goal;
  int threshold;   // inclusive; unused by ClearAll
  int statusSlot;  // index into the level record's missionStatus
  bool popUp;      // announced on the mission-done pop-up
  int weaponId;    // WeaponId appended to the weapon record, or kNoWeapon
  static constexpr int kNoWeapon = -1;

  bool isMet(int kill, int headshot, int distance, bool isClearAll) const;
  /// What the mission-done pop-up says of it: "WALK 500 M - M4A1 UNLOCKED".
  std::string describe() const;
};

/// The weapon's name by WeaponId ("M4A1"), or "" for an id out of the table.
const char* weaponName(int weaponId);

/// The rows of a level in the order they are tested; empty for any index without missions.
std::span<const MissionRow> missionsOf(int sceneIndex);

}  // namespace game
