// PhysicsWorld: the colliders of a body.
#include <algorithm>
#include <cmath>

#include "engine/physics/src/bullet_convert.h"
#include "engine/physics/src/shape_math.h"
#include "engine/physics/src/world_impl.h"

namespace engine::physics {

namespace {

// Centre and rotation are left out on purpose: they only place the shape in its body, so a change
// of those needs no new Bullet shape.
bool sameGeometry(const ShapeDesc& a, const ShapeDesc& b) {
  return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
         a.axis == b.axis;
}

}  // namespace

ColliderId PhysicsWorld::addCollider(BodyId bodyId, const ColliderDesc& desc) {
  // Checked before a slot is taken, so an unknown body costs nothing and gives back an empty id.
  if (!impl_->body(bodyId)) return {};
  auto [slot, generation] = impl_->colliders.acquire();
  ColliderRec& c = impl_->colliders.at(slot);
  c.body = bodyId.slot;
  c.desc = desc;
  c.desc.shape = sanitized(desc.shape);
  // Layers run from 0 to 31, to fit the 32-bit layer masks of the queries; 40 becomes 31.
  c.desc.layer = std::clamp(desc.layer, 0, 31);
  c.shape = impl_->makeShape(c.desc.shape);
  // The body's list of colliders changes only between detach and attach, here as in removeCollider
  // and setBody.
  impl_->detach(bodyId.slot);
  impl_->bodies.at(bodyId.slot).colliders.push_back(slot);
  impl_->attach(bodyId.slot);
  return {slot, generation};
}

void PhysicsWorld::removeCollider(ColliderId id) {
  ColliderRec* c = impl_->collider(id);
  if (!c) return;
  // Copied now, because the collider's record is given up before attach needs the slot.
  uint32_t bodySlot = c->body;
  impl_->detach(bodySlot);
  std::erase(impl_->bodies.at(bodySlot).colliders, id.slot);
  impl_->forgetTouches(id);
  impl_->colliders.release(id.slot);
  impl_->attach(bodySlot);
}

bool PhysicsWorld::isValid(ColliderId id) const {
  return impl_->collider(id) != nullptr;
}

BodyId PhysicsWorld::bodyOf(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? impl_->bodyId(c->body) : BodyId{};
}

uint64_t PhysicsWorld::user(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->desc.user : 0;
}

void PhysicsWorld::setEnabled(ColliderId id, bool on) {
  ColliderRec* c = impl_->collider(id);
  if (!c || c->enabled == on) return;
  impl_->detach(c->body);
  c->enabled = on;
  // A disabled collider keeps its record, its id and its place in the body's list; only its
  // current touches are dropped.
  if (!on) impl_->forgetTouches(id);
  impl_->attach(c->body);
}

bool PhysicsWorld::enabled(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c && c->enabled;
}

// Points into the collider's own record, so it shows later changes by setShape and placeCollider
// and must not be kept past the collider's removal. The sizes are those after sanitized, which may
// differ from the ones passed in.
const ShapeDesc* PhysicsWorld::shape(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? &c->desc.shape : nullptr;
}

void PhysicsWorld::setShape(ColliderId id, const ShapeDesc& shape) {
  ColliderRec* c = impl_->collider(id);
  if (!c) return;
  ShapeDesc next = sanitized(shape);
  // A centre that is not finite refuses the whole change, and the old shape stays.
  if (!std::isfinite(next.center.x) || !std::isfinite(next.center.y) || !std::isfinite(next.center.z)) return;
  BodyRec& b = impl_->bodies.at(c->body);
  // Only the placement in the body changed (an animated child): update it in place, unless the body
  // borrows this collider's shape for itself, which only works at its origin.
  if (sameGeometry(next, c->desc.shape) && !(b.direct && c->childIndex >= 0)) {
    c->desc.shape = next;
    // Below 0 the collider has no child in the compound to move, so only the record and the
    // triggers are brought up to date.
    if (c->childIndex >= 0) {
      // The false tells Bullet not to work out the compound's box again for this child. The box is
      // marked stale instead, so moving many children of one body does not pay for it each time.
      b.compound->updateChildTransform(c->childIndex, impl_->childTransform(*c), false);
      impl_->markBoundsStale(c->body, true);
      b.rigidBody->activate(true);
    }
    impl_->syncTriggers(b);
    return;
  }
  uint32_t bodySlot = c->body;
  // A new geometry needs a new Bullet shape. Bullet refers to shapes by plain pointer, so the old
  // one is replaced only while the body is detached.
  impl_->detach(bodySlot);
  c->desc.shape = next;
  c->shape = impl_->makeShape(next);
  impl_->attach(bodySlot);
}

void PhysicsWorld::placeCollider(ColliderId id, Vec3 center, Quat rotation) {
  ColliderRec* c = impl_->collider(id);
  if (!c) return;
  // These two cases are left to setShape, which knows how to handle a collider without a child and
  // how to rebuild a body that borrows its shape.
  if (c->childIndex < 0 || impl_->bodies.at(c->body).direct) {
    ShapeDesc next = c->desc.shape;
    next.center = center;
    next.rotation = rotation;
    setShape(id, next);
    return;
  }
  // setShape's own path for an unchanged geometry, with the sizes left as they are.
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return;
  c->desc.shape.center = center;
  // The sizes already went through sanitized when they were stored, so only the new rotation needs
  // care.
  c->desc.shape.rotation = rotation.normalized();
  BodyRec& b = impl_->bodies.at(c->body);
  b.compound->updateChildTransform(c->childIndex, impl_->childTransform(*c), false);
  impl_->markBoundsStale(c->body, true);
  b.rigidBody->activate(true);
  impl_->syncTriggers(b);
}

// Moves a collider to another body under the same id, so whoever holds the id need not learn a new
// one. An unknown collider or target changes nothing.
void PhysicsWorld::setBody(ColliderId id, BodyId to, const ShapeDesc& shape) {
  ColliderRec* c = impl_->collider(id);
  if (!c || !impl_->body(to)) return;
  if (c->body == to.slot) {
    setShape(id, shape);
    return;
  }
  ShapeDesc next = sanitized(shape);
  if (!std::isfinite(next.center.x) || !std::isfinite(next.center.y) || !std::isfinite(next.center.z)) return;
  uint32_t from = c->body;
  impl_->detach(from);
  std::erase(impl_->bodies.at(from).colliders, id.slot);
  // The old body is back in place without the collider before its shape is touched. From here
  // until the second attach the collider is in no body's list.
  impl_->attach(from);
  // The same geometry keeps its Bullet shape; only a different one is made anew.
  if (!sameGeometry(next, c->desc.shape)) c->shape = impl_->makeShape(next);
  c->desc.shape = next;
  c->body = to.slot;
  impl_->detach(to.slot);
  impl_->bodies.at(to.slot).colliders.push_back(id.slot);
  impl_->attach(to.slot);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c && c->desc.isTrigger;
}

void PhysicsWorld::setTrigger(ColliderId id, bool on) {
  ColliderRec* c = impl_->collider(id);
  if (!c || c->desc.isTrigger == on) return;
  impl_->detach(c->body);
  c->desc.isTrigger = on;
  // Triggers and solid colliders report different events, so touches noted as one kind are not
  // carried over to the other.
  impl_->forgetTouches(id);
  impl_->attach(c->body);
}

int PhysicsWorld::layer(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->desc.layer : 0;
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
  ColliderRec* c = impl_->collider(id);
  // The layer lives in the record alone, so this needs no detach and attach.
  if (c) c->desc.layer = std::clamp(layer, 0, 31);
}

}  // namespace engine::physics
