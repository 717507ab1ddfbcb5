// PhysicsWorld::step around Bullet's own step: requests before it, and after it the placement of
// trigger objects and the contact events, found by comparing this step's touching pairs with the last.
#include <algorithm>

#include "engine/physics/src/bullet_convert.h"
#include "engine/physics/src/world_impl.h"

namespace engine::physics {

namespace {

/// A new pair counts once its colliders are this close (Bullet keeps points a little apart too);
/// a pair already touching lasts while Bullet keeps any contact point for it, so that resting
/// contacts that hover around zero do not begin and end over and over.
constexpr float kTouchDistance = 0.01f;

}  // namespace

void WorldImpl::applyRequests() {
  for (uint32_t slot : queuedBodies) {
    if (!bodies.live(slot)) continue;
    BodyRec& b = bodies.at(slot);
    if (!b.queued) continue;
    b.queued = false;
    btRigidBody& rb = *b.rigidBody;
    if (b.hasMove) {
      btTransform t = rb.getWorldTransform();
      t.setOrigin(toBt(b.moveTarget));
      rb.setWorldTransform(t);
      // A kinematic body keeps its interpolation transform, from which Bullet derives its velocity.
      if (b.desc.motion != Motion::Kinematic) rb.setInterpolationWorldTransform(t);
      if (b.desc.motion == Motion::Static) wakeAround(rb);
      rb.activate(true);
      world.updateSingleAabb(&rb);
      syncTriggers(b);
      if (b.desc.motion == Motion::Static) wakeAround(rb);
    }
    if (b.desc.motion == Motion::Dynamic && (b.force != Vec3::zero() || b.deltaVelocity != Vec3::zero())) {
      rb.applyCentralForce(toBt(b.force));
      rb.setLinearVelocity(rb.getLinearVelocity() + toBt(b.deltaVelocity));
      rb.activate();
    }
    b.hasMove = false;
    b.force = b.deltaVelocity = Vec3::zero();
  }
  queuedBodies.clear();
}

void WorldImpl::afterSimulation() {
  for (uint32_t slot = 1; slot < bodies.end(); ++slot) {
    if (!bodies.live(slot)) continue;
    const BodyRec& b = bodies.at(slot);
    if (b.desc.motion == Motion::Static) continue;
    if (b.hasTriggers) syncTriggers(b);
  }
  // Bullet computed the bounds before it moved the bodies; queries until the next step need the new
  // ones of the bodies it moved. Kinematic and static bodies stay where the step found them.
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    if (o->isActive() && !o->isStaticOrKinematicObject()) world.updateSingleAabb(o);
  }
}

void WorldImpl::deriveEvents() {
  std::vector<Touch> found;
  found.reserve(size_t(dispatcher.getNumManifolds()));
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const size_t firstOfManifold = found.size();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderId c0 = colliderAt(*m->getBody0(), p.m_index0);
      ColliderId c1 = colliderAt(*m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool swap = c1 < c0;
      ColliderId a = swap ? c1 : c0, b = swap ? c0 : c1;
      float depth = p.getDistance();
      // The points of one manifold nearly always belong to one pair: merge them on the spot.
      if (found.size() > firstOfManifold && found.back().a == a && found.back().b == b &&
          found.back().depth <= depth)
        continue;
      Touch t;
      t.a = a;
      t.b = b;
      t.trigger = colliders.at(c0.slot).desc.isTrigger || colliders.at(c1.slot).desc.isTrigger;
      t.depth = depth;
      t.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal lies on body 1 and points towards body 0.
      t.normal = fromBt(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
      if (found.size() > firstOfManifold && found.back().a == a && found.back().b == b)
        found.back() = t;
      else
        found.push_back(t);
    }
  }
  // One entry per pair, keeping its deepest point.
  std::sort(found.begin(), found.end(), [](const Touch& x, const Touch& y) {
    return x.key() != y.key() ? x.key() < y.key() : x.depth < y.depth;
  });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Touch& x, const Touch& y) { return x.key() == y.key(); }),
              found.end());

  std::vector<Touch> now;
  now.reserve(found.size());
  auto prev = touching.begin();
  auto wasTouching = [&](const Touch& t) {
    while (prev != touching.end() && prev->key() < t.key()) ++prev;
    return prev != touching.end() && prev->key() == t.key();
  };
  for (const Touch& t : found)
    if (wasTouching(t) || t.depth <= kTouchDistance) now.push_back(t);

  // Both lists are sorted by pair, so one merge walk yields the events in pair order.
  events.clear();
  auto user = [&](ColliderId c) { return colliders.at(c.slot).desc.user; };
  auto o = touching.begin();
  auto n = now.begin();
  while (o != touching.end() || n != now.end()) {
    if (n == now.end() || (o != touching.end() && o->key() < n->key())) {
      if (!o->trigger)
        events.push_back({ContactEventType::CollisionEnd, o->a, o->b, user(o->a), user(o->b), {}, {}});
      ++o;
    } else if (o == touching.end() || n->key() < o->key()) {
      events.push_back({n->trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionBegin, n->a,
                        n->b, user(n->a), user(n->b), n->point, n->normal});
      ++n;
    } else {
      ++o;
      ++n;
    }
  }
  touching = std::move(now);
}

}  // namespace engine::physics
