#pragma once
// Components: one class per behaviour, attached to a scene object. The world calls the hooks below;
// a disabled component gets no update, fixedUpdate or lateUpdate, and an inactive object gets no calls.
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/reflected.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
class Routine;
class PhysicsSystem;

class Component : public Object {
  SHAMBLE_COMPONENT(Component)

 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and on an object that is active in the hierarchy: the component receives its calls.
  bool isActiveAndEnabled() const;
  /// Removed, or waiting for removal at the end of this frame.
  bool isBeingDestroyed() const { return destroyPending_; }

  template <class T>
  T* getComponent() const;

  // Delayed calls by operation name, in game time (see World).
  void invoke(std::string_view operation, float delaySeconds);
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();
  bool isInvoking(std::string_view operation) const;
  /// Starts a routine owned by this component; it ends when the component is removed.
  void startRoutine(Routine routine);
  void stopAllRoutines();

 protected:
  Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update();
  virtual void fixedUpdate();
  virtual void lateUpdate();
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onCollisionEnter(const Collision& collision) {}
  virtual void onCollisionExit(const Collision& collision) {}
  virtual void onDestroy() {}

 private:
  friend class World;
  friend class SceneObject;
  friend class PhysicsSystem;  // delivers the contact hooks

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  // Set by the base hooks: a class that does not override a hook is dropped from that call list.
  bool noUpdate_ = false, noFixedUpdate_ = false, noLateUpdate_ = false;
  bool inEnabledState_ = false;  // whether onEnable has run without a matching onDisable
};

}  // namespace engine
