// Any input: the reader refuses it or reads it; what it reads writes back out and reads again as the
// same graph; and what reads as a save writes back as the same slots.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/nrbf/compare.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/save/save_format.h"

namespace {

namespace nrbf = engine::nrbf;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Whether every class of the document has member types, or none has.
void typing(const nrbf::Document& doc, bool& allTyped, bool& noneTyped) {
  allTyped = noneTyped = true;
  for (const auto& [id, o] : doc.objects)
    if (auto* c = std::get_if<nrbf::ClassObject>(&o)) (c->meta->hasTypes ? noneTyped : allTyped) = false;
}

void roundTrip(const nrbf::Document& doc) {
  bool allTyped = false, noneTyped = false;
  typing(doc, allTyped, noneTyped);
  // A stream may mix classes with and without member types; written without them, such a mix could
  // not tell which bare values belong to which, so only the pure cases are checked whole.
  if (!allTyped && !noneTyped) return;
  nrbf::WriteOptions options;
  options.memberTypes = allTyped;
  auto bytes = nrbf::write(doc, options);
  check(bytes.ok());
  nrbf::ReadOptions knowing;
  knowing.memberTypesOf = nrbf::memberTypesFrom(doc);
  auto again = nrbf::read(bytes.value(), knowing);
  check(again.ok());
  check(nrbf::graphDifference(doc, again.value()).empty());
}

// Which slots hold the same record, and the same status slots.
std::map<const void*, int> firstSeen(const game::SaveSlots& s) {
  std::map<const void*, int> m;
  for (int i = 0; i < game::kSaveSlots; ++i)
    if (s[static_cast<std::size_t>(i)]) {
      m.emplace(s[static_cast<std::size_t>(i)].get(), i);
      m.emplace(s[static_cast<std::size_t>(i)]->missionStatus.get(), i);
    }
  return m;
}

void saveRoundTrip(const game::SaveSlots& slots) {
  auto again = game::decodeSave(game::encodeSave(slots));
  check(again.ok());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto& a = slots[i];
    const auto& b = (*again)[i];
    check((a == nullptr) == (b == nullptr));
    if (!a) continue;
    check(a->distance == b->distance && a->kill == b->kill && a->headshot == b->headshot);
    check(a->weaponList == b->weaponList);
    check(*a->missionStatus == *b->missionStatus);
  }
  check(firstSeen(slots).size() == firstSeen(*again).size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  if (auto doc = nrbf::read(bytes)) roundTrip(doc.value());
  if (auto slots = game::decodeSave(bytes)) saveRoundTrip(*slots);
  return 0;
}
