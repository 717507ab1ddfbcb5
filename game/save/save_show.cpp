/*
 * Joins the save file's reading and writing to its JSON form. Reading loads the file and passes on
 * the reason for a failure. Writing converts the slots and checks the size first, so a refused
 * input leaves the file at the path untouched.
 */
#include "game/save/save_show.h"

#include "engine/core/settings.h"
#include "game/save/save_file.h"
#include "game/save/save_json.h"

namespace game {

engine::Result<std::string> saveShowJson(const std::filesystem::path& file) {
  auto slots = loadSaveFile(file);
  if (!slots) return engine::fail(slots.error());
  std::string text = "{\n  \"path\": " + nlohmann::json(file.string()).dump() + ",\n  \"slots\": [\n";
  // Each slot is dumped on one line, and the last goes without a comma, since JSON allows none
  // before the closing bracket.
  for (std::size_t i = 0; i < slots->size(); ++i)
    text += "    " + slotJson((*slots)[i]).dump() + (i + 1 < slots->size() ? ",\n" : "\n");
  text += "  ]\n}\n";
  return text;
}

engine::Result<engine::Value> readSaveSlotsJson(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return engine::Value();
  auto slots = loadSaveFile(file);
  if (!slots) return engine::fail(slots.error());
  return engine::Value(slotsJson(*slots));
}

bool writeSaveSlotsJson(const std::filesystem::path& file, const engine::Value& slots, std::string* error) {
  auto read = slotsFromJson(slots);
  if (!read) {
    if (error) *error = read.error();
    return false;
  }
  // The size is known only after encoding, so the limit is checked between encoding and writing.
  std::vector<std::uint8_t> bytes = encodeSave(*read);
  if (bytes.size() > kMaxSaveBytes) {
    // The game would refuse it at its start and set every slot aside.
    if (error)
      *error = "the slots make a save of " + std::to_string(bytes.size()) +
               " bytes, more than a save may hold (" + std::to_string(kMaxSaveBytes) + ")";
    return false;
  }
  return engine::writeFileAtomically(file, std::string(bytes.begin(), bytes.end()), error);
}

}  // namespace game
