#pragma once
// What the command line and the scenario runner need of the save file: its content as JSON, and a
// save file written from JSON. Slots as save_json.h describes them.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/result.h"

namespace game {

/// The text `shamble save show` prints for the save file at `file`:
/// {"path": P, "slots": [S0, ..., S5]}, one slot a line; or a one-line reason when there is no file or
/// it is not a valid save.
engine::Result<std::string> saveShowJson(const std::filesystem::path& file);

/// The slots of the save file at `file` as JSON; a null value when there is no file. Refused, with
/// the reason, when the file is not a valid save.
engine::Result<engine::Value> readSaveSlotsJson(const std::filesystem::path& file);

/// Writes a save file at `file` from JSON slots (written as a save always is: to a temporary file
/// renamed over the old one). False, with `error` set, when the slots are malformed, would make a save
/// larger than the game reads (kMaxSaveBytes), or the file cannot be written.
bool writeSaveSlotsJson(const std::filesystem::path& file, const engine::Value& slots, std::string* error);

}  // namespace game
