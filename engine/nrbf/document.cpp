/*
 * Packs primitive values into a 64-bit word and back, and answers lookups in the document graph. A
 * lookup that finds nothing gives a null pointer, a null Value or -1, so callers test the result
 * instead of catching an exception. The typed lookups by id go through find() and also give null
 * when the object is of another kind.
 */
#include "engine/nrbf/document.h"

#include <algorithm>
#include <cstring>

namespace engine::nrbf {

Primitive Primitive::boolean(bool v) {
  return {PrimitiveType::Boolean, v ? 1u : 0u, {}};
}

Primitive Primitive::int32(std::int32_t v) {
  // Widening as signed first makes the sign extension explicit: -1 becomes 64 one bits, which
  // asInt64 reads back as -1.
  return {PrimitiveType::Int32, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)), {}};
}

Primitive Primitive::int64(std::int64_t v) {
  return {PrimitiveType::Int64, static_cast<std::uint64_t>(v), {}};
}

Primitive Primitive::float64(double v) {
  std::uint64_t bits = 0;
  // Copies the bit pattern; a numeric cast would lose the fraction.
  std::memcpy(&bits, &v, sizeof bits);
  return {PrimitiveType::Double, bits, {}};
}

double Primitive::asDouble() const {
  if (type == PrimitiveType::Single) {
    // A Single keeps its pattern in the low 32 bits.
    auto word = static_cast<std::uint32_t>(bits);
    float f = 0;
    std::memcpy(&f, &word, sizeof f);
    return f;
  }
  if (type == PrimitiveType::Double) {
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  return static_cast<double>(asInt64());
}

int ClassMetadata::indexOf(std::string_view member) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i)
    if (memberNames[i] == member) return static_cast<int>(i);
  return -1;
}

const Value* ClassObject::member(std::string_view name) const {
  if (!meta) return nullptr;
  int i = meta->indexOf(name);
  // Also covers an object that has fewer values than its metadata has members.
  if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return nullptr;
  return &values[static_cast<std::size_t>(i)];
}

// Lengths 3 and 4 give 12, and a negative length counts as 0. The result is capped rather than
// wrapped: 65536 by 65536 is 2^32 and returns UINT32_MAX, not 0.
std::uint32_t ArrayObject::count() const {
  std::uint64_t n = 1;
  for (auto len : lengths) n *= static_cast<std::uint64_t>(std::max(len, 0));
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, UINT32_MAX));
}

Value ArrayObject::element(std::uint32_t i) const {
  if (isPrimitive()) return i < primitives.size() ? Value::of(primitives[i]) : Value::null();
  // The binary search relies on items being in ascending index order. With items at 0 and 5,
  // asking for 3 lands on 5, and the mismatch means null.
  auto it = std::lower_bound(items.begin(), items.end(), i,
                             [](const ArrayItem& item, std::uint32_t index) { return item.index < index; });
  if (it != items.end() && it->index == i) return it->value;
  return Value::null();
}

const Object* Document::find(std::int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

const ClassObject* Document::classAt(std::int32_t id) const {
  const Object* o = find(id);
  return o ? std::get_if<ClassObject>(o) : nullptr;
}

const ArrayObject* Document::arrayAt(std::int32_t id) const {
  const Object* o = find(id);
  return o ? std::get_if<ArrayObject>(o) : nullptr;
}

const StringObject* Document::stringAt(std::int32_t id) const {
  const Object* o = find(id);
  return o ? std::get_if<StringObject>(o) : nullptr;
}

std::int32_t Document::add(Object object) {
  // The map is sorted, so its last key is the highest. If all ids are negative, say up to -4, the
  // new id is 1 and not -3.
  std::int32_t id = objects.empty() ? 1 : std::max(objects.rbegin()->first + 1, 1);
  objects.emplace(id, std::move(object));
  return id;
}

std::string Error::message() const {
  return "byte " + std::to_string(offset) + ": " + reason;
}

}  // namespace engine::nrbf
