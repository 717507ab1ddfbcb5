/*
 * Holds the working parts of a progress record: a list of ints that keeps its own capacity and
 * change counter, the record's constructors, and the codecs that carry lists and status slots to
 * and from reflected values. Both setters build a temporary first and touch the target only when
 * the whole value has been read, so a bad value leaves the old data in place.
 */
#include "game/save/game_data.h"

#include <algorithm>

#include "engine/core/reflect.h"

namespace game {

// The largest buffer the platform's list grows to on its own.
constexpr std::size_t kMaxGrowth = 0x7FEFFFFF;

void IntList::Add(int value) {
  if (static_cast<std::size_t>(size_) == items_.size()) {
    std::size_t grown = items_.empty() ? 4 : items_.size() * 2;
    // Doubling stops at kMaxGrowth, yet the new size is at least one more than the old: 4 becomes
    // 8, while a full buffer already at the cap grows by a single entry.
    grown = std::max(std::min(grown, kMaxGrowth), items_.size() + 1);
    items_.resize(grown, 0);
  }
  items_[static_cast<std::size_t>(size_)] = value;
  ++size_;
  // The sum is made unsigned because signed overflow is undefined; 2147483647 steps to
  // -2147483648.
  version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u);
}

bool IntList::Contains(int value) const {
  return std::find(begin(), end(), value) != end();
}

std::optional<IntList> IntList::fromFile(std::vector<std::int32_t> buffer, std::int32_t size,
                                         std::int32_t version) {
  // A count equal to the buffer size passes: that is a full list, and its next Add grows it.
  if (size < 0 || static_cast<std::size_t>(size) > buffer.size()) return std::nullopt;
  IntList list;
  list.items_ = std::move(buffer);
  list.size_ = size;
  list.version_ = version;
  return list;
}

std::shared_ptr<GameData> GameData::gameData;

GameData::GameData() : missionStatus(std::make_shared<StatusSlots>()) {}

GameData::GameData(int kill, int headshot, int distance)
    : distance(distance), kill(kill), headshot(headshot), missionStatus(std::make_shared<StatusSlots>()) {
  missionStatus->fill(false);
}

void GameData::reflect(engine::TypeBuilder<GameData>& t) {
  t.field("distance", &GameData::distance)
      .field("kill", &GameData::kill)
      .field("headshot", &GameData::headshot)
      .field("weaponList", &GameData::weaponList)
      .field("missionStatus", &GameData::missionStatus)
      .staticField("gameData", &GameData::gameData)
      .staticReset([] { GameData::gameData = nullptr; });
}

}  // namespace game

namespace engine {

Value Codec<game::IntList>::get(const game::IntList& list) {
  Value a = Value::array();
  for (int v : list) a.push_back(v);
  return a;
}

std::string Codec<game::IntList>::set(const Value& v, game::IntList& out) {
  std::vector<int> values;
  std::string err = Codec<std::vector<int>>::set(v, values);
  if (!err.empty()) return err;
  game::IntList list;
  // Going through Add gives a fresh history: five values end with capacity 8 and version 5,
  // whatever the target held before.
  for (int x : values) list.Add(x);
  out = std::move(list);
  return {};
}

Value Codec<std::shared_ptr<game::StatusSlots>>::get(const std::shared_ptr<game::StatusSlots>& slots) {
  return slots ? Codec<game::StatusSlots>::get(*slots) : Value();
}

std::string Codec<std::shared_ptr<game::StatusSlots>>::set(const Value& v,
                                                           std::shared_ptr<game::StatusSlots>& out) {
  if (v.is_null()) {
    out = nullptr;
    return {};
  }
  game::StatusSlots values{};
  std::string err = Codec<game::StatusSlots>::set(v, values);
  if (!err.empty()) return err;
  if (!out) out = std::make_shared<game::StatusSlots>();
  *out = values;
  return {};
}

}  // namespace engine
