#pragma once
// The fixed missions of the five levels, keyed by the level's scene build index.
#include <cstdint>
#include <span>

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
};

/// The rows of a level in the order they are tested; empty for any index without missions.
std::span<const MissionRow> missionsOf(int sceneIndex);

}  // namespace game
