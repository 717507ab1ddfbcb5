#pragma once
// Reflection: each component class (and each plain record class the game shares) declares its fields
// and named operations once, in a static `reflect` function. The content loader, the scene checker,
// scenario files, delayed calls by name and button bindings all go through these declarations.
//
//   class Crate : public engine::Component {
//     SHAMBLE_COMPONENT(Crate)
//    public:
//     float health = 10;              // set by level designers
//     void Break();
//    private:
//     bool broken = false;            // kept by the code
//   };
//   void Crate::reflect(engine::TypeBuilder<Crate>& t) {
//     t.field("health", &Crate::health).field("broken", &Crate::broken, engine::Access::Private).op("Break",
//     &Crate::Break);
//   }
//
// A class's header needs only engine/core/reflected.h (which component.h brings); this header, with
// the builder's members, the codecs and the JSON values, is for the file that defines `reflect` and
// for code that reads and writes reflected members.
//
// Values cross the reflection boundary as JSON: numbers, booleans, strings, [x, y, z] vectors,
// [r, g, b, a] colours, arrays, {"$ref": id} for an object or component, {"$asset": kind, "name": n}.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflected.h"

namespace engine {

class SceneObject;
class Transform;

/// A reflected thing that is not a value: a component, a scene object, a record, or a class's statics
/// (ptr == nullptr).
struct Node {
  void* ptr = nullptr;
  const TypeInfo* type = nullptr;
  explicit operator bool() const { return type != nullptr; }
};

struct FieldInfo {
  std::string name;
  Access access = Access::Designer;
  std::string typeName;  ///< for messages: "float", "Transform", "list of int", ...
  /// The class a reference (or list of references) must name; nullptr for other fields. A function, so
  /// that classes may refer to themselves.
  const TypeInfo* (*refTypeOf)() = nullptr;
  const TypeInfo* refType() const { return refTypeOf ? refTypeOf() : nullptr; }
  std::string assetKind;  ///< "clip", "sprite", ... for asset fields
  bool isStatic = false;
  std::function<Value(const void* owner)> get;
  /// Empty string on success, otherwise why the value does not fit.
  std::function<std::string(void* owner, const Value& v)> set;
  /// For record fields (and lists of records): the record itself; index -1 names the field as a whole.
  std::function<Node(void* owner, int index)> node;
};

struct OpInfo {
  std::string name;
  std::vector<std::string> paramTypes;
  bool isStatic = false;
  /// Empty string on success, otherwise why the arguments do not fit.
  std::function<std::string(void* self, const std::vector<Value>& args, Value* result)> call;
};

/// Problems a component reports about its own scene data (for the scene checker).
struct Problems {
  using Report = std::function<void(const std::string& where, const std::string& reason)>;
  explicit Problems(Report r) : report(std::move(r)) {}

  /// `where` is a field name or "" for the component as a whole.
  Report report;
  /// The same about another component of the scene (a rule of one component over what others place);
  /// unset, such problems are reported as the checking component's own.
  std::function<void(const Component& other, const std::string& where, const std::string& reason)> reportOn;
  void operator()(const std::string& where, const std::string& reason) const { report(where, reason); }
  void about(const Component& other, const std::string& where, const std::string& reason) const {
    if (reportOn)
      reportOn(other, where, reason);
    else
      report(where, reason);
  }
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  bool isAbstract = false;
  std::function<std::unique_ptr<Component>()> create;  ///< null for non-components and abstract classes
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::function<void(const void* self, const Problems&)> validate;
  /// Puts the class's static state back to how the program starts (each new app does this).
  std::function<void()> resetStatics;

  /// Field or operation of this class or its bases (nearest first).
  const FieldInfo* field(std::string_view fieldName) const;
  const OpInfo* op(std::string_view opName) const;
  bool isA(const TypeInfo& other) const;
  /// Every field of the class and its bases, bases first.
  std::vector<const FieldInfo*> allFields() const;
};

/// All registered classes by name.
class TypeRegistry {
 public:
  static TypeRegistry& instance();
  void add(const TypeInfo& type);
  const TypeInfo* find(std::string_view name) const;
  const std::vector<const TypeInfo*>& all() const { return types_; }

 private:
  std::vector<const TypeInfo*> types_;
};

// ---- values ---------------------------------------------------------------------------------------

namespace value {
Value ref(ObjectId id);
/// The id a {"$ref": ...} value names; none for null or anything else.
ObjectId refId(const Value& v);
bool isRef(const Value& v);
Value asset(const std::string& kind, const std::string& name);
bool isAsset(const Value& v);
/// Converts a reference value to the object `want` asks for: the object itself, its transform, the
/// component of that type on it, or the owner of a component. nullptr with `error` set otherwise.
Object* resolveRef(const Value& v, const TypeInfo& want, std::string* error);
/// Looks an asset up in the current app's store. nullptr with `error` set when missing.
std::shared_ptr<Asset> resolveAsset(const Value& v, const std::string& kind, std::string* error);
std::string describe(const Value& v);  ///< short text for messages ("a string", "a number", ...)
}  // namespace value

// ---- codecs: how one C++ member type maps to a Value ------------------------------------------------

template <class T>
concept Reflected = requires(TypeBuilder<T>& b) {
  T::reflect(b);
};

template <class T>
concept AssetType = std::is_base_of_v<Asset, T> && requires {
  T::kAssetKind;
};

template <>
struct Codec<bool> {
  static std::string typeName() { return "bool"; }
  static Value get(bool v) { return v; }
  static std::string set(const Value& v, bool& out) {
    if (!v.is_boolean()) return "expected a boolean, got " + value::describe(v);
    out = v.get<bool>();
    return {};
  }
};

template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static std::string typeName() { return sizeof(I) == 2 ? "short" : (sizeof(I) == 8 ? "long" : "int"); }
  static Value get(I v) { return static_cast<int64_t>(v); }
  static std::string set(const Value& v, I& out) {
    int64_t n;
    if (v.is_number_integer()) {
      n = v.get<int64_t>();
    } else if (v.is_number_float() &&
               v.get<double>() == static_cast<double>(static_cast<int64_t>(v.get<double>()))) {
      n = static_cast<int64_t>(v.get<double>());
    } else {
      return "expected " + typeName() + ", got " + value::describe(v);
    }
    if (n < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        n > static_cast<int64_t>(std::numeric_limits<I>::max()))
      return typeName() + " out of range: " + std::to_string(n);
    out = static_cast<I>(n);
    return {};
  }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static std::string typeName() { return "float"; }
  static Value get(F v) { return static_cast<double>(v); }
  static std::string set(const Value& v, F& out) {
    if (!v.is_number()) return "expected a number, got " + value::describe(v);
    out = static_cast<F>(v.get<double>());
    return {};
  }
};

template <>
struct Codec<std::string> {
  static std::string typeName() { return "string"; }
  static Value get(const std::string& v) { return v; }
  static std::string set(const Value& v, std::string& out) {
    if (!v.is_string()) return "expected a string, got " + value::describe(v);
    out = v.get<std::string>();
    return {};
  }
};

/// Dynamic members: a property may return a Value map or array (`param` -> {"IsMove": true}).
template <>
struct Codec<Value> {
  static std::string typeName() { return "value"; }
  static Value get(const Value& v) { return v; }
  static std::string set(const Value& v, Value& out) {
    out = v;
    return {};
  }
};

std::string setFloats(const Value& v, float* out, int n, const char* what);

template <>
struct Codec<Vec3> {
  static std::string typeName() { return "vector"; }
  static Value get(Vec3 v) { return Value::array({v.x, v.y, v.z}); }
  static std::string set(const Value& v, Vec3& out) { return setFloats(v, &out.x, 3, "[x, y, z]"); }
};
template <>
struct Codec<Vec2> {
  static std::string typeName() { return "vector2"; }
  static Value get(Vec2 v) { return Value::array({v.x, v.y}); }
  static std::string set(const Value& v, Vec2& out) { return setFloats(v, &out.x, 2, "[x, y]"); }
};
template <>
struct Codec<Color> {
  static std::string typeName() { return "colour"; }
  static Value get(Color c) { return Value::array({c.r, c.g, c.b, c.a}); }
  static std::string set(const Value& v, Color& out);
};
/// Rotations read and write as Euler angles in degrees.
template <>
struct Codec<Quat> {
  static std::string typeName() { return "rotation"; }
  static Value get(Quat q) { return Codec<Vec3>::get(q.eulerAngles()); }
  static std::string set(const Value& v, Quat& out) {
    Vec3 e;
    std::string err = Codec<Vec3>::set(v, e);
    if (err.empty()) out = Quat::euler(e);
    return err;
  }
};

template <class T>
struct Codec<Ref<T>> {
  static std::string typeName() { return T::kTypeName; }
  static Value get(const Ref<T>& r) { return r.get() ? value::ref(r.id()) : Value(); }
  static std::string set(const Value& v, Ref<T>& out) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    std::string err;
    Object* o = value::resolveRef(v, typeOf<T>(), &err);
    if (!o) return err;
    out = static_cast<T*>(o);
    return {};
  }
};

template <AssetType A>
struct Codec<std::shared_ptr<const A>> {
  static std::string typeName() { return A::kAssetKind; }
  static Value get(const std::shared_ptr<const A>& a) {
    return a ? value::asset(A::kAssetKind, a->name()) : Value();
  }
  static std::string set(const Value& v, std::shared_ptr<const A>& out) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    std::string err;
    auto a = value::resolveAsset(v, A::kAssetKind, &err);
    if (!a) return err;
    out = std::dynamic_pointer_cast<const A>(a);
    if (!out) return std::string("not a ") + A::kAssetKind;
    return {};
  }
};

/// Records shared by pointer (such as a progress record): read as a JSON object of their fields,
/// walked into by paths, never set from data.
template <Reflected R>
requires(!std::is_base_of_v<Object, R>) struct Codec<std::shared_ptr<R>> {
  static std::string typeName() { return R::kTypeName; }
  static Value get(const std::shared_ptr<R>& r);
  static std::string set(const Value& v, std::shared_ptr<R>& out) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    return std::string("a ") + R::kTypeName + " record cannot be set from data";
  }
};

namespace detail {
// "[i]: err", built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
inline std::string atIndex(size_t i, const std::string& err) {
  std::string s = "[";
  s += std::to_string(i);
  s += "]: ";
  s += err;
  return s;
}
}  // namespace detail

template <class E>
struct Codec<std::vector<E>> {
  static std::string typeName() { return "list of " + Codec<E>::typeName(); }
  static Value get(const std::vector<E>& v) {
    Value a = Value::array();
    for (const auto& e : v) a.push_back(Codec<E>::get(e));
    return a;
  }
  static std::string set(const Value& v, std::vector<E>& out) {
    if (!v.is_array()) return "expected an array, got " + value::describe(v);
    if (v.size() > 100000) return "array too long (" + std::to_string(v.size()) + " elements)";
    std::vector<E> tmp(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      std::string err = Codec<E>::set(v[i], tmp[i]);
      if (!err.empty()) return detail::atIndex(i, err);
    }
    out = std::move(tmp);
    return {};
  }
};

template <class E, size_t N>
struct Codec<std::array<E, N>> {
  static std::string typeName() { return "array of " + std::to_string(N) + " " + Codec<E>::typeName(); }
  static Value get(const std::array<E, N>& v) {
    Value a = Value::array();
    for (const auto& e : v) a.push_back(Codec<E>::get(e));
    return a;
  }
  static std::string set(const Value& v, std::array<E, N>& out) {
    if (!v.is_array() || v.size() != N)
      return "expected an array of " + std::to_string(N) + ", got " + value::describe(v);
    std::array<E, N> tmp = out;
    for (size_t i = 0; i < N; ++i) {
      std::string err = Codec<E>::set(v[i], tmp[i]);
      if (!err.empty()) return detail::atIndex(i, err);
    }
    out = tmp;
    return {};
  }
};

namespace detail {
template <class M>
struct RefTarget {
  static constexpr const TypeInfo* (*get)() = nullptr;
};
template <class T>
struct RefTarget<Ref<T>> {
  static const TypeInfo* fn() { return &typeOf<T>(); }
  static constexpr const TypeInfo* (*get)() = &fn;
};
template <class T>
struct RefTarget<std::vector<Ref<T>>> {
  static const TypeInfo* fn() { return &typeOf<T>(); }
  static constexpr const TypeInfo* (*get)() = &fn;
};
template <class M>
struct AssetKind {
  static std::string get() { return {}; }
};
template <AssetType A>
struct AssetKind<std::shared_ptr<const A>> {
  static std::string get() { return A::kAssetKind; }
};
template <class M>
struct RecordNode {
  static constexpr bool value = false;
};
template <Reflected R>
requires(!std::is_base_of_v<Object, R>) struct RecordNode<std::shared_ptr<R>> {
  static constexpr bool value = true;
  static Node node(std::shared_ptr<R>& p, int index) {
    return index < 0 && p ? Node{p.get(), &typeOf<R>()} : Node{};
  }
};
template <Reflected R, size_t N>
requires(!std::is_base_of_v<Object, R>) struct RecordNode<std::array<std::shared_ptr<R>, N>> {
  static constexpr bool value = true;
  static Node node(std::array<std::shared_ptr<R>, N>& a, int index) {
    return index >= 0 && size_t(index) < N && a[index] ? Node{a[index].get(), &typeOf<R>()} : Node{};
  }
};

template <class X>
std::string convertArg(const Value& v, X& out) {
  return Codec<std::remove_cvref_t<X>>::set(v, out);
}
}  // namespace detail

// ---- the builder that `reflect` functions fill in (declared in reflected.h) ------------------------

namespace detail {

template <class M>
FieldInfo describeField(const char* name, Access access) {
  FieldInfo f;
  f.name = name;
  f.access = access;
  f.typeName = Codec<M>::typeName();
  f.refTypeOf = RefTarget<M>::get;
  f.assetKind = AssetKind<M>::get();
  return f;
}

template <class... A>
OpInfo describeOp(const char* name) {
  OpInfo o;
  o.name = name;
  (o.paramTypes.push_back(Codec<std::remove_cvref_t<A>>::typeName()), ...);
  return o;
}

template <class R, class... A, class F>
std::string invokeOp(F&& f, const std::vector<Value>& args, Value* result) {
  if (args.size() != sizeof...(A))
    return "takes " + std::to_string(sizeof...(A)) + " argument(s), given " + std::to_string(args.size());
  std::tuple<std::remove_cvref_t<A>...> converted;
  std::string err;
  size_t i = 0;
  std::apply([&](auto&... slot) { ((err.empty() ? (err = convertArg(args[i], slot), ++i) : 0), ...); },
             converted);
  if (!err.empty()) return "argument " + std::to_string(i) + ": " + err;
  if constexpr (std::is_void_v<R>) {
    std::apply(f, converted);
    if (result) *result = Value();
  } else {
    R r = std::apply(f, converted);
    if (result) *result = Codec<std::remove_cvref_t<R>>::get(r);
  }
  return {};
}

}  // namespace detail

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
  info_.base = &typeOf<B>();
  return *this;
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::field(const char* name, M T::*member, Access access) {
  FieldInfo f = detail::describeField<M>(name, access);
  f.get = [member](const void* o) { return Codec<M>::get(static_cast<const T*>(o)->*member); };
  f.set = [member](void* o, const Value& v) { return Codec<M>::set(v, static_cast<T*>(o)->*member); };
  if constexpr (detail::RecordNode<M>::value)
    f.node = [member](void* o, int i) { return detail::RecordNode<M>::node(static_cast<T*>(o)->*member, i); };
  info_.fields.push_back(std::move(f));
  return *this;
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::staticField(const char* name, M* variable, Access access) {
  FieldInfo f = detail::describeField<M>(name, access);
  f.isStatic = true;
  f.get = [variable](const void*) { return Codec<M>::get(*variable); };
  f.set = [variable](void*, const Value& v) { return Codec<M>::set(v, *variable); };
  if constexpr (detail::RecordNode<M>::value)
    f.node = [variable](void*, int i) { return detail::RecordNode<M>::node(*variable, i); };
  info_.fields.push_back(std::move(f));
  return *this;
}

template <class T>
template <class G>
TypeBuilder<T>& TypeBuilder<T>::property(const char* name, G get) {
  using M = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
  FieldInfo f = detail::describeField<M>(name, Access::ReadOnly);
  f.get = [get](const void* o) { return Codec<M>::get(get(*static_cast<const T*>(o))); };
  info_.fields.push_back(std::move(f));
  return *this;
}

template <class T>
template <class G, class S>
TypeBuilder<T>& TypeBuilder<T>::property(const char* name, G get, S set, Access access) {
  using M = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
  FieldInfo f = detail::describeField<M>(name, access);
  f.get = [get](const void* o) { return Codec<M>::get(get(*static_cast<const T*>(o))); };
  f.set = [set](void* o, const Value& v) {
    M m{};
    std::string err = Codec<M>::set(v, m);
    if (err.empty()) set(*static_cast<T*>(o), std::move(m));
    return err;
  };
  info_.fields.push_back(std::move(f));
  return *this;
}

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name, R (T::*fn)(A...)) {
  OpInfo o = detail::describeOp<A...>(name);
  o.call = [fn](void* self, const std::vector<Value>& args, Value* result) {
    return detail::invokeOp<R, A...>([self, fn](auto&&... a) { return (static_cast<T*>(self)->*fn)(a...); },
                                     args, result);
  };
  info_.ops.push_back(std::move(o));
  return *this;
}

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::staticOp(const char* name, R (*fn)(A...)) {
  OpInfo o = detail::describeOp<A...>(name);
  o.isStatic = true;
  o.call = [fn](void*, const std::vector<Value>& args, Value* result) {
    return detail::invokeOp<R, A...>([fn](auto&&... a) { return fn(a...); }, args, result);
  };
  info_.ops.push_back(std::move(o));
  return *this;
}

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::staticReset(F reset) {
  info_.resetStatics = std::function<void()>(std::move(reset));
  return *this;
}

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::validate(F check) {
  info_.validate = [check = std::move(check)](const void* self, const Problems& p) {
    check(*static_cast<const T*>(self), p);
  };
  return *this;
}

template <Reflected R>
requires(!std::is_base_of_v<Object, R>) Value Codec<std::shared_ptr<R>>::get(const std::shared_ptr<R>& r) {
  if (!r) return Value();
  Value o = Value::object();
  for (const FieldInfo* f : typeOf<R>().allFields())
    if (!f->isStatic) o[f->name] = f->get(r.get());
  return o;
}

}  // namespace engine
