#pragma once
// The save file's content: the six save slots as one MS-NRBF object graph.
//
// The graph: the root is a one-dimensional array of 6 elements of class "GameData" (of the library
// kSaveLibrary), each null or a GameData object with the members "distance", "kill", "headshot"
// (Int32), "weaponList" (the platform's generic list of Int32: its buffer "_items", an Int32 array as
// long as the list's capacity, its count "_size" and its change counter "_version") and
// "missionStatus" (Boolean[10]). It is written as the platform's serializer writes that graph: one
// object per record, metadata once per class, null slots in runs, and one empty buffer shared by
// every list that never grew (the platform's lists share a single empty array).
//
// Reading takes any valid layout of that graph: with or without member types (without them, the
// primitive members are bare, as the platform writes them, and their types are the game's own
// definitions), metadata repeated or reused, nulls one by one or in runs, objects inline or
// referenced, any library name for GameData, any version of the core library in the list's class
// name, members in any order, a list buffer longer than the count.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "game/save/game_data.h"

namespace game {

constexpr int kSaveSlots = 6;
using SaveSlots = std::array<std::shared_ptr<GameData>, kSaveSlots>;

/// The library name the file records for the class GameData.
inline constexpr const char* kSaveLibrary =
    "ShambleGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The save file's bytes for these slots. Records held by several slots, and status slots shared by
/// several records, are written once and referenced.
std::vector<std::uint8_t> encodeSave(const SaveSlots& slots);

/// The slots a save file holds, or why it is not a save (for a damaged stream: "byte N: reason"). The
/// same object in several slots comes back as one record; status slots shared in the file come back
/// shared.
engine::Result<SaveSlots> decodeSave(std::span<const std::uint8_t> bytes);

}  // namespace game
