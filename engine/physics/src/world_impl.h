#pragma once
// The physics world's inside: Bullet's objects and our records for bodies and colliders.
//
// Every body is one btRigidBody whose shape is a compound of its enabled solid colliders (children
// in the order the colliders were added), or that one collider's shape when it sits at the origin. A trigger
// collider cannot share that object, since Bullet decides contact response per object, so each enabled
// trigger is a btCollisionObject of its own that follows its body. Each Bullet object carries its body's slot
// in user index 1 and, for a trigger object, its collider's slot in user index 2 (-1 on the body itself).
#include <map>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/src/slot_pool.h"

namespace engine::physics {

struct ColliderRec {
  uint32_t body = 0;  // slot of the owning body
  ColliderDesc desc;  // shape kept sanitized
  bool enabled = true;
  std::shared_ptr<btCollisionShape> shape;  // shared by every collider of the same geometry
  std::unique_ptr<btCollisionObject> triggerObject;  // while an enabled trigger
  int childIndex = -1;                               // in the body's compound while enabled and solid
};

struct BodyRec {
  BodyDesc desc;  // desc.pose is only the creation pose; the rigid body holds the live one
  std::unique_ptr<btRigidBody> rigidBody;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<uint32_t> colliders;  // collider slots in the order they were added
  std::vector<uint32_t> children;   // compound child index -> collider slot
  bool direct = false;              // the one child's shape stands for the body, without the compound
  bool hasTriggers = false;         // some collider has a trigger object (while attached)
  // Placement or children changed since Bullet last worked out the bounds (see refreshBounds).
  bool boundsStale = false;
  bool localBoundsStale = false;  // the compound's own box too
  // Requests carried out by the next step.
  bool queued = false;
  bool hasMove = false;
  Vec3 moveTarget;
  Vec3 force;          // newtons
  Vec3 deltaVelocity;  // metres per second
};

/// A pair of colliders in contact, smaller id first.
struct Touch {
  ColliderId a, b;
  bool trigger = false;
  float depth = 0;  // smallest distance among the pair's contact points (negative: overlapping)
  Vec3 point, normal;
  auto key() const { return std::pair{a, b}; }
};

struct WorldImpl;

/// Decides which pairs of objects the broadphase hands on to the narrowphase: the kinds that meet
/// by the proxies' groups and masks, then never two of one body.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();

  // Bullet's pools of contact manifolds and pair algorithms, made (and every page of them touched) with
  // the world: a busy street keeps a few hundred of each, and Bullet takes more from the heap past the
  // pools, so small pools spare each world megabytes it would never use.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter pairFilter;
  btEmptyShape emptyShape;  // stands in for a body without solid colliders
  Vec3 gravity{0, -9.81f, 0};

  struct GeometryKey {
    ShapeType type;
    float a, b, c;
    int axis;
    auto operator<=>(const GeometryKey&) const = default;
  };
  std::map<GeometryKey, std::weak_ptr<btCollisionShape>> shapes;  // see makeShape
  size_t liveShapes = 0;                                           // entries after the last clean-up

  SlotPool<BodyRec> bodies;
  SlotPool<ColliderRec> colliders;
  std::vector<uint32_t> queuedBodies;  // bodies with requests for the next step, in request order
  std::vector<uint32_t> staleBodies;   // bodies whose bounds wait for refreshBounds, in marking order
  std::vector<Touch> touching;         // pairs in contact after the last step, sorted
  std::vector<ContactEvent> events;

  BodyRec* body(BodyId id) { return bodies.find(id.slot, id.generation); }
  const BodyRec* body(BodyId id) const { return bodies.find(id.slot, id.generation); }
  ColliderRec* collider(ColliderId id) { return colliders.find(id.slot, id.generation); }
  const ColliderRec* collider(ColliderId id) const { return colliders.find(id.slot, id.generation); }
  BodyId bodyId(uint32_t slot) const { return {slot, bodies.generation(slot)}; }
  ColliderId colliderId(uint32_t slot) const { return {slot, colliders.generation(slot)}; }

  // Structure (colliders.cpp): a body leaves the Bullet world while its shape or motion changes.
  void detach(uint32_t bodySlot);
  void attach(uint32_t bodySlot);
  void applyMassAndMotion(BodyRec& b);
  /// The Bullet shape of a geometry (type and sizes; placement apart), shared with every collider of
  /// the same geometry: a crowd's body parts read a handful of shapes instead of one each.
  std::shared_ptr<btCollisionShape> makeShape(const ShapeDesc& shape);
  btTransform childTransform(const ColliderRec& c) const;
  void syncTriggers(const BodyRec& b);
  /// Wakes sleeping moving bodies whose bounds meet the box, so they notice a change there.
  void wakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
  void wakeAround(const btCollisionObject& object);
  void forgetTouches(ColliderId collider);
  /// A kinematic or dynamic body moved, or a child of its compound did: its bounds are worked out
  /// once, by refreshBounds, however often it moves before the next step or query.
  void markBoundsStale(uint32_t bodySlot, bool children);
  /// `stepFollows`: Bullet's step is next, which works out the box of every awake body itself.
  void refreshBounds(bool stepFollows = false);

  // Queries (queries.cpp)
  ColliderId colliderAt(const btCollisionObject& object, int childIndex) const;
  bool mayHit(const btCollisionObject& object, const QueryFilter& filter) const;
  bool passes(const ColliderRec& c, const QueryFilter& filter) const;
  Pose colliderWorldPose(uint32_t colliderSlot) const;

  // Step (contacts.cpp)
  void applyRequests();
  void afterSimulation();
  void deriveEvents();
};

}  // namespace engine::physics
