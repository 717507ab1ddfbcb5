/*
 * Builds the descriptions of the two classes the save graph uses, and wraps integers and primitive
 * arrays as graph values. Each description is made once, on first use, and handed out as a shared
 * pointer to const data. Reading a class without member types goes through definedMemberTypes,
 * which looks the types up in those same descriptions.
 */
#include "game/save/save_graph.h"

#include "game/save/save_format.h"

namespace game::save_graph {

namespace nrbf = engine::nrbf;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

std::shared_ptr<const nrbf::ClassMetadata> gameDataClass() {
  static const auto meta = std::make_shared<const nrbf::ClassMetadata>(nrbf::ClassMetadata{
      kGameData,
      kSaveLibrary,
      {"distance", "kill", "headshot", "weaponList", "missionStatus"},
      true,
      {MemberType::ofPrimitive(PrimitiveType::Int32), MemberType::ofPrimitive(PrimitiveType::Int32),
       MemberType::ofPrimitive(PrimitiveType::Int32), MemberType::ofSystemClass(kListClass),
       MemberType::ofPrimitiveArray(PrimitiveType::Boolean)}});
  return meta;
}

std::shared_ptr<const nrbf::ClassMetadata> listClass() {
  static const auto meta = std::make_shared<const nrbf::ClassMetadata>(nrbf::ClassMetadata{
      kListClass,
      {},
      {"_items", "_size", "_version"},
      true,
      {MemberType::ofPrimitiveArray(PrimitiveType::Int32), MemberType::ofPrimitive(PrimitiveType::Int32),
       MemberType::ofPrimitive(PrimitiveType::Int32)}});
  return meta;
}

Value int32(std::int32_t v) {
  return Value::of(nrbf::Primitive::int32(v));
}

nrbf::ArrayObject primitiveArray(PrimitiveType type, std::vector<nrbf::Primitive> values) {
  nrbf::ArrayObject a;
  a.lengths = {static_cast<std::int32_t>(values.size())};
  a.elementType = MemberType::ofPrimitive(type);
  a.primitives = std::move(values);
  return a;
}

// Gives the types in the order the file names the members, not in the definition's: "kill",
// "weaponList" yields Int32, then the list class. On false, `types` may hold part of an answer, so
// use it only on true.
bool definedMemberTypes(const nrbf::ClassMetadata& named, std::vector<MemberType>& types) {
  std::shared_ptr<const nrbf::ClassMetadata> def;
  if (named.name == kGameData && !named.isSystem()) def = gameDataClass();
  // The prefix ends after System.Int32, so the core library's version does not matter.
  if (named.name.rfind(kListPrefix, 0) == 0) def = listClass();
  if (!def) return false;
  types.clear();
  for (const auto& member : named.memberNames) {
    int i = def->indexOf(member);
    if (i < 0) return false;  // not the class the game knows: read its values as records
    types.push_back(def->memberTypes[static_cast<std::size_t>(i)]);
  }
  return true;
}

}  // namespace game::save_graph
