#pragma once
// The level's own progress record and its mission status slots, as the missions and the end-of-run
// merge use them.
#include "game/save/game_data.h"

namespace game {

inline constexpr int kStatusSlots = 10;

/// Whether status slot `slot` of `record` is set; false for a record without slots or a slot
/// outside 0 to 9.
bool statusSlot(const GameData& record, int slot);
/// Sets status slot `slot` (0 to 9) of `record`, giving it slots of its own when it has none.
void setStatusSlot(GameData& record, int slot);
/// From now on `run` marks its slots in `level`'s own array.
void shareStatusSlots(GameData& run, GameData& level);

/// Makes the record of the level with build index `sceneIndex` (1 to 5) the current record, as the
/// level's start does: the one in the save file's slot, or a fresh one when that slot is empty. A
/// current record that already is the level's own is kept (and the file not read again). Other
/// indices have no record and leave the current one as it is.
void makeLevelRecordCurrent(int sceneIndex);

}  // namespace game
