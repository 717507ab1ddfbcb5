// PhysicsWorld: bodies, their placement and the forces on them.
#include <cmath>

#include "engine/physics/src/bullet_convert.h"
#include "engine/physics/src/world_impl.h"

namespace engine::physics {

namespace {

// NaN, infinity and anything not above kMinMass become kMinMass, so an infinite mass ends up as
// the smallest one, not the largest. addForce divides by the stored result.
float sanitizedMass(float kilograms) {
  return std::isfinite(kilograms) && kilograms > kMinMass ? kilograms : kMinMass;
}

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The flag keeps a slot from entering queuedBodies twice, however many forces and moves arrive for
// the body before a step.
void queue(WorldImpl& w, uint32_t slot, BodyRec& b) {
  if (b.queued) return;
  b.queued = true;
  w.queuedBodies.push_back(slot);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  auto [slot, generation] = impl_->bodies.acquire();
  BodyRec& b = impl_->bodies.at(slot);
  b.desc = desc;
  b.desc.mass = sanitizedMass(desc.mass);
  b.desc.pose.rotation = desc.pose.rotation.normalized();
  // With no motion state, Bullet takes the starting placement from info. Mass 0 and the shared
  // empty shape are what the constructor gets; the mass asked for stays in b.desc.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &impl_->emptyShape);
  info.m_startWorldTransform = toBt(b.desc.pose);
  b.rigidBody = std::make_unique<btRigidBody>(info);
  // The slot travels with the Bullet object, so code that is handed only a btRigidBody can find
  // its way back to the record.
  b.rigidBody->setUserIndex(int(slot));
  b.rigidBody->setUserIndex2(-1);
  impl_->attach(slot);
  return {slot, generation};
}

// An id that no longer names a body is ignored. The body is detached first, while its record and
// its colliders are still there.
void PhysicsWorld::destroyBody(BodyId id) {
  BodyRec* b = impl_->body(id);
  if (!b) return;
  impl_->detach(id.slot);
  for (uint32_t slot : b->colliders) {
    // The collider's id is made from its slot, so the touches go before the slot is released.
    impl_->forgetTouches(impl_->colliderId(slot));
    impl_->colliders.release(slot);
  }
  impl_->bodies.release(id.slot);
}

bool PhysicsWorld::isValid(BodyId id) const {
  return impl_->body(id) != nullptr;
}
size_t PhysicsWorld::bodyCount() const {
  return impl_->bodies.count();
}

// An unknown id reads as Static, just as the other getters fall back to a zero, a false or a
// default pose.
Motion PhysicsWorld::motion(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->desc.motion : Motion::Static;
}

void PhysicsWorld::setMotion(BodyId id, Motion motion) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.motion == motion) return;
  impl_->detach(id.slot);
  b->desc.motion = motion;
  // The body starts its new kind of motion from rest: a thrown body made kinematic and then
  // dynamic again does not fly on.
  b->rigidBody->setLinearVelocity(btVector3(0, 0, 0));
  b->rigidBody->setAngularVelocity(btVector3(0, 0, 0));
  // Whatever it moved through as a kinematic body says nothing about its velocity now.
  b->rigidBody->setInterpolationWorldTransform(b->rigidBody->getWorldTransform());
  impl_->attach(id.slot);
}

float PhysicsWorld::mass(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->desc.mass : 0;
}

void PhysicsWorld::setMass(BodyId id, float kilograms) {
  BodyRec* b = impl_->body(id);
  if (!b) return;
  b->desc.mass = sanitizedMass(kilograms);
  impl_->applyMassAndMotion(*b);
}

bool PhysicsWorld::useGravity(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->desc.useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.useGravity == on) return;
  b->desc.useGravity = on;
  impl_->applyMassAndMotion(*b);
  // Bullet does not integrate a sleeping body, so one at rest would not react to the change until
  // something else woke it.
  if (b->desc.motion == Motion::Dynamic) b->rigidBody->activate();
}

bool PhysicsWorld::freezeRotation(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->desc.freezeRotation;
}

void PhysicsWorld::setFreezeRotation(BodyId id, bool on) {
  BodyRec* b = impl_->body(id);
  if (!b) return;
  b->desc.freezeRotation = on;
  impl_->applyMassAndMotion(*b);
}

uint64_t PhysicsWorld::user(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->desc.user : 0;
}

Pose PhysicsWorld::pose(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? fromBt(b->rigidBody->getWorldTransform()) : Pose{};
}

// A position with a NaN or an infinity refuses the whole call, rotation included, and the body
// stays where it was.
void PhysicsWorld::setPose(BodyId id, const Pose& pose) {
  BodyRec* b = impl_->body(id);
  if (!b || !finite(pose.position)) return;
  btRigidBody& rb = *b->rigidBody;
  btTransform t(toBt(pose.rotation.normalized()), toBt(pose.position));
  // Sleeping bodies never meet a sleeping static one, so whatever rests on it, or is about to be
  // under it, must wake; a moving body wakes what it touches by itself.
  bool isStatic = b->desc.motion == Motion::Static;
  // Called before the move, while the body still has its old box, to reach what rests on it there.
  // The second call, after updateSingleAabb, reaches what lies round the new place.
  if (isStatic) impl_->wakeAround(rb);
  rb.setWorldTransform(t);
  // Bullet works out a kinematic body's velocity from the difference between these two transforms.
  // Setting both makes this a jump without speed.
  rb.setInterpolationWorldTransform(t);
  if (!isStatic) rb.activate(true);
  // A moving body gets its box once, however often it and its children move before the next step or
  // query (see refreshBounds); a static one at once, for what it wakes round it.
  if (isStatic)
    impl_->world.updateSingleAabb(&rb);
  else
    impl_->markBoundsStale(id.slot, false);
  impl_->syncTriggers(*b);
  if (isStatic) impl_->wakeAround(rb);
}

// Nothing moves yet: the target waits in the record for the next step. A second call before that
// step overwrites the first, so the last target wins.
void PhysicsWorld::movePosition(BodyId id, Vec3 position) {
  BodyRec* b = impl_->body(id);
  if (!b || !finite(position)) return;
  b->hasMove = true;
  b->moveTarget = position;
  queue(*impl_, id.slot, *b);
}

bool PhysicsWorld::isAwake(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->desc.motion != Motion::Static && b->rigidBody->isActive();
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->desc.motion != Motion::Static ? fromBt(b->rigidBody->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.motion != Motion::Dynamic || !finite(v)) return;
  // Set on the Bullet body at once, unlike the forces and changes of velocity that addForce
  // gathers for the step.
  b->rigidBody->setLinearVelocity(toBt(v));
  b->rigidBody->activate();
}

// Calls add up until the step takes them, forces and changes of velocity in separate sums. Bodies
// that are not dynamic ignore them.
void PhysicsWorld::addForce(BodyId id, Vec3 force, ForceMode mode) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.motion != Motion::Dynamic || !finite(force)) return;
  switch (mode) {
    case ForceMode::Force:
      b->force += force;
      break;
    case ForceMode::Impulse:
      // Divided by the mass at the time of the call, so a later setMass does not alter it. An
      // impulse of 10 on a mass of 5 adds 2, where VelocityChange would add the full 10.
      b->deltaVelocity += force / b->desc.mass;
      break;
    case ForceMode::VelocityChange:
      b->deltaVelocity += force;
      break;
  }
  queue(*impl_, id.slot, *b);
}

void PhysicsWorld::addExplosionForce(BodyId id, float force, Vec3 centre, float radius, float upwardsModifier,
                                     ForceMode mode) {
  const BodyRec* b = impl_->body(id);
  if (!b || b->desc.motion != Motion::Dynamic || !std::isfinite(force) || !finite(centre)) return;
  if (!std::isfinite(upwardsModifier)) upwardsModifier = 0;
  Vec3 position = fromBt(b->rigidBody->getWorldTransform().getOrigin());
  float dist = distance(position, centre);
  float falloff = 1;
  // The force fades in a straight line to nothing at the radius: with radius 10 and the body's
  // origin 4 away, falloff is 0.6 and a force of 100 becomes 60. A radius of zero or less means
  // full force at any distance.
  if (radius > 0) {
    if (dist >= radius) return;
    falloff = 1 - dist / radius;
  }
  // The modifier lowers the centre for the direction only, which tilts the push upwards; the
  // falloff above still uses the real centre. A body exactly at the lowered centre has no
  // direction and goes straight up.
  Vec3 direction = (position - (centre - Vec3::up() * upwardsModifier)).normalized();
  if (direction == Vec3::zero()) direction = Vec3::up();
  addForce(id, direction * (force * falloff), mode);
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::setGravity(Vec3 g) {
  if (!finite(g)) return;
  impl_->gravity = g;
  impl_->world.setGravity(toBt(g));
  for (uint32_t slot = 1; slot < impl_->bodies.end(); ++slot) {
    if (!impl_->bodies.live(slot)) continue;
    BodyRec& b = impl_->bodies.at(slot);
    if (b.desc.motion != Motion::Dynamic) continue;
    // Bullet's own setGravity passes over sleeping bodies, so each dynamic body is brought up to
    // date here and woken to follow the new pull.
    impl_->applyMassAndMotion(b);
    b.rigidBody->activate();
  }
}

void PhysicsWorld::step(float dt) {
  // Cleared before dt is checked, so a refused step leaves no events of the step before to be
  // delivered twice.
  impl_->events.clear();
  // Written as a negation so that NaN is refused along with zero and negative times.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  impl_->refreshBounds(true);
  // Queued moves and forces go in before the simulation, so that this step already acts on them.
  impl_->applyRequests();
  // With no sub-steps allowed, Bullet advances by the whole dt in one go instead of cutting it
  // into fixed steps and carrying over a rest.
  impl_->world.stepSimulation(dt, 0);
  impl_->afterSimulation();
  impl_->deriveEvents();
}

// This is the world's own list, which the next step clears; a caller that needs the events longer
// copies them.
const std::vector<ContactEvent>& PhysicsWorld::events() const {
  return impl_->events;
}

}  // namespace engine::physics
