/*
 * Connects a rigid body component to the simulation while it is enabled. onEnable finds the
 * world's PhysicsSystem and registers there, which creates the backend body; onDisable hands it
 * back, and a null system_ turns the other calls into no-ops or default answers. Calls that change
 * motion first run prepare, which pushes pending field and transform edits to the backend, so the
 * request lands on an up-to-date body.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace engine {

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("freezeRotation", &Rigidbody::freezeRotation)
      .property(
          "velocity", [](const Rigidbody& r) { return r.velocity(); },
          [](Rigidbody& r, Vec3 v) { r.setVelocity(v); }, Access::Private)
      .validate([](const Rigidbody& r, const Problems& report) {
        // The negated form also reports a NaN mass.
        if (!(r.mass > 0)) report("mass", "must be above 0");
      });
}

void Rigidbody::onEnable() {
  system_ = world().system<PhysicsSystem>();
  if (system_) system_->add(*this);
}

void Rigidbody::onDisable() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

Vec3 Rigidbody::velocity() const {
  return system_ ? system_->backend().velocity(body_) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
  if (!system_) return;
  system_->prepare(*this);
  system_->backend().setVelocity(body_, v);
}

void Rigidbody::movePosition(Vec3 worldPosition) {
  if (!system_) return;
  system_->prepare(*this);
  system_->backend().movePosition(body_, worldPosition);
  // After the step, writeBack copies a kinematic body's position to its transform only when this
  // is set.
  moveRequested_ = true;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (!system_) return;
  system_->prepare(*this);
  system_->backend().addForce(body_, force, mode);
}

void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!system_) return;
  system_->prepare(*this);
  system_->backend().addExplosionForce(body_, force, centre, radius, upwardsModifier, mode);
}

bool Rigidbody::isSleeping() const {
  // False for a kinematic body and while no system is attached.
  return system_ && !isKinematic && !system_->backend().isAwake(body_);
}

}  // namespace engine
