/*
 * Looks up described types with their fields and operations, and turns JSON-style values into live
 * objects, assets and colors. Descriptions are made by newType, entered in one registry by
 * registerTypeInfo and linked through base pointers that the lookups climb. Types are compared by
 * address, so a description must exist once and stay where it is. The resolvers report failure as
 * a null pointer with an optional message, the setters as a non-empty string.
 */
#include "engine/core/reflect.h"

#include <algorithm>
#include <deque>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"

namespace engine {

// The most derived type is searched first, so a field declared there hides one of the same name in
// a base.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// The chain is gathered from this type up to the root and then walked backwards, so inherited
// fields come before a type's own.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
  return out;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

// Registering the same description again changes nothing. Two descriptions with one name would
// both be kept, and find returns the earlier.
void TypeRegistry::add(const TypeInfo& type) {
  if (std::find(types_.begin(), types_.end(), &type) == types_.end()) types_.push_back(&type);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const TypeInfo* t : types_)
    if (t->name == name) return t;
  return nullptr;
}

namespace detail {

TypeInfo& newType(const char* name, bool isComponent, const TypeInfo* base,
                  std::unique_ptr<Component> (*create)()) {
  // Descriptions live as long as the program (never destroyed, so that nothing torn down at exit
  // outlives them): everything refers to them by address.
  static auto* all = new std::deque<TypeInfo>;
  // A deque does not move its elements when it grows at the end, so references returned earlier
  // stay valid.
  TypeInfo& t = all->emplace_back();
  t.name = name;
  t.isComponent = isComponent;
  t.base = base;
  // Without a factory a component counts as abstract, while a type that is not a component does
  // not.
  if (create)
    t.create = create;
  else
    t.isAbstract = isComponent;
  return t;
}

void registerTypeInfo(const TypeInfo& type) {
  TypeRegistry::instance().add(type);
}

bool typeIsA(const TypeInfo& type, const TypeInfo& base) {
  return type.isA(base);
}

}  // namespace detail

namespace value {

// Index 5 with generation 2 is stored as 2 * 2^32 + 5 = 8589934597; refId undoes it.
Value ref(ObjectId id) {
  return Value{{"$ref", id.packed()}};
}

bool isRef(const Value& v) {
  return v.is_object() && v.size() == 1 && v.contains("$ref");
}

ObjectId refId(const Value& v) {
  // A malformed reference, such as one holding a negative number, becomes the empty id, which
  // lookup resolves to nullptr.
  if (!isRef(v) || !v["$ref"].is_number_unsigned()) return {};
  return ObjectId::unpack(v["$ref"].get<uint64_t>());
}

Value asset(const std::string& kind, const std::string& name) {
  // Built member by member: a braced list makes and checks a temporary document of each pair first.
  Value v = Value::object();
  auto& members = v.get_ref<Value::object_t&>();
  members.emplace("$asset", kind);
  members.emplace("name", name);
  return v;
}

bool isAsset(const Value& v) {
  return v.is_object() && v.contains("$asset") && v.contains("name");
}

std::string describe(const Value& v) {
  switch (v.type()) {
    case Value::value_t::null:
      return "null";
    case Value::value_t::boolean:
      return "a boolean";
    case Value::value_t::string:
      return "a string";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
      return "an integer";
    case Value::value_t::number_float:
      return "a number";
    case Value::value_t::array:
      return "an array of " + std::to_string(v.size());
    case Value::value_t::object:
      if (isRef(v)) return "a reference";
      if (isAsset(v)) return "a " + v["$asset"].get<std::string>();
      return "an object";
    default:
      return "a value";
  }
}

// Accepts a reference to the wanted type, or to a scene object or component whose owner can supply
// it: a handle to one component can yield a sibling component or the object itself.
Object* resolveRef(const Value& v, const TypeInfo& want, std::string* error) {
  if (!isRef(v)) {
    if (error) *error = "expected a reference to a " + want.name + ", got " + describe(v);
    return nullptr;
  }
  Object* o = Object::lookup(refId(v));
  if (!o) {
    if (error) *error = "the referenced " + want.name + " no longer exists";
    return nullptr;
  }
  // A direct match wins before the owner is searched, so a handle to one of several components of
  // the same type returns that very one.
  if (o->typeInfo().isA(want)) return o;
  SceneObject* owner = nullptr;
  if (auto* so = dynamic_cast<SceneObject*>(o))
    owner = so;
  else if (auto* c = dynamic_cast<Component*>(o))
    owner = &c->object();
  if (owner) {
    if (&want == &typeOf<SceneObject>()) return owner;
    if (want.isComponent)
      if (Component* c = owner->getComponent(want)) return c;
    if (error) *error = "object \"" + owner->name() + "\" has no " + want.name;
    return nullptr;
  }
  if (error) *error = "expected a " + want.name + ", got a " + o->typeInfo().name;
  return nullptr;
}

std::shared_ptr<Asset> resolveAsset(const Value& v, const std::string& kind, std::string* error) {
  if (!isAsset(v) || !v["name"].is_string()) {
    if (error) *error = "expected a " + kind + ", got " + describe(v);
    return nullptr;
  }
  if (v["$asset"] != kind) {
    if (error) *error = "expected a " + kind + ", got a " + v["$asset"].get<std::string>();
    return nullptr;
  }
  App* app = App::currentOrNull();
  if (!app) {
    if (error) *error = "no app to load assets from";
    return nullptr;
  }
  return app->assets().find(kind, v["name"].get<std::string>(), error);
}

}  // namespace value

std::string setFloats(const Value& v, float* out, int n, const char* what) {
  if (!v.is_array() || int(v.size()) != n)
    return std::string("expected ") + what + ", got " + value::describe(v);
  // n must be at most 4. Values are gathered here first, so that a bad element leaves out
  // untouched.
  float tmp[4];
  for (int i = 0; i < n; ++i) {
    if (!v[i].is_number()) return std::string("expected ") + what + " of numbers";
    tmp[i] = v[i].get<float>();
  }
  std::copy(tmp, tmp + n, out);
  return {};
}

std::string Codec<Color>::set(const Value& v, Color& out) {
  // [r, g, b] is accepted too, with alpha 1.
  if (v.is_array() && v.size() == 3) {
    float c[3];
    std::string err = setFloats(v, c, 3, "[r, g, b, a]");
    if (err.empty()) out = {c[0], c[1], c[2], 1};
    return err;
  }
  // Writes four floats starting at out.r, which relies on r, g, b and a being declared in that
  // order with nothing between them.
  return setFloats(v, &out.r, 4, "[r, g, b, a]");
}

}  // namespace engine
