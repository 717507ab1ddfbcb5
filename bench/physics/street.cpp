/*
 * Fills a bare physics world with a seeded random street and moves its kinematic capsules. The
 * build stores each capsule's body id and its starting point at the same index of two vectors, and
 * the walk reads both to place a capsule relative to its start. The same seed repeats the same
 * street as long as the order of the random draws is kept.
 */
#include "street.h"

namespace bench {

using namespace engine;
using namespace engine::physics;

namespace {

BodyId addBody(PhysicsWorld& w, Motion motion, Vec3 position, const ShapeDesc& shape) {
  BodyDesc b;
  b.motion = motion;
  b.pose.position = position;
  BodyId id = w.createBody(b);
  ColliderDesc c;
  c.shape = shape;
  w.addCollider(id, c);
  return id;
}

ShapeDesc box(Vec3 half) {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.halfExtents = half;
  return s;
}

ShapeDesc capsule(float radius, float height) {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  return s;
}

}  // namespace

void buildStreet(Street& street, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> along(0, kStreetLength), across(-8, 8), unit(0, 1);
  PhysicsWorld& w = street.world;
  // Half extents: the box spans x 0 to 1400, and its centre at -0.5 puts the top face at y = 0.
  addBody(w, Motion::Static, {kStreetLength / 2, -0.5f, 0}, box({kStreetLength / 2, 0.5f, 10}));
  for (int i = 0; i < 42; ++i)
    addBody(w, Motion::Static, {along(rng), 1, across(rng)}, box({0.5f + unit(rng), 1, 0.5f + unit(rng)}));
  for (int i = 0; i < 300; ++i) {
    Vec3 p{along(rng), 0.9f, across(rng)};
    street.kinematic.push_back(addBody(w, Motion::Kinematic, p, capsule(0.3f, 1.8f)));
    street.kinematicHome.push_back(p);
  }
  for (int i = 0; i < 200; ++i) {
    Vec3 p{along(rng), 0.6f + unit(rng), across(rng)};
    // The first 150 are crates: with centres from 0.6 up and half extents of 0.4, they start at
    // least 0.2 above the ground.
    street.dynamic.push_back(i < 150 ? addBody(w, Motion::Dynamic, p, box({0.4f, 0.4f, 0.4f}))
                                     : addBody(w, Motion::Dynamic, p, capsule(0.25f, 1.2f)));
  }
}

void walkEnemies(Street& street, int count, int stepIndex) {
  // A count above the number of capsules is cut to that number.
  for (int i = 0; i < count && i < int(street.kinematic.size()); ++i) {
    Vec3 home = street.kinematicHome[size_t(i)];
    street.world.movePosition(street.kinematic[size_t(i)], home + Vec3{0.03f * float(stepIndex % 200), 0, 0});
  }
}

}  // namespace bench
