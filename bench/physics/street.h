#pragma once
// A street like the game's levels for the physics benchmarks: a 1400 × 20 ground, 42 static props and
// 500 bodies along it (300 kinematic capsules standing in for living enemies' body parts, 150 dynamic
// crates and 50 dynamic capsules dropped just above the ground).
#include <random>
#include <vector>

#include "engine/physics/physics_world.h"

namespace bench {

struct Street {
  engine::physics::PhysicsWorld world;
  std::vector<engine::physics::BodyId> kinematic;
  std::vector<engine::physics::BodyId> dynamic;
  std::vector<engine::Vec3> kinematicHome;
};

constexpr float kStreetLength = 1400;
constexpr int kBodies = 500;
constexpr float kStep = 0.02f;

void buildStreet(Street& street, unsigned seed = 1);
/// Moves the first `count` kinematic bodies a little along x, as walking enemies do each step.
void walkEnemies(Street& street, int count, int stepIndex);

}  // namespace bench
