// The physics system: which body each collider belongs to, and keeping the physics world in step with
// the components and their transforms.
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/src/placement.h"

namespace engine {

namespace {

physics::Pose worldPose(const Transform& t) {
  Placement p = placementOf(t);
  return {p.position, p.rotation};
}

bool samePose(const physics::Pose& a, const physics::Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

bool sameShape(const physics::ShapeDesc& a, const physics::ShapeDesc& b) {
  return a.type == b.type && a.center == b.center && a.rotation == b.rotation &&
         a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height && a.axis == b.axis;
}

physics::BodyDesc wantedDesc(const Rigidbody& rb) {
  physics::BodyDesc d;
  d.motion = rb.isKinematic ? physics::Motion::Kinematic : physics::Motion::Dynamic;
  d.mass = rb.mass;
  d.useGravity = rb.useGravity;
  d.freezeRotation = rb.freezeRotation;
  d.user = rb.id().packed();
  return d;
}

}  // namespace

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;

void installPhysics(World& world) {
  if (!world.system<PhysicsSystem>()) world.addSystem(std::make_unique<PhysicsSystem>());
}

// ---- rigid bodies and colliders coming and going ---------------------------------------------------

void PhysicsSystem::add(Rigidbody& rb) {
  physics::BodyDesc d = wantedDesc(rb);
  d.pose = worldPose(rb.transform());
  rb.body_ = backend_.createBody(d);
  rb.applied_ = d;
  rb.lastPose_ = d.pose;
  rb.moveRequested_ = false;
  bodies_.push_back(&rb);
  attachmentsDirty_ = true;
}

void PhysicsSystem::remove(Rigidbody& rb) {
  // The body's colliders go with it; they find their new body at the next look.
  for (Collider* c : colliders_) {
    if (c->attached_.get() != &rb) continue;
    c->id_ = {};
    c->attached_.reset();
  }
  backend_.destroyBody(rb.body_);
  rb.body_ = {};
  std::erase(bodies_, &rb);
  attachmentsDirty_ = true;
}

void PhysicsSystem::add(Collider& c) {
  colliders_.push_back(&c);
  fresh_.push_back(&c);
  placeCollider(c);
}

void PhysicsSystem::remove(Collider& c) {
  detachCollider(c);
  std::erase(colliders_, &c);
  std::erase(fresh_, &c);
}

Rigidbody* PhysicsSystem::findRigidbodyFor(const Collider& c) const {
  // Asked for every collider at every step. As getComponent<Rigidbody>() on each object up the
  // hierarchy, but passing over the transform (never a rigid body) without reading it.
  const TypeInfo& rigidbody = typeOf<Rigidbody>();
  for (SceneObject* o = &c.object(); o; o = o->parent()) {
    const Transform* placement = &o->transform();
    for (const auto& comp : o->components()) {
      if (comp.get() == placement || comp->isBeingDestroyed() || !comp->typeInfo().isA(rigidbody)) continue;
      auto* rb = static_cast<Rigidbody*>(comp.get());
      if (rb->system_ == this && rb->body_) return rb;
      break;  // the object's first rigid body decides, as getComponent finds only that one
    }
  }
  return nullptr;
}

void PhysicsSystem::placeCollider(Collider& c) {
  Rigidbody* rb = findRigidbodyFor(c);
  c.attached_ = rb;
  physics::BodyId body;
  if (rb) {
    body = rb->body_;
  } else {
    physics::BodyDesc d;
    d.motion = physics::Motion::Static;
    d.pose = worldPose(c.transform());
    c.staticBody_ = backend_.createBody(d);
    c.staticPose_ = d.pose;
    body = c.staticBody_;
  }
  physics::ColliderDesc desc;
  syncColliderShape(c, desc.shape);
  desc.isTrigger = c.isTrigger;
  desc.layer = c.object().layer();
  desc.user = c.id().packed();
  c.id_ = backend_.addCollider(body, desc);
  c.appliedShape_ = desc.shape;
  c.appliedTrigger_ = desc.isTrigger;
  c.appliedLayer_ = desc.layer;
}

void PhysicsSystem::detachCollider(Collider& c) {
  backend_.removeCollider(c.id_);
  backend_.destroyBody(c.staticBody_);
  c.id_ = {};
  c.staticBody_ = {};
  c.attached_.reset();
}

void PhysicsSystem::attachColliders() {
  attachmentsDirty_ = false;
  for (Collider* c : colliders_) {
    if (backend_.isValid(c->id_) && findRigidbodyFor(*c) == c->attached_.get()) continue;
    detachCollider(*c);
    placeCollider(*c);
  }
}

// ---- keeping in step -------------------------------------------------------------------------------

void PhysicsSystem::syncColliderShape(const Collider& c, physics::ShapeDesc& out) const {
  out = c.shapeFor(c.transform().lossyScale());
  const Rigidbody* rb = c.attached_.get();
  if (!rb || &rb->object() == &c.object()) return;
  // A collider below its rigid body sits where its object is, in the body's frame.
  Placement own = placementOf(c.transform());
  Placement body = placementOf(rb->transform());
  Quat inverse = body.rotation.inverse();
  Quat relative = (inverse * own.rotation).normalized();
  Vec3 offset = inverse * (own.position - body.position);
  out.center = offset + relative * out.center;
  out.rotation = (relative * out.rotation).normalized();
}

void PhysicsSystem::syncBody(Rigidbody& rb) {
  physics::BodyDesc want = wantedDesc(rb);
  physics::BodyDesc& had = rb.applied_;
  if (want.motion != had.motion) backend_.setMotion(rb.body_, want.motion);
  if (want.mass != had.mass) backend_.setMass(rb.body_, want.mass);
  if (want.useGravity != had.useGravity) backend_.setUseGravity(rb.body_, want.useGravity);
  if (want.freezeRotation != had.freezeRotation) backend_.setFreezeRotation(rb.body_, want.freezeRotation);
  want.pose = had.pose;
  had = want;
  // A transform moved by code since physics last placed it: the body goes there.
  physics::Pose now = worldPose(rb.transform());
  if (!samePose(now, rb.lastPose_)) {
    backend_.setPose(rb.body_, now);
    rb.lastPose_ = now;
  }
}

void PhysicsSystem::syncCollider(Collider& c) {
  // Re-parented, or a rigid body above it came or went: it moves to its new body.
  if (!backend_.isValid(c.id_) || findRigidbodyFor(c) != c.attached_.get()) {
    detachCollider(c);
    placeCollider(c);
    return;
  }
  if (c.staticBody_) {
    physics::Pose now = worldPose(c.transform());
    if (!samePose(now, c.staticPose_)) {
      backend_.setPose(c.staticBody_, now);
      c.staticPose_ = now;
    }
  }
  physics::ShapeDesc shape;
  syncColliderShape(c, shape);
  if (!sameShape(shape, c.appliedShape_)) {
    backend_.setShape(c.id_, shape);
    c.appliedShape_ = shape;
  }
  if (c.isTrigger != c.appliedTrigger_) {
    backend_.setTrigger(c.id_, c.isTrigger);
    c.appliedTrigger_ = c.isTrigger;
  }
  if (c.object().layer() != c.appliedLayer_) {
    backend_.setLayer(c.id_, c.object().layer());
    c.appliedLayer_ = c.object().layer();
  }
}

void PhysicsSystem::prepare(Rigidbody& rb) {
  if (rb.system_ == this && rb.body_) syncBody(rb);
}

void PhysicsSystem::prepareQuery() {
  if (attachmentsDirty_) attachColliders();
  for (Collider* c : fresh_) syncCollider(*c);
}

void PhysicsSystem::syncTransforms() {
  fresh_.clear();
  if (attachmentsDirty_) attachColliders();
  for (Rigidbody* rb : bodies_) syncBody(*rb);
  for (Collider* c : colliders_) syncCollider(*c);
}

void PhysicsSystem::writeBack() {
  // Parents before children (the order they came to life), so a child's world placement is final.
  for (Rigidbody* rb : bodies_) {
    bool moved = rb->isKinematic ? rb->moveRequested_ : backend_.isAwake(rb->body_);
    rb->moveRequested_ = false;
    if (!moved) continue;
    physics::Pose p = backend_.pose(rb->body_);
    Transform& t = rb->transform();
    t.setPosition(p.position);
    if (!rb->isKinematic) t.setRotation(p.rotation);
    // What the transform reads back, so that the next step sees no move by code.
    rb->lastPose_ = worldPose(t);
  }
}

void PhysicsSystem::physicsStep(World& world, double dt) {
  syncTransforms();
  backend_.step(float(dt));
  writeBack();
  dispatch();
}

}  // namespace engine
