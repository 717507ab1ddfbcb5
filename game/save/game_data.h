#pragma once
// The per-level progress record and the current record.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/reflected.h"

namespace game {

/// A growable list of ints that grows and counts its changes exactly as the platform's generic list
/// does, because the save file records the list's whole buffer (its capacity, not its count), its
/// count and its change counter. A new list has capacity 0; the first Add makes it 4; a full list
/// doubles. Every Add counts one change (the counter wraps as a 32-bit int).
class IntList {
 public:
  IntList() = default;

  void Add(int value);
  /// The same as Add, for callers written in the standard library's style.
  void push_back(int value) { Add(value); }
  bool Contains(int value) const;
  int Count() const { return size_; }
  /// Element `i`, 0 <= i < Count().
  int operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }

  const int* begin() const { return items_.data(); }
  const int* end() const { return items_.data() + size_; }

  int capacity() const { return static_cast<int>(items_.size()); }
  int version() const { return version_; }
  /// The whole buffer, capacity long; the entries past Count() are whatever the buffer held.
  const std::vector<std::int32_t>& buffer() const { return items_; }

  /// A list as a save file records it; none when the count does not fit the buffer.
  static std::optional<IntList> fromFile(std::vector<std::int32_t> buffer, std::int32_t size,
                                         std::int32_t version);

  bool operator==(const IntList&) const = default;

 private:
  std::vector<std::int32_t> items_;  // its size is the capacity
  std::int32_t size_ = 0;
  std::int32_t version_ = 0;
};

/// A record's ten mission status slots. Held by pointer: a run's record may share its level record's
/// slots (marking one marks the other).
using StatusSlots = std::array<bool, 10>;

/// The progress record of one scene build index: best values, unlocked weapon ids (only the weapon
/// record of slot 0 collects them) and mission status slots. Records are shared by pointer, never
/// copied.
class GameData {
  SHAMBLE_TYPE(GameData)

 public:
  int distance = 0;                            ///< best distance in metres, as the HUD counts it
  int kill = 0;                                ///< best kill count
  int headshot = 0;                            ///< best headshot count
  IntList weaponList;                          ///< weapon ids in the order of unlocking, duplicates kept
  std::shared_ptr<StatusSlots> missionStatus;  ///< slot 0 is never set; 6 to 9 are spare

  /// A fresh record: zeros, an empty list, ten false slots.
  GameData();
  /// A fresh record with the three values (note the order: kill, headshot, distance).
  GameData(int kill, int headshot, int distance);
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  /// The current record: the one a level plays into or the main menu shows. None when the app
  /// starts; it lives as long as the process.
  static std::shared_ptr<GameData> gameData;
};

}  // namespace game

namespace engine {

/// Weapon lists read as arrays of ints; set from data, they are built by appending each entry.
template <>
struct Codec<game::IntList> {
  static std::string typeName() { return "list of int"; }
  static Value get(const game::IntList& list);
  static std::string set(const Value& v, game::IntList& out);
};

/// Status slots read as ten booleans (null when a record has none); set from data, they are written
/// into the slots the record holds, so that records sharing them stay sharing.
template <>
struct Codec<std::shared_ptr<game::StatusSlots>> {
  static std::string typeName() { return "array of 10 bool"; }
  static Value get(const std::shared_ptr<game::StatusSlots>& slots);
  static std::string set(const Value& v, std::shared_ptr<game::StatusSlots>& out);
};

}  // namespace engine
