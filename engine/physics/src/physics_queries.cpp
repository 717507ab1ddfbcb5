// engine::Physics: the queries game code makes, answered by the world's physics system.
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// The user value is the packed object id that the physics system stored with the collider, not a
// pointer. An id that finds no object, or one that is no Collider, gives null.
Collider* colliderOf(uint64_t user) {
  return dynamic_cast<Collider*>(Object::lookup(ObjectId::unpack(user)));
}

}  // namespace

// Looked up at each call, since the collider may have gone after the hit was made. Null also means
// a collider that has no rigid body.
Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

RaycastHit PhysicsSystem::toHit(const physics::RayHit& h) const {
  RaycastHit hit;
  hit.collider = colliderOf(h.colliderUser);
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  return hit;
}

bool PhysicsSystem::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit) {
  if (closing_) return false;
  // Brings in colliders added since the last sync and settles attachments after bodies came or
  // went. Older colliders that code merely moved wait for syncTransforms.
  prepareQuery();
  auto found = backend_.raycast(ray.origin, ray.direction, maxDistance, {layerMask, queriesHitTriggers});
  if (!found) return false;
  // The caller may pass null to learn only whether something was hit. On a miss, hit is left as it
  // was.
  if (hit) *hit = toHit(*found);
  return true;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  if (closing_) return hits;
  prepareQuery();
  for (const physics::RayHit& h :
       backend_.raycastAll(ray.origin, ray.direction, maxDistance, {layerMask, queriesHitTriggers}))
    hits.push_back(toHit(h));
  return hits;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 centre, float radius, uint32_t layerMask) {
  std::vector<Collider*> found;
  if (closing_) return found;
  prepareQuery();
  // A collider that can no longer be found is left out here, whereas raycastAll keeps such a hit
  // with an empty collider.
  for (const physics::OverlapHit& h : backend_.overlapSphere(centre, radius, {layerMask, queriesHitTriggers}))
    if (Collider* c = colliderOf(h.colliderUser)) found.push_back(c);
  return found;
}

bool Physics::raycast(World& world, const Ray& ray, RaycastHit* hit, float maxDistance, uint32_t layerMask) {
  PhysicsSystem* s = world.system<PhysicsSystem>();
  // A world without a physics system answers like an empty one: no hit here, and empty lists from
  // the other queries.
  return s && s->raycast(ray, maxDistance, layerMask, hit);
}

bool Physics::raycast(World& world, Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
                      uint32_t layerMask) {
  return raycast(world, Ray(origin, direction), hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::raycastAll(World& world, const Ray& ray, float maxDistance,
                                            uint32_t layerMask) {
  PhysicsSystem* s = world.system<PhysicsSystem>();
  return s ? s->raycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::overlapSphere(World& world, Vec3 centre, float radius, uint32_t layerMask) {
  PhysicsSystem* s = world.system<PhysicsSystem>();
  return s ? s->overlapSphere(centre, radius, layerMask) : std::vector<Collider*>{};
}

bool Physics::queriesHitTriggers(World& world) {
  PhysicsSystem* s = world.system<PhysicsSystem>();
  // True without a physics system, in which case the setter below has nothing to set.
  return !s || s->queriesHitTriggers;
}

void Physics::setQueriesHitTriggers(World& world, bool on) {
  if (PhysicsSystem* s = world.system<PhysicsSystem>()) s->queriesHitTriggers = on;
}

// Lets queries see transforms that code has just moved, without waiting for the next physics step,
// which starts with the same sync.
void Physics::syncTransforms(World& world) {
  if (PhysicsSystem* s = world.system<PhysicsSystem>()) s->syncTransforms();
}

}  // namespace engine
