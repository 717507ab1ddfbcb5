#pragma once
// What a reflected class needs in its header: `SHAMBLE_COMPONENT(Type)` (or `SHAMBLE_TYPE(Type)`),
// `typeOf<T>()` and `registerType<T>()`, and no more. The builder's members, the codecs and the JSON
// values that cross the reflection boundary are in engine/core/reflect.h, which the file that defines
// a class's `reflect` function includes (without it the compiler stops at the first `field` or `op`
// used but never defined).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <type_traits>
#include <vector>

namespace engine {

using Value = nlohmann::json;
class Component;
class Object;
class TypeInfo;
struct FieldInfo;
struct OpInfo;
struct Problems;

/// How one C++ member type maps to a Value; specialised (in engine/core/reflect.h and beside new
/// member types, such as an enum's names) for every type a field may have.
template <class M, class = void>
struct Codec;

enum class Access {
  Designer,  ///< set by scene data (and readable and writable by scenarios)
  Private,   ///< kept by the code; scenarios may read and write it, scene files may not set it
  ReadOnly,  ///< a computed property: readable only
};

/// What a class's `reflect` function fills in: its fields, properties and named operations. The
/// members are defined in engine/core/reflect.h.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Declares that T derives from another reflected class B (its fields and operations are inherited).
  /// Components need this only when they derive from another component class.
  template <class B>
  inline TypeBuilder& base();

  template <class M>
  inline TypeBuilder& field(const char* name, M T::*member, Access access = Access::Designer);

  template <class M>
  inline TypeBuilder& staticField(const char* name, M* variable, Access access = Access::Designer);

  /// A computed member: `get(const T&)` returns any codec type; read-only.
  template <class G>
  inline TypeBuilder& property(const char* name, G get);

  /// A computed member with a setter `set(T&, M)`; designer-settable unless `access` says otherwise.
  template <class G, class S>
  inline TypeBuilder& property(const char* name, G get, S set, Access access = Access::Designer);

  template <class R, class... A>
  inline TypeBuilder& op(const char* name, R (T::*fn)(A...));

  template <class R, class... A>
  inline TypeBuilder& staticOp(const char* name, R (*fn)(A...));

  /// How to put the class's static state back as the program starts it; every new App calls this, so
  /// that each scenario file starts from a fresh game.
  template <class F>
  inline TypeBuilder& staticReset(F reset);

  /// The component's own requirements on its scene data, reported by the scene checker:
  /// `check(const T&, const Problems&)`.
  template <class F>
  inline TypeBuilder& validate(F check);

 private:
  TypeInfo& info_;
};

namespace detail {
/// A new class description (never freed): its name, whether it is a component, its base and how to
/// make one (null: abstract). `reflect` then fills in its members.
TypeInfo& newType(const char* name, bool isComponent, const TypeInfo* base,
                  std::unique_ptr<Component> (*create)());
void registerTypeInfo(const TypeInfo& type);
/// Whether `type` is `base` or derives from it.
bool typeIsA(const TypeInfo& type, const TypeInfo& base);

template <class T>
std::unique_ptr<Component> make() {
  return std::unique_ptr<Component>(new T());
}
}  // namespace detail

/// The reflected description of T, built on first use from T::reflect.
template <class T>
const TypeInfo& typeOf() {
  static const TypeInfo& info = []() -> const TypeInfo& {
    constexpr bool isComponent = std::is_base_of_v<Component, T>;
    const TypeInfo* base = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;
    if constexpr (isComponent) {
      // Components derive from Component unless their reflect names a nearer base.
      if constexpr (!std::is_same_v<T, Component>) base = &typeOf<Component>();
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) create = &detail::make<T>;
    }
    TypeInfo& t = detail::newType(T::kTypeName, isComponent, base, create);
    TypeBuilder<T> b(t);
    T::reflect(b);
    return t;
  }();
  return info;
}

template <class T>
void registerType() {
  detail::registerTypeInfo(typeOf<T>());
}

/// Declares the reflection members of a class; put it first in the class body.
#define SHAMBLE_TYPE(Type)                             \
 public:                                               \
  static constexpr const char* kTypeName = #Type;      \
  static void reflect(::engine::TypeBuilder<Type>& t); \
                                                       \
 private:

/// As SHAMBLE_TYPE, for classes that derive from engine::Component.
#define SHAMBLE_COMPONENT(Type)                         \
 public:                                                \
  static constexpr const char* kTypeName = #Type;       \
  static void reflect(::engine::TypeBuilder<Type>& t);  \
  const ::engine::TypeInfo& typeInfo() const override { \
    return ::engine::typeOf<Type>();                    \
  }                                                     \
                                                        \
 private:

}  // namespace engine
