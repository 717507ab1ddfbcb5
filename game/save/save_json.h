#pragma once
// Save slots as JSON, as `shamble save show` prints them and scenario files give them:
// [S0, ..., S5], each null (an empty slot) or
// {"distance": i, "kill": i, "headshot": i, "weaponList": [i, ...], "missionStatus": [10 booleans]}.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/save/save_format.h"

namespace game {

/// One slot, its members in the record's order.
nlohmann::ordered_json slotJson(const std::shared_ptr<GameData>& record);
nlohmann::ordered_json slotsJson(const SaveSlots& slots);

/// Slots from JSON. A member left out takes a fresh record's value; a weapon list is built by
/// appending its entries one by one. Anything else (not six slots, an unknown member, a value of the
/// wrong type or out of range) is refused with a message naming the slot and member.
engine::Result<SaveSlots> slotsFromJson(const nlohmann::json& slots);

}  // namespace game
