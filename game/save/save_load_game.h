#pragma once
// The six save slots and the two operations that read and write the save file.
#include "engine/core/reflected.h"
#include "game/save/save_format.h"

namespace game {

/// The save slots, indexed by scene build index: slot 0 holds the weapon record, slots 1 to 5 the
/// levels' records. A class of statics only; they live as long as the process.
class SaveLoadGame {
  SHAMBLE_TYPE(SaveLoadGame)

 public:
  /// Six empty slots at first; replaced whole by what the save file holds.
  static SaveSlots savedDataGames;

  /// Reads the save file of the app's persistent data folder into `savedDataGames`. No file, or a
  /// file that is not a save (set aside with a warning), leaves the slots as they are.
  static void LoadGameData();
  /// Stores the current record (`GameData::gameData`, possibly none) in slot `index` when it is 0
  /// to 5, then writes all six slots to the save file, whatever the index. A failed write logs a
  /// warning and keeps the previous file.
  static void SaveGameData(int index);
};

/// Registers GameData and SaveLoadGame with the reflection registry.
void registerSaveTypes();

}  // namespace game
