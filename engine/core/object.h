#pragma once
// Generational handles for everything that lives in a world: scene objects and components.
// A handle is an index into a process-wide table plus the generation of the slot; once the target is
// deleted its slot's generation moves on, so every old handle reads as none.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class TypeInfo;

struct ObjectId {
  uint32_t index = 0;  // 0 is none: real slots start at 1
  uint32_t generation = 0;

  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
  constexpr uint64_t packed() const { return (uint64_t(generation) << 32) | index; }
  static constexpr ObjectId unpack(uint64_t v) { return {uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }
};

/// Base of everything a handle can name. Registers itself on construction and unregisters on
/// destruction, so lookups never return a deleted object.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  /// The reflected class of this object (its most derived registered type).
  virtual const TypeInfo& typeInfo() const = 0;

  /// The live object a handle names, or nullptr once it is gone.
  static Object* lookup(ObjectId id);

 private:
  ObjectId id_;
};

/// A handle to an Object of type T (a scene object, a transform or a component).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? target->id() : ObjectId{}) {}
  Ref& operator=(T* target) {
    id_ = target ? target->id() : ObjectId{};
    return *this;
  }

  /// The target, or nullptr when none was set or it has been removed.
  T* get() const { return static_cast<T*>(Object::lookup(id_)); }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferenced a handle whose target is gone");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  ObjectId id_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& r) const { return std::hash<uint64_t>()(r.id().packed()); }
};
