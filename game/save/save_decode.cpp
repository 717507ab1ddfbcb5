/*
 * Turns the bytes of a save into record slots in two stages: the nrbf reader parses them into a
 * document of objects with ids, then Decoder walks that document from the root array down to
 * records, weapon lists and status arrays. Shapes and types are checked before values are taken.
 * An object reached twice by the same id becomes one shared object, so sharing in the file
 * survives loading. The first failure unwinds through false returns, and its reason becomes the
 * error of decodeSave.
 */
#include "game/save/save_format.h"

#include <algorithm>
#include <map>

#include "engine/nrbf/reader.h"
#include "game/save/save_graph.h"

namespace game {
namespace {

namespace nrbf = engine::nrbf;
using namespace save_graph;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::Value;

// Walks one parsed document, which it holds by reference and which must therefore outlive it. Its
// bool methods either fill their output and return true, or leave a reason in why_ and return
// false.
class Decoder {
 public:
  explicit Decoder(const nrbf::Document& doc) : doc_(doc) {}

  std::optional<SaveSlots> run(std::string* error) {
    SaveSlots slots;
    // The order matters: slots() uses root_ unchecked, and only a successful rootArray()
    // guarantees it is set. Slots filled before a failure are dropped with the local variable.
    if (rootArray() && this->slots(slots)) return slots;
    if (error) *error = why_;
    return std::nullopt;
  }

 private:
  const nrbf::Document& doc_;
  std::string why_;
  std::map<std::int32_t, std::shared_ptr<GameData>> records_;
  std::map<std::int32_t, std::shared_ptr<StatusSlots>> statuses_;
  const nrbf::ArrayObject* root_ = nullptr;

  // Returns false so that a check can record its reason and leave in one statement.
  bool fail(std::string why) {
    why_ = std::move(why);
    return false;
  }

  bool rootArray() {
    root_ = doc_.arrayAt(doc_.rootId);
    if (!root_) return fail("the root object is not an array of GameData");
    if (root_->lengths.size() != 1 || root_->jagged ||
        std::any_of(root_->lowerBounds.begin(), root_->lowerBounds.end(), [](int lb) { return lb != 0; }))
      return fail("the root array is not a one-dimensional array");
    if (root_->elementType.type != BinaryType::Class || root_->elementType.className != kGameData)
      return fail("the root array's elements are not of class GameData");
    if (root_->count() != kSaveSlots)
      return fail("the root array holds " + std::to_string(root_->count()) + " slots, not " +
                  std::to_string(kSaveSlots));
    return true;
  }

  bool slots(SaveSlots& out) {
    // Each item names its own slot, so a slot without an item keeps its null pointer and counts as
    // empty.
    for (const auto& item : root_->items) {
      std::string where = "slot " + std::to_string(item.index);
      if (!item.value.isRef()) return fail(where + " does not hold an object");
      if (!record(item.value.id, where, out[item.index])) return false;
    }
    return true;
  }

  // A member of a class object by name, present exactly once.
  const Value* member(const nrbf::ClassObject& c, const char* name, const std::string& where) {
    const auto& names = c.meta->memberNames;
    // A repeated name is refused as well as an absent one, so the lookup by name below has one
    // possible answer.
    if (std::count(names.begin(), names.end(), name) != 1) {
      fail(where + " has no single member \"" + name + "\"");
      return nullptr;
    }
    return c.member(name);
  }

  bool int32Member(const nrbf::ClassObject& c, const char* name, const std::string& where, int& out) {
    const Value* v = member(c, name, where);
    if (!v) return false;
    if (!v->isPrimitive() || v->primitive.type != PrimitiveType::Int32)
      return fail(where + "." + name + " is not an Int32");
    // The type check above makes the narrowing lossless: the 64-bit value came from an Int32.
    out = static_cast<int>(v->primitive.asInt64());
    return true;
  }

  // Follows a member's reference to a one-dimensional array of the given primitive type. Null
  // return means why_ is set; a null member gets its own wording.
  const nrbf::ArrayObject* primitiveArrayMember(const nrbf::ClassObject& c, const char* name,
                                                PrimitiveType type, const std::string& where) {
    const Value* v = member(c, name, where);
    if (!v) return nullptr;
    std::string field = where + "." + name;
    const nrbf::ArrayObject* a = v->isRef() ? doc_.arrayAt(v->id) : nullptr;
    if (!a || a->lengths.size() != 1 || !a->isPrimitive() || a->elementType.primitive != type) {
      fail(field +
           (v->isNull() ? " is null" : " is not a " + std::string(nrbf::primitiveName(type)) + " array"));
      return nullptr;
    }
    return a;
  }

  // Together with the lookups by name this rules out extra members: five different names, each
  // found once among five members, leave no room for a sixth.
  bool exactMembers(const nrbf::ClassObject& c, std::size_t n, const std::string& where) {
    if (c.meta->memberNames.size() != n)
      return fail(where + " has " + std::to_string(c.meta->memberNames.size()) + " members, not " +
                  std::to_string(n));
    return true;
  }

  bool record(std::int32_t id, const std::string& where, std::shared_ptr<GameData>& out) {
    // Two slots that refer to the same id receive the same GameData, so a change through one shows
    // in the other.
    if (auto it = records_.find(id); it != records_.end()) {
      out = it->second;
      return true;
    }
    const nrbf::ClassObject* c = doc_.classAt(id);
    if (!c || c->meta->name != kGameData || c->meta->isSystem())
      return fail(where + " does not hold a GameData");
    std::string at = where + ": GameData";
    auto g = std::make_shared<GameData>();
    if (!exactMembers(*c, 5, at) || !int32Member(*c, "distance", at, g->distance) ||
        !int32Member(*c, "kill", at, g->kill) || !int32Member(*c, "headshot", at, g->headshot) ||
        !weaponList(*c, at, g->weaponList) || !missionStatus(*c, at, g->missionStatus))
      return false;
    // Remembered only once complete, so a record that failed halfway is not handed out for another
    // slot.
    records_[id] = g;
    out = std::move(g);
    return true;
  }

  bool weaponList(const nrbf::ClassObject& owner, const std::string& where, IntList& out) {
    const Value* v = member(owner, "weaponList", where);
    if (!v) return false;
    std::string at = where + ".weaponList";
    if (v->isNull()) return fail(at + " is null");
    const nrbf::ClassObject* list = v->isRef() ? doc_.classAt(v->id) : nullptr;
    // Searching backwards from position 0 tests for a prefix only. The element type is settled by
    // the next step, which demands an Int32 array in _items.
    if (!list || list->meta->name.rfind(kListPrefix, 0) != 0) return fail(at + " is not a list of Int32");
    const nrbf::ArrayObject* items = primitiveArrayMember(*list, "_items", PrimitiveType::Int32, at);
    int size = 0, version = 0;
    // A missing items array is caught here, not where it was looked up. The member count is tested
    // first, so when both are wrong its message replaces the one about _items.
    if (!exactMembers(*list, 3, at) || !items || !int32Member(*list, "_size", at, size) ||
        !int32Member(*list, "_version", at, version))
      return false;
    std::vector<std::int32_t> buffer;
    buffer.reserve(items->primitives.size());
    // Copies the whole buffer, entries past _size included, because the capacity is part of what
    // is written back.
    for (const auto& p : items->primitives) buffer.push_back(static_cast<std::int32_t>(p.asInt64()));
    auto l = IntList::fromFile(std::move(buffer), size, version);
    // A _size of 5 with a buffer of 4 ends here, as does a negative _size.
    if (!l)
      return fail(at + " counts " + std::to_string(size) + " entries in a buffer of " +
                  std::to_string(items->primitives.size()));
    out = std::move(*l);
    return true;
  }

  bool missionStatus(const nrbf::ClassObject& owner, const std::string& where,
                     std::shared_ptr<StatusSlots>& out) {
    const Value* v = member(owner, "missionStatus", where);
    if (!v) return false;
    if (v->isRef()) {
      // An id found here already passed the array checks below, so its slots can be shared without
      // repeating them.
      if (auto it = statuses_.find(v->id); it != statuses_.end()) {
        out = it->second;
        return true;
      }
    }
    const nrbf::ArrayObject* a = primitiveArrayMember(owner, "missionStatus", PrimitiveType::Boolean, where);
    if (!a) return false;
    if (a->count() != kStatusCount)
      return fail(where + ".missionStatus holds " + std::to_string(a->count()) + " slots, not " +
                  std::to_string(kStatusCount));
    auto slots = std::make_shared<StatusSlots>();
    for (std::size_t i = 0; i < slots->size(); ++i) (*slots)[i] = a->primitives[i].asBool();
    // The value is certain to be a reference by now, since primitiveArrayMember accepts nothing
    // else, so its id can serve as the key.
    statuses_[v->id] = slots;
    out = std::move(slots);
    return true;
  }
};

}  // namespace

engine::Result<SaveSlots> decodeSave(std::span<const std::uint8_t> bytes) {
  nrbf::ReadOptions options;
  options.memberTypesOf = definedMemberTypes;
  auto doc = nrbf::read(bytes, options);
  if (!doc) return engine::fail(doc.error().message());
  std::string why;
  // The returned slots own copies of all they need, so the document may go away with this call.
  if (std::optional<SaveSlots> slots = Decoder(doc.value()).run(&why)) return *std::move(slots);
  return engine::fail(std::move(why));
}

}  // namespace game
