/*
 * Connects a component to its object and world: names, tags and the transform come from the
 * object, while delayed calls and routines are handed to the world with this component as their
 * owner. These forwards dereference object_ unchecked, so they need a component that is already
 * attached.
 */
#include "engine/core/component.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void Component::reflect(TypeBuilder<Component>& t) {
  t.property(
      "enabled", [](const Component& c) { return c.enabled(); },
      [](Component& c, bool on) { c.setEnabled(on); });
}

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}
World& Component::world() const {
  return *object_->world();
}
const std::string& Component::name() const {
  return object_->name();
}
const std::string& Component::tag() const {
  return object_->tag();
}
bool Component::compareTag(std::string_view t) const {
  return object_->compareTag(t);
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is stored before the world is told, so the world sees the new state. Until the object
  // is born only the flag changes.
  if (object_ && object_->world() && object_->born_) object_->world()->enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

// The base hooks mark the component so the world stops calling it: only classes that override a hook
// stay on that hook's list.
void Component::update() {
  // An override that calls this base version sets the flag as well, and so drops itself from the
  // update list.
  noUpdate_ = true;
}
void Component::fixedUpdate() {
  noFixedUpdate_ = true;
}
void Component::lateUpdate() {
  noLateUpdate_ = true;
}

void Component::invoke(std::string_view operation, float delaySeconds) {
  world().invoke(*this, operation, delaySeconds);
}
void Component::cancelInvoke(std::string_view operation) {
  world().cancelInvoke(*this, operation);
}
void Component::cancelInvoke() {
  world().cancelInvokes(*this);
}
bool Component::isInvoking(std::string_view operation) const {
  return world().invokingCount(*this, operation) > 0;
}
void Component::startRoutine(Routine routine) {
  world().startRoutine(*this, std::move(routine));
}
void Component::stopAllRoutines() {
  world().stopRoutines(*this);
}

}  // namespace engine
