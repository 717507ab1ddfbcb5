#pragma once
// Records addressed by generational handles: a slot's generation moves on when its record is freed,
// so old handles stop matching. Slot 0 is never used, so a zero handle is none.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::physics {

template <class Record>
class SlotPool {
 public:
  SlotPool() : records_(1), generations_(1, 0), live_(1, 0) {}

  /// A fresh record; returns its slot and generation. Records may move: hold slots, not pointers.
  std::pair<uint32_t, uint32_t> acquire() {
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = uint32_t(records_.size());
      records_.emplace_back();
      generations_.push_back(0);
      live_.push_back(0);
    }
    records_[slot] = Record{};
    if (++generations_[slot] == 0) ++generations_[slot];  // generation 0 never names a record
    live_[slot] = 1;
    ++count_;
    return {slot, generations_[slot]};
  }

  void release(uint32_t slot) {
    records_[slot] = Record{};
    live_[slot] = 0;
    free_.push_back(slot);
    --count_;
  }

  /// The live record a handle names, or nullptr.
  Record* find(uint32_t slot, uint32_t generation) {
    return live(slot) && generations_[slot] == generation ? &records_[slot] : nullptr;
  }
  const Record* find(uint32_t slot, uint32_t generation) const {
    return live(slot) && generations_[slot] == generation ? &records_[slot] : nullptr;
  }
  Record& at(uint32_t slot) { return records_[slot]; }
  const Record& at(uint32_t slot) const { return records_[slot]; }
  uint32_t generation(uint32_t slot) const { return generations_[slot]; }
  bool live(uint32_t slot) const { return slot != 0 && slot < live_.size() && live_[slot]; }
  /// One past the highest slot ever used (for walks over every record).
  uint32_t end() const { return uint32_t(records_.size()); }
  size_t count() const { return count_; }

 private:
  std::vector<Record> records_;
  std::vector<uint32_t> generations_;
  std::vector<uint8_t> live_;
  std::vector<uint32_t> free_;
  size_t count_ = 0;
};

}  // namespace engine::physics
