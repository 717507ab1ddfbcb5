// How bodies enter and leave Bullet's world. Any change of a body's solid colliders or of its motion
// takes the body out, rebuilds its compound and puts it back: Bullet then forgets the body's old
// pairs and contact manifolds, and the broadphase filter sees the body's new kind.
#include <algorithm>

#include "engine/physics/src/bullet_convert.h"
#include "engine/physics/src/world_impl.h"

namespace engine::physics {

namespace {

// Bullet's defaults (0.8 m/s, 1 rad/s) put slow-sliding bodies to sleep while they still visibly move.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;
constexpr float kAngularDamping = 0.05f;
constexpr size_t kCompoundTreeChildren = 8;

}  // namespace

// Which kinds of object meet, as broadphase groups and masks. Solid pairs matter only when something can
// be pushed (one side dynamic); a trigger reports anything that moves (a kinematic or dynamic body on
// either side); two static objects never meet; a body without solid colliders meets nothing. Bullet
// tests both ways round: (group0 & mask1) && (group1 & mask0).
namespace {
enum PairGroup : int {
  kSolidDynamic = 1,
  kSolidKinematic = 2,
  kSolidStatic = 4,
  kTriggerDynamic = 8,
  kTriggerKinematic = 16,
  kTriggerStatic = 32,
  kEverything = 63,
};

struct GroupAndMask {
  int group = 0, mask = 0;
};

GroupAndMask pairGroup(Motion motion, bool trigger, bool solid) {
  if (trigger) {
    switch (motion) {
      case Motion::Dynamic:
        return {kTriggerDynamic, kEverything};
      case Motion::Kinematic:
        return {kTriggerKinematic, kEverything};
      case Motion::Static:
      default:
        return {kTriggerStatic, kSolidDynamic | kSolidKinematic | kTriggerDynamic | kTriggerKinematic};
    }
  }
  if (!solid) return {};
  switch (motion) {
    case Motion::Dynamic:
      return {kSolidDynamic, kEverything};
    case Motion::Kinematic:
      return {kSolidKinematic, kSolidDynamic | kTriggerDynamic | kTriggerKinematic | kTriggerStatic};
    case Motion::Static:
    default:
      return {kSolidStatic, kSolidDynamic | kTriggerDynamic | kTriggerKinematic};
  }
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // The kinds first, from the proxies alone: packed enemies' kinematic bodies overlap by the thousand
  // at every step and are turned away here without a look at their objects.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  // The colliders of one body (its own object and its triggers' objects) never meet each other.
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  return o0->getUserIndex() != o1->getUserIndex();
}

WorldImpl::WorldImpl() {
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  world.setGravity(toBt(gravity));
  // Sleeping and unmoved objects keep their bounds; everything we move updates its own at once.
  world.setForceUpdateAllAabbs(false);
  // Moving a body between steps (kinematic bodies following their objects) would otherwise search for
  // new pairs at every move; the step looks for them once.
  broadphase.m_deferedcollide = true;
}

WorldImpl::~WorldImpl() {
  // Bullet's world walks its objects when it goes, so they must leave it while they still exist.
  for (uint32_t slot = 1; slot < bodies.end(); ++slot)
    if (bodies.live(slot)) detach(slot);
}

std::shared_ptr<btCollisionShape> WorldImpl::makeShape(const ShapeDesc& s) {
  // Only what makes the shape counts, bit for bit (the sizes are sanitized already).
  GeometryKey key{s.type, 0, 0, 0, 0};
  switch (s.type) {
    case ShapeType::Sphere:
      key.a = s.radius;
      break;
    case ShapeType::Capsule:
      key.a = s.radius, key.b = s.height, key.axis = s.axis;
      break;
    case ShapeType::Box:
    default:
      key.a = s.halfExtents.x, key.b = s.halfExtents.y, key.c = s.halfExtents.z;
      break;
  }
  std::weak_ptr<btCollisionShape>& cached = shapes[key];
  if (std::shared_ptr<btCollisionShape> shared = cached.lock()) return shared;
  // Bullet's own (aligned) allocation, as its shapes declare.
  std::shared_ptr<btCollisionShape> made;
  switch (s.type) {
    case ShapeType::Sphere:
      made.reset(new btSphereShape(s.radius));
      break;
    case ShapeType::Capsule: {
      float cylinder = std::max(0.0f, s.height - 2 * s.radius);
      if (s.axis == 0)
        made.reset(new btCapsuleShapeX(s.radius, cylinder));
      else if (s.axis == 2)
        made.reset(new btCapsuleShapeZ(s.radius, cylinder));
      else
        made.reset(new btCapsuleShape(s.radius, cylinder));
      break;
    }
    case ShapeType::Box:
    default:
      made.reset(new btBoxShape(toBt(s.halfExtents)));
      break;
  }
  cached = made;
  // Geometries no collider holds any more are forgotten now and then.
  if (shapes.size() > 2 * liveShapes + 64) {
    std::erase_if(shapes, [](const auto& entry) { return entry.second.expired(); });
    liveShapes = shapes.size();
  }
  return made;
}

btTransform WorldImpl::childTransform(const ColliderRec& c) const {
  return btTransform(toBt(c.desc.shape.rotation), toBt(c.desc.shape.center));
}

void WorldImpl::applyMassAndMotion(BodyRec& b) {
  btRigidBody& rb = *b.rigidBody;
  bool dynamic = b.desc.motion == Motion::Dynamic;
  btVector3 inertia(0, 0, 0);
  if (dynamic) rb.getCollisionShape()->calculateLocalInertia(b.desc.mass, inertia);
  // setMassProps rewrites the static flag, so the flags come after it.
  rb.setMassProps(dynamic ? b.desc.mass : 0, inertia);
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.desc.motion == Motion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (b.desc.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  // Gravity is ours per body, so the world must never overwrite it.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(dynamic && b.desc.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
  bool turns = dynamic && !b.desc.freezeRotation;
  rb.setAngularFactor(turns ? 1.0f : 0.0f);
  if (!turns) rb.setAngularVelocity(btVector3(0, 0, 0));
  if (!dynamic) rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setDamping(0, kAngularDamping);
  rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
  rb.updateInertiaTensor();
}

void WorldImpl::syncTriggers(const BodyRec& b) {
  if (!b.hasTriggers) return;
  const btTransform& bodyTransform = b.rigidBody->getWorldTransform();
  bool awake = b.rigidBody->isActive();
  for (uint32_t slot : b.colliders) {
    ColliderRec& c = colliders.at(slot);
    if (!c.triggerObject) continue;
    c.triggerObject->setWorldTransform(bodyTransform * childTransform(c));
    if (b.desc.motion != Motion::Static)
      c.triggerObject->forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (c.triggerObject->getBroadphaseHandle()) world.updateSingleAabb(c.triggerObject.get());
  }
}

void WorldImpl::detach(uint32_t bodySlot) {
  BodyRec& b = bodies.at(bodySlot);
  if (b.rigidBody->getBroadphaseHandle()) {
    if (b.boundsStale) world.updateSingleAabb(b.rigidBody.get());  // wake what is round it now
    wakeAround(*b.rigidBody);
    world.removeRigidBody(b.rigidBody.get());
  }
  for (uint32_t slot : b.colliders) {
    ColliderRec& c = colliders.at(slot);
    if (!c.triggerObject) continue;
    wakeAround(*c.triggerObject);
    world.removeCollisionObject(c.triggerObject.get());
    c.triggerObject.reset();
  }
  b.hasTriggers = false;
}

void WorldImpl::attach(uint32_t bodySlot) {
  BodyRec& b = bodies.at(bodySlot);
  btRigidBody& rb = *b.rigidBody;
  // A kinematic body (the shared body of an enemy's parts) walks its handful of children, which it
  // re-places at every step; Bullet's tree over them pays only for many.
  bool tree = b.desc.motion != Motion::Kinematic || b.colliders.size() > kCompoundTreeChildren;
  auto compound = std::make_unique<btCompoundShape>(tree, int(b.colliders.size()));
  b.children.clear();
  for (uint32_t slot : b.colliders) {
    ColliderRec& c = colliders.at(slot);
    c.childIndex = -1;
    if (!c.enabled) continue;
    if (c.desc.isTrigger) {
      b.hasTriggers = true;
      c.triggerObject = std::make_unique<btCollisionObject>();
      c.triggerObject->setCollisionShape(c.shape.get());
      c.triggerObject->setUserIndex(int(bodySlot));
      c.triggerObject->setUserIndex2(int(slot));
      // Static or kinematic in Bullet's eyes, so islands and the solver leave it alone.
      c.triggerObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                         (b.desc.motion == Motion::Static
                                              ? btCollisionObject::CF_STATIC_OBJECT
                                              : btCollisionObject::CF_KINEMATIC_OBJECT));
    } else {
      compound->addChildShape(childTransform(c), c.shape.get());
      c.childIndex = int(b.children.size());
      b.children.push_back(slot);
    }
  }
  // A lone child at the body's origin is the body's shape itself: Bullet's compound algorithms cost
  // about a third of a step on a street of single-shape bodies.
  b.direct = b.children.size() == 1 && compound->getChildTransform(0) == btTransform::getIdentity();
  if (b.children.empty())
    rb.setCollisionShape(&emptyShape);
  else if (b.direct)
    rb.setCollisionShape(colliders.at(b.children[0]).shape.get());
  else
    rb.setCollisionShape(compound.get());
  b.compound = std::move(compound);
  applyMassAndMotion(b);
  const GroupAndMask own = pairGroup(b.desc.motion, false, !b.children.empty());
  world.addRigidBody(&rb, own.group, own.mask);
  rb.forceActivationState(b.desc.motion == Motion::Static ? ISLAND_SLEEPING : ACTIVE_TAG);
  rb.setDeactivationTime(0);
  for (uint32_t slot : b.colliders) {
    ColliderRec& c = colliders.at(slot);
    if (!c.triggerObject) continue;
    const GroupAndMask trigger = pairGroup(b.desc.motion, true, false);
    world.addCollisionObject(c.triggerObject.get(), trigger.group, trigger.mask);
    c.triggerObject->forceActivationState(b.desc.motion == Motion::Static ? ISLAND_SLEEPING : ACTIVE_TAG);
  }
  syncTriggers(b);
  wakeAround(rb);
  for (uint32_t slot : b.colliders)
    if (colliders.at(slot).triggerObject) wakeAround(*colliders.at(slot).triggerObject);
}

namespace {

struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!object->isStaticObject() && !object->isActive()) object->activate(true);
    return true;
  }
};

}  // namespace

void WorldImpl::wakeAround(const btVector3& aabbMin, const btVector3& aabbMax) {
  WakeCallback wake;
  broadphase.aabbTest(aabbMin, aabbMax, wake);
}

void WorldImpl::wakeAround(const btCollisionObject& object) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (proxy) wakeAround(proxy->m_aabbMin, proxy->m_aabbMax);
}

void WorldImpl::markBoundsStale(uint32_t bodySlot, bool children) {
  BodyRec& b = bodies.at(bodySlot);
  b.localBoundsStale = b.localBoundsStale || children;
  if (b.boundsStale) return;
  b.boundsStale = true;
  staleBodies.push_back(bodySlot);
}

void WorldImpl::refreshBounds(bool stepFollows) {
  for (uint32_t slot : staleBodies) {
    if (!bodies.live(slot)) continue;
    BodyRec& b = bodies.at(slot);
    if (!b.boundsStale) continue;
    if (b.localBoundsStale && !b.direct && !b.children.empty()) b.compound->recalculateLocalAabb();
    b.boundsStale = b.localBoundsStale = false;
    // Bullet's step begins by working out the box of every awake body: no need to do it twice.
    if (stepFollows && b.rigidBody->isActive()) continue;
    if (b.rigidBody->getBroadphaseHandle()) world.updateSingleAabb(b.rigidBody.get());
  }
  staleBodies.clear();
}

void WorldImpl::forgetTouches(ColliderId collider) {
  std::erase_if(touching, [&](const Touch& t) { return t.a == collider || t.b == collider; });
}

}  // namespace engine::physics
