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

constexpr size_t kAhead = 8;

/// Brings a component's first cache lines in ahead of its turn.
void prefetch(const Component* c) {
  const char* p = reinterpret_cast<const char*>(c);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
  __builtin_prefetch(p + 128);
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
  if (closing_) return;
  world_ = &rb.world();
  physics::BodyDesc d = wantedDesc(rb);
  d.pose = worldPose(rb.transform());
  rb.body_ = backend_.createBody(d);
  rb.applied_ = d;
  rb.lastPose_ = d.pose;
  rb.moveRequested_ = false;
  bodies_.push_back(&rb);
  ++bodiesVersion_;
  attachmentsDirty_ = true;
}

void PhysicsSystem::remove(Rigidbody& rb) {
  if (closing_) return;
  // The body's colliders go with it; they find their new body at the next look.
  for (size_t i = 0; i < colliders_.size() && rb.colliders_ > 0; ++i) {
    Collider* c = colliders_[i];
    if (c->attached_ != &rb) continue;
    if (rb.group_) backend_.removeCollider(c->id_);
    c->id_ = {};
    c->attached_ = nullptr;
    --rb.colliders_;
  }
  rb.triggers_ = 0;
  rb.colliders_ = 0;
  if (rb.group_) leave(*rb.group_);
  rb.group_ = nullptr;
  backend_.destroyBody(rb.body_);
  rb.body_ = {};
  std::erase(bodies_, &rb);
  ++bodiesVersion_;
  attachmentsDirty_ = true;
}

void PhysicsSystem::add(Collider& c) {
  if (closing_) return;
  world_ = &c.world();
  c.placement_ = &c.transform();
  colliders_.push_back(&c);
  fresh_.push_back(&c);
  placeCollider(c);
}

void PhysicsSystem::remove(Collider& c) {
  if (closing_) return;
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
      if (rb->system_ == this && (rb->body_ || rb->group_)) return rb;
      break;  // the object's first rigid body decides, as getComponent finds only that one
    }
  }
  return nullptr;
}

Rigidbody* PhysicsSystem::rigidbodyAtOrAbove(SceneObject& start) const {
  const TypeInfo& rigidbody = typeOf<Rigidbody>();
  for (SceneObject* o = &start; o; o = o->parent()) {
    const Transform* placement = &o->transform();
    for (const auto& comp : o->components()) {
      if (comp.get() == placement || comp->isBeingDestroyed() || !comp->typeInfo().isA(rigidbody)) continue;
      auto* rb = static_cast<Rigidbody*>(comp.get());
      if (rb->system_ == this && (rb->body_ || rb->group_)) return rb;
      break;
    }
  }
  return nullptr;
}

physics::BodyId PhysicsSystem::backendBody(const Rigidbody& rb) const {
  return rb.group_ ? rb.group_->body : rb.body_;
}

KinematicGroup* PhysicsSystem::groupFor(Rigidbody& rb) {
  auto joins = [](const Rigidbody& r) { return r.isKinematic && !r.mover_ && r.triggers_ == 0; };
  if (!joins(rb)) return nullptr;
  SceneObject& own = rb.object();
  if (uint64_t structure = world_->structureVersion();
      rb.checkedStructure_ != structure || rb.checkedBodies_ != bodiesVersion_) {
    auto it = groups_.find(&own);
    rb.headsGroup_ = it != groups_.end() ? it->second.get() : nullptr;
    rb.above_ = own.parent() ? rigidbodyAtOrAbove(*own.parent()) : nullptr;
    rb.checkedStructure_ = structure;
    rb.checkedBodies_ = bodiesVersion_;
  }
  // A kinematic body on an object that heads a group is part of it, at the group's origin.
  if (rb.headsGroup_) return rb.headsGroup_;
  SceneObject* parent = own.parent();
  if (!parent) return nullptr;
  if (rb.above_ && (&rb.above_->object() != parent || !joins(*rb.above_))) return nullptr;
  if (rb.group_ && rb.group_->rootObject == parent) return rb.group_;
  std::unique_ptr<KinematicGroup>& slot = groups_[parent];
  if (!slot) {
    ++bodiesVersion_;
    slot = std::make_unique<KinematicGroup>();
    slot->root = parent;
    slot->rootObject = parent;
    physics::BodyDesc d;
    d.motion = physics::Motion::Kinematic;
    Placement at = placementOf(parent->transform());
    d.pose = {at.position, at.rotation};
    slot->body = backend_.createBody(d);
    slot->pose = d.pose;
    slot->rootPosition = at.position;
    slot->rootRotation = at.rotation;
    slot->rootScale = at.scale;
    slot->placedInSync = syncs_;
  }
  return slot.get();
}

void PhysicsSystem::leave(KinematicGroup& g) {
  if (--g.members > 0) return;
  backend_.destroyBody(g.body);
  ++bodiesVersion_;
  for (auto it = groups_.begin(); it != groups_.end(); ++it)
    if (it->second.get() == &g) {
      groups_.erase(it);
      return;
    }
}

void PhysicsSystem::regroup(Rigidbody& rb, KinematicGroup* to) {
  ++bodiesVersion_;
  KinematicGroup* from = rb.group_;
  physics::BodyId ownBefore = rb.body_;
  if (to) {
    ++to->members;
    rb.body_ = {};
  } else {
    physics::BodyDesc d = wantedDesc(rb);
    d.pose = worldPose(rb.transform());
    rb.body_ = backend_.createBody(d);
    rb.applied_ = d;
    rb.lastPose_ = d.pose;
  }
  rb.group_ = to;
  // Its colliders move over with their ids, placed in the new body's frame.
  int left = rb.colliders_;
  for (size_t i = 0; i < colliders_.size() && left > 0; ++i) {
    Collider* c = colliders_[i];
    if (c->attached_ != &rb) continue;
    --left;
    if (!backend_.isValid(c->id_)) continue;
    physics::ShapeDesc shape;
    syncColliderShape(*c, shape);
    backend_.setBody(c->id_, backendBody(rb), shape);
    c->appliedShape_ = shape;
  }
  if (from) leave(*from);
  backend_.destroyBody(ownBefore);
}

void PhysicsSystem::placeGroup(KinematicGroup& g) {
  if (g.placedInSync == syncs_) return;
  // The root goes only with a change of the structure; while that stands it needs no look-up.
  if (uint64_t structure = world_->structureVersion(); g.rootCheckedStructure != structure) {
    if (!g.root) return;
    g.rootCheckedStructure = structure;
  }
  g.placedInSync = syncs_;
  Placement at = placementOf(g.rootObject->transform());
  g.rootPosition = at.position;
  g.rootRotation = at.rotation;
  if (!(at.scale == g.rootScale)) {
    g.rootScale = at.scale;
    ++g.scaleChanges;
  }
  physics::Pose now{at.position, at.rotation};
  if (!samePose(now, g.pose)) {
    backend_.setPose(g.body, now);
    g.pose = now;
  }
}

Rigidbody* PhysicsSystem::rigidbodyFor(Collider& c) {
  uint64_t structure = world_->structureVersion();
  if (c.foundStructure_ != structure || c.foundBodies_ != bodiesVersion_) {
    c.found_ = findRigidbodyFor(c);
    c.foundStructure_ = structure;
    c.foundBodies_ = bodiesVersion_;
  }
  return c.found_;
}

void PhysicsSystem::placeCollider(Collider& c) {
  c.syncedGroup_ = nullptr;
  Rigidbody* rb = rigidbodyFor(c);
  // A trigger never shares a body (it would stop meeting the other parts).
  if (rb && rb->group_ && c.isTrigger) regroup(*rb, nullptr);
  c.attached_ = rb;
  physics::BodyId body;
  if (rb) {
    body = backendBody(*rb);
    if (c.isTrigger) ++rb->triggers_;
    ++rb->colliders_;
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
  if (Rigidbody* rb = c.attached_) {
    if (c.appliedTrigger_ && backend_.isValid(c.id_)) --rb->triggers_;
    --rb->colliders_;
  }
  backend_.removeCollider(c.id_);
  backend_.destroyBody(c.staticBody_);
  c.id_ = {};
  c.staticBody_ = {};
  c.attached_ = nullptr;
}

void PhysicsSystem::attachColliders() {
  attachmentsDirty_ = false;
  for (Collider* c : colliders_) {
    if (backend_.isValid(c->id_) && rigidbodyFor(*c) == c->attached_) continue;
    detachCollider(*c);
    placeCollider(*c);
  }
}

// ---- keeping in step -------------------------------------------------------------------------------

void PhysicsSystem::syncColliderShape(const Collider& c, physics::ShapeDesc& out) const {
  const Rigidbody* rb = c.attached_;
  if (const KinematicGroup* g = rb ? rb->group_ : nullptr; g && c.object().parent() == g->rootObject) {
    // A body part right below the root of its shared body sits where its local placement says,
    // scaled by the root: no need to work out its world placement.
    const Transform& t = c.transform();
    out = c.shapeFor(scale(g->rootScale, t.localScale()));
    Quat relative = t.localRotation();
    out.center = scale(g->rootScale, t.localPosition()) + relative * out.center;
    // Shapes sit unturned in their objects: the part's own turn (kept normalised) is theirs.
    out.rotation = out.rotation == Quat::identity() ? relative : (relative * out.rotation).normalized();
    return;
  }
  out = c.shapeFor(c.transform().lossyScale());
  if (!rb) return;
  // A collider below its body's origin (its rigid body's object, or the root of a shared body) sits
  // where its object is, in the body's frame.
  Vec3 bodyPosition;
  Quat bodyRotation;
  if (const KinematicGroup* g = rb->group_) {
    if (g->rootObject == &c.object()) return;
    bodyPosition = g->rootPosition;
    bodyRotation = g->rootRotation;
  } else {
    if (&rb->object() == &c.object()) return;
    Placement body = placementOf(rb->transform());
    bodyPosition = body.position;
    bodyRotation = body.rotation;
  }
  Placement own = placementOf(c.transform());
  Quat inverse = bodyRotation.inverse();
  Quat relative = (inverse * own.rotation).normalized();
  Vec3 offset = inverse * (own.position - bodyPosition);
  out.center = offset + relative * out.center;
  out.rotation = (relative * out.rotation).normalized();
}

uint32_t PhysicsSystem::epoch() {
  if (uint64_t structure = world_->structureVersion();
      structure != epochStructure_ || bodiesVersion_ != epochBodies_) {
    ++epoch_;
    epochStructure_ = structure;
    epochBodies_ = bodiesVersion_;
  }
  return epoch_;
}

void PhysicsSystem::syncBody(Rigidbody& rb) {
  // A body part in a group stays there while the structure and the bodies stand and it still joins:
  // only the group is placed.
  if (KinematicGroup* g = rb.group_;
      g && rb.groupEpoch_ == epoch() && rb.isKinematic && !rb.mover_ && rb.triggers_ == 0) {
    if (g->placedInSync != syncs_) placeGroup(*g);  // the group's first part this step places it
    return;
  }
  if (KinematicGroup* group = groupFor(rb); group != rb.group_) regroup(rb, group);
  if (rb.group_) {
    placeGroup(*rb.group_);
    rb.applied_ = wantedDesc(rb);
    // A part with a rigid body above it in the same chain follows that one's fields: always asked.
    rb.groupEpoch_ = rb.above_ ? 0 : epoch();
    return;
  }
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
  if (const KinematicGroup* g = c.syncedGroup_;
      g && c.syncedEpoch_ == epoch() && c.isTrigger == c.appliedTrigger_) {
    // A body part right below its shared body's root: its shape in that body follows from its fields,
    // its transform's local values and the root's scale alone.
    const Transform& t = *c.placement_;
    if (g->scaleChanges == c.syncedScale_) {
      if (t.localChanges() == c.syncedChanges_) return;
      physics::ShapeDesc fields = c.shapeFor(scale(g->rootScale, t.localScale()));
      if (sameShape(fields, c.syncedFields_)) {
        // The same sizes: only where it sits in the body can have changed (as syncColliderShape has it).
        Quat relative = t.localRotation();
        Vec3 center = scale(g->rootScale, t.localPosition()) + relative * fields.center;
        Quat rotation =
            fields.rotation == Quat::identity() ? relative : (relative * fields.rotation).normalized();
        if (!(center == c.appliedShape_.center) || !(rotation == c.appliedShape_.rotation)) {
          backend_.placeCollider(c.id_, center, rotation);
          c.appliedShape_.center = center;
          c.appliedShape_.rotation = rotation;
        }
        c.syncedChanges_ = t.localChanges();
        return;
      }
    }
  }
  syncColliderFully(c);
  const Rigidbody* rb = c.attached_;
  const KinematicGroup* g = rb ? rb->group_ : nullptr;
  if (g && c.object().parent() == g->rootObject && backend_.isValid(c.id_) &&
      c.isTrigger == c.appliedTrigger_) {
    const Transform& t = *c.placement_;
    c.syncedGroup_ = g;
    c.syncedEpoch_ = epoch();
    c.syncedChanges_ = t.localChanges();
    c.syncedScale_ = g->scaleChanges;
    c.syncedFields_ = c.shapeFor(scale(g->rootScale, t.localScale()));
  } else {
    c.syncedGroup_ = nullptr;
  }
}

void PhysicsSystem::syncColliderFully(Collider& c) {
  // Re-parented, or a rigid body above it came or went: it moves to its new body.
  if (!backend_.isValid(c.id_) || rigidbodyFor(c) != c.attached_) {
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
    Rigidbody* rb = c.attached_;
    if (rb) rb->triggers_ += c.isTrigger ? 1 : -1;
    if (rb && rb->group_ && c.isTrigger) regroup(*rb, nullptr);
    backend_.setTrigger(c.id_, c.isTrigger);
    c.appliedTrigger_ = c.isTrigger;
  }
  if (c.object().layer() != c.appliedLayer_) {
    backend_.setLayer(c.id_, c.object().layer());
    c.appliedLayer_ = c.object().layer();
  }
}

void PhysicsSystem::prepare(Rigidbody& rb) {
  if (closing_ || rb.system_ != this || !(rb.body_ || rb.group_)) return;
  ++syncs_;  // a group placed now follows its root as it stands
  syncBody(rb);
}

void PhysicsSystem::prepareQuery() {
  if (closing_) return;
  if (attachmentsDirty_) attachColliders();
  for (Collider* c : fresh_) syncCollider(*c);
}

void PhysicsSystem::syncTransforms() {
  if (closing_) return;
  ++syncs_;
  fresh_.clear();
  if (attachmentsDirty_) attachColliders();
  // Thousands of components lie all over the heap: what a step asks of each is asked for ahead of its
  // turn, in two stages, the component's first line far ahead and what that line points at nearer.
  const size_t bodies = bodies_.size(), colliders = colliders_.size();
  for (size_t i = 0; i < bodies; ++i) {
    if (i + 2 * kAhead < bodies) __builtin_prefetch(bodies_[i + 2 * kAhead]);
    if (i + kAhead < bodies) __builtin_prefetch(bodies_[i + kAhead]->group_);
    syncBody(*bodies_[i]);
  }
  for (size_t i = 0; i < colliders; ++i) {
    if (i + 2 * kAhead < colliders) __builtin_prefetch(colliders_[i + 2 * kAhead]);
    if (i + kAhead < colliders) {
      const Collider* ahead = colliders_[i + kAhead];
      const char* at = reinterpret_cast<const char*>(ahead);
      __builtin_prefetch(ahead->placement_);
      __builtin_prefetch(ahead->syncedGroup_);
      // Its last synced fields, at the end of the base, and the fields of its kind after them.
      __builtin_prefetch(at + sizeof(Collider) - 64);
      __builtin_prefetch(at + sizeof(Collider));
    }
    syncCollider(*colliders_[i]);
  }
}

void PhysicsSystem::writeBack() {
  // Body parts in a group follow their transforms and never write back; the rest, parents before
  // children (the order they came to life), so that a child's world placement is final.
  if (ownBodiesVersion_ != bodiesVersion_) {
    ownBodies_.clear();
    for (Rigidbody* rb : bodies_)
      if (!rb->group_) ownBodies_.push_back(rb);
    ownBodiesVersion_ = bodiesVersion_;
  }
  for (size_t i = 0; i < ownBodies_.size(); ++i) {
    if (i + kAhead < ownBodies_.size()) prefetch(ownBodies_[i + kAhead]);
    Rigidbody* rb = ownBodies_[i];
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
  if (closing_) return;
  syncTransforms();
  backend_.step(float(dt));
  writeBack();
  dispatch();
}

void PhysicsSystem::worldClosing(World&) {
  // Every body, collider and group goes with the physics world, at once, when the system does: taken out
  // one by one, each would remake its shared body and walk the lists first.
  closing_ = true;
}

}  // namespace engine
