/*
 * Turns save slots into JSON and back. Output keeps a fixed member order through ordered_json.
 * Input goes from slotsFromJson to recordFromJson for each slot that is not null, and on to
 * intMember for integers. The first fault ends the reading: its message, naming the place, travels
 * up through `error`, and no slots are returned.
 */
#include "game/save/save_json.h"

#include <climits>

namespace game {
namespace {

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Reads 64 bits first, so that 2147483648 is refused as out of range instead of being narrowed to
// a negative int. A number written 1.0 is refused too, as the JSON library holds it as floating
// point.
bool intMember(const nlohmann::json& v, const std::string& where, int& out, std::string* error) {
  if (!v.is_number_integer()) return fail(error, where + " is not an integer");
  auto n = v.get<std::int64_t>();
  if (n < INT32_MIN || n > INT32_MAX) return fail(error, where + " is out of range for an Int32");
  out = static_cast<int>(n);
  return true;
}

bool recordFromJson(const nlohmann::json& j, const std::string& where, GameData& g, std::string* error) {
  if (!j.is_object()) return fail(error, where + " is neither null nor an object");
  for (const auto& [key, v] : j.items()) {
    std::string at = where + "." + key;
    if (key == "distance" || key == "kill" || key == "headshot") {
      int& field = key == "distance" ? g.distance : key == "kill" ? g.kill : g.headshot;
      if (!intMember(v, at, field, error)) return false;
    } else if (key == "weaponList") {
      if (!v.is_array()) return fail(error, at + " is not an array");
      // Appending gives the capacity and change counter that play would give: five entries leave a
      // capacity of 8 and a version of 5. The record's own list is replaced only once every entry
      // has passed.
      IntList list;
      for (std::size_t i = 0; i < v.size(); ++i) {
        int id = 0;
        if (!intMember(v[i], at + "[" + std::to_string(i) + "]", id, error)) return false;
        list.Add(id);
      }
      g.weaponList = std::move(list);
    } else if (key == "missionStatus") {
      if (!v.is_array() || v.size() != g.missionStatus->size())
        return fail(error, at + " is not an array of 10 booleans");
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_boolean()) return fail(error, at + "[" + std::to_string(i) + "] is not a boolean");
        (*g.missionStatus)[i] = v[i].get<bool>();
      }
    } else {
      return fail(error, where + " has an unknown member \"" + key + "\"");
    }
  }
  return true;
}

}  // namespace

nlohmann::ordered_json slotJson(const std::shared_ptr<GameData>& record) {
  if (!record) return nullptr;
  nlohmann::ordered_json j;
  j["distance"] = record->distance;
  j["kill"] = record->kill;
  j["headshot"] = record->headshot;
  j["weaponList"] = nlohmann::ordered_json::array();
  for (int id : record->weaponList) j["weaponList"].push_back(id);
  j["missionStatus"] = nlohmann::ordered_json::array();
  // A record without status slots shows ten false values.
  for (std::size_t i = 0; i < std::tuple_size_v<StatusSlots>; ++i)
    j["missionStatus"].push_back(record->missionStatus && (*record->missionStatus)[i]);
  return j;
}

nlohmann::ordered_json slotsJson(const SaveSlots& slots) {
  nlohmann::ordered_json a = nlohmann::ordered_json::array();
  for (const auto& s : slots) a.push_back(slotJson(s));
  return a;
}

engine::Result<SaveSlots> slotsFromJson(const nlohmann::json& slots) {
  if (!slots.is_array() || slots.size() != kSaveSlots)
    return engine::fail("the slots are not an array of " + std::to_string(kSaveSlots));
  SaveSlots out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (slots[i].is_null()) continue;
    // Each slot gets a record of its own, so slots with equal JSON do not end up sharing one.
    auto g = std::make_shared<GameData>();
    if (std::string why; !recordFromJson(slots[i], "slot " + std::to_string(i), *g, &why))
      return engine::fail(std::move(why));
    out[i] = std::move(g);
  }
  return out;
}

}  // namespace game
