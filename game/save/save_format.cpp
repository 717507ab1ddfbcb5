/*
 * Builds a document of linked objects from the save slots and has the nrbf writer turn it into
 * bytes. Encoder works from the leaves up: buffers, lists and status arrays are added before the
 * record that refers to them, and the root array comes last, because a reference needs the id that
 * adding returns.
 */
#include "game/save/save_format.h"

#include <cassert>
#include <map>

#include "engine/nrbf/writer.h"
#include "game/save/save_graph.h"

namespace game {
namespace {

namespace nrbf = engine::nrbf;
using namespace save_graph;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

// Serves one run only, as the document and the ids build up in it. The ids are keyed by address,
// so the records must stay alive and in place until run returns.
class Encoder {
 public:
  std::vector<std::uint8_t> run(const SaveSlots& slots) {
    nrbf::ArrayObject root;
    root.lengths = {kSaveSlots};
    root.elementType = MemberType::ofClass(kGameData, kSaveLibrary);
    // An empty slot gets no item, yet the root's length still counts it. With only slots 0 and 2
    // filled, the items carry indexes 0 and 2.
    for (std::uint32_t i = 0; i < slots.size(); ++i)
      if (slots[i]) root.items.push_back({i, Value::ref(record(*slots[i]))});
    doc_.rootId = doc_.add(std::move(root));
    auto bytes = nrbf::write(doc_);
    assert(bytes && "the save graph is always writable");
    return std::move(bytes.value());
  }

 private:
  nrbf::Document doc_;
  std::map<const void*, std::int32_t> ids_;  // a record or a status array -> its document id
  // Zero means the shared empty array has not been added yet.
  std::int32_t emptyBuffer_ = 0;

  std::int32_t record(const GameData& g) {
    if (auto it = ids_.find(&g); it != ids_.end()) return it->second;
    std::vector<Value> values{int32(g.distance), int32(g.kill), int32(g.headshot),
                              Value::ref(list(g.weaponList)), Value::ref(status(g.missionStatus))};
    std::int32_t id = doc_.add(nrbf::ClassObject{gameDataClass(), std::move(values)});
    ids_[&g] = id;
    return id;
  }

  std::int32_t list(const IntList& l) {
    // Capacity decides, not count: lists that never grew share one empty array, while a list with
    // room but no entries writes its own buffer.
    std::int32_t buffer = l.capacity() == 0 ? emptyBuffer() : int32Array(l.buffer());
    return doc_.add(
        nrbf::ClassObject{listClass(), {Value::ref(buffer), int32(l.Count()), int32(l.version())}});
  }

  std::int32_t emptyBuffer() {
    if (emptyBuffer_ == 0) emptyBuffer_ = int32Array({});
    return emptyBuffer_;
  }

  std::int32_t int32Array(const std::vector<std::int32_t>& values) {
    std::vector<nrbf::Primitive> p;
    p.reserve(values.size());
    for (auto v : values) p.push_back(nrbf::Primitive::int32(v));
    return doc_.add(primitiveArray(PrimitiveType::Int32, std::move(p)));
  }

  // A record without status slots is written with ten false ones: the file always has them.
  std::int32_t status(const std::shared_ptr<StatusSlots>& slots) {
    const void* key = slots.get();
    if (key) {
      if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    }
    std::vector<nrbf::Primitive> p;
    for (int i = 0; i < kStatusCount; ++i)
      p.push_back(nrbf::Primitive::boolean(slots && (*slots)[static_cast<std::size_t>(i)]));
    std::int32_t id = doc_.add(primitiveArray(PrimitiveType::Boolean, std::move(p)));
    // Absent slots have no address to remember, so each such record gets its own array and does
    // not share one after loading.
    if (key) ids_[key] = id;
    return id;
  }
};

}  // namespace

std::vector<std::uint8_t> encodeSave(const SaveSlots& slots) {
  return Encoder().run(slots);
}

}  // namespace game
