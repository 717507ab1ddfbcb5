/*
 * Builds the scenes that the dynamics and query tests start from. A test makes bodies through the
 * fixture, keeps the returned handles and advances the fixture's world by fixed steps; GoogleTest
 * constructs a new fixture, and so a new world, for each test.
 */
#pragma once
// Small scenes for the physics tests: a world and one-line helpers for bodies with one collider.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

namespace engine::physics::testing {

// Fifty steps make one second, which the tests use to work out expected falls.
constexpr float kStep = 0.02f;

struct Made {
  BodyId body;
  ColliderId collider;
};

inline ShapeDesc box(Vec3 halfExtents, Vec3 center = {}) {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  s.center = center;
  return s;
}

inline ShapeDesc sphere(float radius, Vec3 center = {}) {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  s.center = center;
  return s;
}

inline ShapeDesc capsule(float radius, float height, int axis = 1, Vec3 center = {}) {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.axis = axis;
  s.center = center;
  return s;
}

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsWorld world;
  uint64_t nextUser = 100;

  // Body and collider take successive user numbers, 100 and 101 on the first call, so a hit
  // reporting the wrong one is noticed.
  Made make(Motion motion, Vec3 position, const ShapeDesc& shape, bool trigger = false, int layer = 0,
            float mass = 1) {
    BodyDesc b;
    b.motion = motion;
    b.mass = mass;
    b.pose.position = position;
    b.user = nextUser++;
    BodyId body = world.createBody(b);
    ColliderDesc c;
    c.shape = shape;
    c.isTrigger = trigger;
    c.layer = layer;
    c.user = nextUser++;
    return {body, world.addCollider(body, c)};
  }

  // Centre −0.5 plus half height 0.5 puts the top at y = 0.
  Made ground() { return make(Motion::Static, {0, -0.5f, 0}, box({50, 0.5f, 50})); }

  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kStep);
  }
};

}  // namespace engine::physics::testing
