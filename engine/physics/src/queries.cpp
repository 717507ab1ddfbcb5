// PhysicsWorld: rays and overlaps. Bullet finds the candidates; layers, triggers and "does the ray
// start inside this collider" are decided here, per collider.
#include <algorithm>
#include <cmath>

#include "engine/physics/src/bullet_convert.h"
#include "engine/physics/src/shape_math.h"
#include "engine/physics/src/world_impl.h"

namespace engine::physics {

// A trigger object carries its collider's slot in user index 2; a negative value there means a
// rigid body, whose solid children are listed in the order they were added to its compound. The id
// comes back empty when no child fits, so callers must test it.
ColliderId WorldImpl::colliderAt(const btCollisionObject& object, int childIndex) const {
  int triggerSlot = object.getUserIndex2();
  if (triggerSlot >= 0) return colliderId(uint32_t(triggerSlot));
  const BodyRec& b = bodies.at(uint32_t(object.getUserIndex()));
  // A compound reports its child's index; a body made of one child may report -1.
  if (childIndex < 0 && b.children.size() == 1) childIndex = 0;
  if (childIndex < 0 || size_t(childIndex) >= b.children.size()) return {};
  return colliderId(b.children[size_t(childIndex)]);
}

bool WorldImpl::passes(const ColliderRec& c, const QueryFilter& filter) const {
  // The layer is a shift count, so it must stay below 32; layer 3 tests the mask bit worth 8.
  if (!(filter.layerMask & (1u << c.desc.layer))) return false;
  return filter.hitTriggers || !c.desc.isTrigger;
}

// Coarse test ahead of the exact ray test. A trigger object is one collider and can be settled
// here, but a body's children may differ in layer, so a body with any solid child goes through and
// addSingleResult filters by child.
bool WorldImpl::mayHit(const btCollisionObject& object, const QueryFilter& filter) const {
  int triggerSlot = object.getUserIndex2();
  if (triggerSlot >= 0) return passes(colliders.at(uint32_t(triggerSlot)), filter);
  return !bodies.at(uint32_t(object.getUserIndex())).children.empty();
}

Pose WorldImpl::colliderWorldPose(uint32_t slot) const {
  const ColliderRec& c = colliders.at(slot);
  // A trigger's object already holds the composed transform; a solid child's is worked out from
  // its body.
  if (c.triggerObject) return fromBt(c.triggerObject->getWorldTransform());
  const BodyRec& b = bodies.at(c.body);
  return fromBt(b.rigidBody->getWorldTransform() * childTransform(c));
}

namespace {

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Gathers ray hits; with `keepAll` false only the nearest survives and clips the rest of the search.
struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(const WorldImpl& w, const QueryFilter& f, Vec3 from, float length, bool all)
      : world(w), filter(f), origin(from), rayLength(length), keepAll(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return world.mayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }

  // Bullet skips what lies beyond the returned fraction. A rejected hit therefore returns the
  // current fraction unchanged, so that it cannot hide a valid collider behind it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the child index in the triangle field; a body using its lone
    // child's shape directly gives no shape info, hence -1.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderId id = world.colliderAt(*r.m_collisionObject, child);
    const ColliderRec* c = world.collider(id);
    if (!c || !world.passes(*c, filter)) return m_closestHitFraction;
    // As in every engine's queries, a collider around the ray's start is not hit.
    if (signedDistance(c->desc.shape, world.colliderWorldPose(id.slot), origin) < 0)
      return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RayHit hit;
    hit.collider = id;
    hit.body = world.bodyId(c->body);
    hit.colliderUser = c->desc.user;
    hit.bodyUser = world.bodies.at(c->body).desc.user;
    // The fraction runs along the cast segment: 0.25 of a 40-unit ray is a distance of 10.
    hit.distance = float(r.m_hitFraction) * rayLength;
    hit.normal = fromBt(normal.safeNormalize());
    hits.push_back(hit);
    // Leaving the fraction alone lets hits further along the ray still arrive.
    if (keepAll) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }

  const WorldImpl& world;
  QueryFilter filter;
  Vec3 origin;
  float rayLength;
  bool keepAll;
  std::vector<RayHit> hits;
};

std::vector<RayHit> castRay(WorldImpl& w, Vec3 origin, Vec3 direction, float maxDistance,
                            const QueryFilter& filter, bool all) {
  Vec3 unit = direction.normalized();
  // The negated comparison refuses a NaN distance as well as a negative one; an infinite distance
  // passes and is cut to kMaxRayLength.
  if (!finite(origin) || !finite(unit) || unit == Vec3::zero() || !(maxDistance >= 0)) return {};
  float length = std::min(maxDistance, kMaxRayLength);
  if (length == 0) return {};
  btVector3 from = toBt(origin), to = toBt(origin + unit * length);
  // Bounds updates may still be queued, and a stale box could make the broadphase miss a body.
  w.refreshBounds();
  RayCollector collector(w, filter, origin, length, all);
  w.world.rayTest(from, to, collector);
  for (RayHit& h : collector.hits) h.point = origin + unit * h.distance;
  // Equal distances fall back to the collider id, so the result does not depend on the order in
  // which Bullet reported the hits.
  auto nearer = [](const RayHit& a, const RayHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
  };
  std::sort(collector.hits.begin(), collector.hits.end(), nearer);
  return std::move(collector.hits);
}

struct OverlapCollector : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> objects;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            const QueryFilter& filter) const {
  std::vector<RayHit> hits = castRay(*impl_, origin, direction, maxDistance, filter, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RayHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                             const QueryFilter& filter) const {
  return castRay(*impl_, origin, direction, maxDistance, filter, true);
}

std::vector<OverlapHit> PhysicsWorld::overlapSphere(Vec3 centre, float radius,
                                                    const QueryFilter& filter) const {
  if (!finite(centre) || !(radius >= 0) || !std::isfinite(radius)) return {};
  impl_->refreshBounds();
  OverlapCollector candidates;
  btVector3 reach(radius, radius, radius);
  impl_->broadphase.aabbTest(toBt(centre) - reach, toBt(centre) + reach, candidates);
  std::vector<OverlapHit> hits;
  auto consider = [&](uint32_t slot) {
    const ColliderRec& c = impl_->colliders.at(slot);
    if (!impl_->passes(c, filter)) return;
    // The distance is negative inside, so a collider around the centre counts, and so does exact
    // contact: a sphere of radius 1 centred 3 away is at distance 2, hit with radius 2 but not
    // with 1.9.
    if (signedDistance(c.desc.shape, impl_->colliderWorldPose(slot), centre) > radius) return;
    hits.push_back(
        {impl_->colliderId(slot), impl_->bodyId(c.body), c.desc.user, impl_->bodies.at(c.body).desc.user});
  };
  for (const btCollisionObject* object : candidates.objects) {
    int triggerSlot = object->getUserIndex2();
    if (triggerSlot >= 0) {
      consider(uint32_t(triggerSlot));
      continue;
    }
    // The box test covered the body as a whole, so each child needs its own check.
    for (uint32_t slot : impl_->bodies.at(uint32_t(object->getUserIndex())).children) consider(slot);
  }
  std::sort(hits.begin(), hits.end(),
            [](const OverlapHit& a, const OverlapHit& b) { return a.collider < b.collider; });
  return hits;
}

}  // namespace engine::physics
