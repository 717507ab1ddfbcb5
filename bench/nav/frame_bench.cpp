// A frame of a street level: a physics step (static street, 100 enemies with kinematic bodies and
// colliders) and the crowd update that walks those enemies after the player. The variants run the
// same frame with physics only and with navigation only, to tell the costs apart.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/tests/street_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

constexpr double kFrame = 0.02;  // one physics step a frame
constexpr int kTickFrames = 10;  // 0.2 s

SceneObject* boxObject(World& w, Vec3 p, Vec3 size, Quat r = Quat::identity(), Transform* parent = nullptr) {
  SceneObject* o = w.createObject("Box", parent);
  o->transform().setLocalPosition(p);
  o->transform().setLocalRotation(r);
  o->addComponent<BoxCollider>()->size = size;
  return o;
}

struct Level {
  App app{AppConfig{}};
  World& world = app.world();
  std::vector<NavMeshAgent*> agents;
  std::vector<SceneObject*> enemies;
  int frame = 0;

  Level(bool physics, bool navigation) {
    if (physics) installPhysics(world);
    if (navigation) installNavigation(world);
    world.beginBatch();
    // The street of the navigation tests: ground and 42 obstacles.
    boxObject(world, {nav_test::kStreetLength * 0.5f, -0.5f, 0},
              {nav_test::kStreetLength, 1, nav_test::kStreetWidth});
    for (int i = 0; i < 42; ++i) {
      float x = (static_cast<float>(i) + 0.5f) * nav_test::kStreetLength / 42.0f;
      Vec3 half{1.0f + static_cast<float>(i % 4) * 0.5f, 0.75f, 1.0f + static_cast<float>(i % 3) * 0.5f};
      boxObject(world, {x, half.y, (i % 3 - 1) * 5.0f}, half * 2.0f,
                Quat::euler(0, static_cast<float>(i % 5) * 15.0f, 0));
    }
    // 100 enemies round the player: capsule, kinematic body and two kinematic body parts each.
    for (int i = 0; i < 100; ++i) {
      SceneObject* e = world.createObject("Enemy");
      e->transform().setPosition(
          {670.0f + static_cast<float>(i % 30) * 2.0f, 0, -8.0f + static_cast<float>(i / 30) * 4.0f});
      auto* capsule = e->addComponent<CapsuleCollider>();
      capsule->center = {0, 0.9f, 0};
      capsule->radius = 0.3f;
      capsule->height = 1.8f;
      e->addComponent<Rigidbody>()->isKinematic = true;
      SceneObject* spine =
          boxObject(world, {0, 1.2f, 0}, {0.4f, 0.4f, 0.3f}, Quat::identity(), &e->transform());
      spine->addComponent<Rigidbody>()->isKinematic = true;
      SceneObject* head =
          boxObject(world, {0, 0.4f, 0}, {0.25f, 0.25f, 0.25f}, Quat::identity(), &spine->transform());
      head->addComponent<Rigidbody>()->isKinematic = true;
      if (navigation) agents.push_back(e->addComponent<NavMeshAgent>());
      enemies.push_back(e);
    }
    world.endBatch();
    for (int i = 0; i < 100; ++i) step();  // the mesh is baked on the first frame; then the chase is on
  }

  void step() {
    float t = static_cast<float>(frame) * static_cast<float>(kFrame);
    Vec3 player{700.0f + 20.0f * std::sin(t * 0.3f), 0, 4.0f * std::sin(t)};
    for (std::size_t i = 0; i < agents.size(); ++i)
      if ((frame + static_cast<int>(i)) % kTickFrames == 0) agents[i]->setDestination(player);
    world.step(kFrame);
    ++frame;
  }
};

// Arg: 1 physics, 2 navigation, 3 both.
void BM_StreetFrame(benchmark::State& state) {
  const bool physics = state.range(0) & 1, navigation = state.range(0) & 2;
  Level level(physics, navigation);
  for (auto _ : state) level.step();
  state.SetLabel(physics && navigation ? "physics + crowd of 100"
                                       : (physics ? "physics only" : "crowd of 100 only"));
}
BENCHMARK(BM_StreetFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
