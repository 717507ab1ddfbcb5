// The floor under the chase frames of chase_frame_bench.cpp: the same Monster4s' work in a frame done
// straight on Bullet and the navigation crowd, with no scene objects, components, systems or game code
// in between. Every enemy is one kinematic compound of its six parts (sizes and places read from the
// Monster4 template), its legs and arms swung by a walk cycle (arms by the bite while it bites), re-posed
// at every physics step where its agent stands and faces; it renews its destination at the player's body
// on the enemies' 0.2-second tick, stops within biting reach and walks on beyond it. The street is the
// first level's static colliders and stored mesh; the player is its dynamic body, moved on at its run
// speed every physics step when the level lets it walk (the first shooting lesson holds it where it stands,
// as in the engine's frame). The crowd is the navigation module's NavCrowd
// (Detour's crowd with the retarget policy and the level of detail the game's agents get), so both
// benchmarks do the same steering; its own bookkeeping is a fraction of a percent of Detour's update.
// One iteration is one frame of 1/60 s with physics steps of 0.02 s from accumulated time, as the game's
// frame runs them; every repetition starts from a fresh street and measures the same frames.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/host.h"
#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/player_controll.h"

namespace {

using engine::Quat;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60;
constexpr float kStep = 0.02f;
constexpr int kWarmFrames = 60;
constexpr int kMeasuredFrames = 300;
constexpr float kTick = 0.2f;
constexpr float kReach = 2;
constexpr float kMinX = -27, kMaxX = 27, kMinZ = -7.5f, kMaxZ = 7.5f;  // the grid of chase_frame_bench

// What may meet what, as the engine's physics has it: kinematic enemies meet the dynamic player and
// static triggers, never each other or the static street.
constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kTrigger = btBroadphaseProxy::SensorTrigger;

btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}

/// One shape of a part: in its part's frame, sized by the part's world scale.
struct PartShape {
  std::unique_ptr<btCollisionShape> shape;
  Vec3 center;
};

PartShape shapeOf(const engine::Collider& c) {
  Vec3 s = c.transform().lossyScale();
  auto largest = [](float a, float b) { return std::max(std::fabs(a), std::fabs(b)); };
  PartShape out;
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
    out.shape = std::make_unique<btBoxShape>(btVector3(std::fabs(box->size.x * s.x) / 2,
                                                       std::fabs(box->size.y * s.y) / 2,
                                                       std::fabs(box->size.z * s.z) / 2));
    out.center = {box->center.x * s.x, box->center.y * s.y, box->center.z * s.z};
  } else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
    out.shape = std::make_unique<btSphereShape>(sphere->radius * std::max(largest(s.x, s.y), std::fabs(s.z)));
    out.center = {sphere->center.x * s.x, sphere->center.y * s.y, sphere->center.z * s.z};
  } else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
    const int axis = capsule->direction;
    const float along = axis == 0 ? s.x : axis == 2 ? s.z : s.y;
    const float across = axis == 0 ? largest(s.y, s.z) : axis == 2 ? largest(s.x, s.y) : largest(s.x, s.z);
    const float radius = capsule->radius * across;
    const float cylinder = std::max(0.0f, capsule->height * std::fabs(along) - 2 * radius);
    if (axis == 0)
      out.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (axis == 2)
      out.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    else
      out.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    out.center = {capsule->center.x * s.x, capsule->center.y * s.y, capsule->center.z * s.z};
  }
  return out;
}

/// A Monster4's six parts: where each sits on the enemy, its shape, and how its walk swings it.
struct Part {
  Vec3 position;  // local, in the enemy's frame
  Quat rotation;
  PartShape shape;
  // The swing about the part's x axis, degrees: rest + amplitude × a sine of the walk (or the bite).
  bool swings = false;
  float walkRest = 0, walkSwing = 0, biteRest = 0, biteSwing = 0;
};

/// How the Monster4 controller's walk and bite move a part (its legs and arms), as swings about x.
void swingOf(const std::string& name, Part& p) {
  struct Swing {
    const char* name;
    float walkRest, walkSwing, biteRest, biteSwing;
  };
  static constexpr Swing kSwings[] = {
      {"LegL", 0, 25, 0, 0}, {"LegR", 0, -25, 0, 0}, {"ArmL", -75, -5, -95, -35}, {"ArmR", -75, 5, -95, 35}};
  for (const Swing& s : kSwings)
    if (name == s.name)
      p = {p.position, p.rotation,  std::move(p.shape), true,
           s.walkRest, s.walkSwing, s.biteRest,         s.biteSwing};
}

struct BareStreet {
  std::unique_ptr<engine::App> app;  // the street's scene and mesh, read once and left standing
  engine::World* world = nullptr;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld physics{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  std::shared_ptr<const engine::NavMesh> mesh;
  std::unique_ptr<engine::NavCrowd> crowd;

  std::vector<Part> parts;
  std::unique_ptr<btRigidBody> player;
  std::unique_ptr<btCompoundShape> playerShape;
  Vec3 playerBodyOffset;  // the player's body (what enemies chase) from the player's origin
  float runSpeed = 6;
  float angularSpeed = 360;

  struct Enemy {
    engine::NavAgentId agent;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    float yaw = 0;
    float updateRate = 0;
    float cycle = 0;  // seconds into the walk (or the bite)
    bool biting = false;
  };
  std::vector<Enemy> enemies;

  double time = 0;
  double accumulator = 0;

  BareStreet(benchmark::State& state, int count) {
    engine::AppConfig appConfig;
    appConfig.dataDir = std::filesystem::temp_directory_path() / "shamble-enemies-bench";
    std::string error;
    app = app::host::makeApp(appConfig, SHAMBLE_SOURCE_CONTENT, &error);
    if (!app || !app->world().loadSceneNow("Level1", 1, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::World& w = app->world();
    w.step(kFrame);
    auto* navigation = w.system<engine::NavigationSystem>();
    if (!navigation || !navigation->mesh()) {
      state.SkipWithError("the street has no navigation mesh");
      return;
    }
    // The mesh stays the scene's; the app outlives the crowd.
    mesh = std::shared_ptr<const engine::NavMesh>(navigation->mesh(), [](const engine::NavMesh*) {});
    physics.setGravity({0, -9.81f, 0});
    // New pairs are looked for once a step, not at every move of a body (the engine does the same).
    broadphase.m_deferedcollide = true;
    addStaticStreet(w);
    if (!readPlayer(w, state) || !readMonster4(w, state)) return;
    crowd = std::make_unique<engine::NavCrowd>(mesh, std::max(64, 2 * count));
    addEnemies(count);
    for (int i = 0; i < kWarmFrames; ++i) frame();
    world = &w;
  }

  ~BareStreet() {
    for (Enemy& e : enemies)
      if (e.body) physics.removeRigidBody(e.body.get());
    if (player) physics.removeRigidBody(player.get());
    for (auto& o : objects) physics.removeCollisionObject(o.get());
  }

  void addStaticStreet(engine::World& w) {
    for (engine::Component* c : w.findComponents(engine::typeOf<engine::Collider>())) {
      auto* collider = static_cast<engine::Collider*>(c);
      if (!collider->isActiveAndEnabled() || collider->attachedRigidbody()) continue;
      PartShape s = shapeOf(*collider);
      if (!s.shape) continue;
      auto compound = std::make_unique<btCompoundShape>(false, 1);
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(s.center)), s.shape.get());
      const engine::Transform& t = collider->transform();
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(compound.get());
      object->setWorldTransform(btTransform(bt(t.rotation()), bt(t.position())));
      if (collider->isTrigger) {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        physics.addCollisionObject(object.get(), kTrigger, kDynamic | kKinematic);
      } else {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        physics.addCollisionObject(object.get(), kStatic, kDynamic);
      }
      shapes.push_back(std::move(s.shape));
      shapes.push_back(std::move(compound));
      objects.push_back(std::move(object));
    }
  }

  bool readPlayer(engine::World& w, benchmark::State& state) {
    auto* controller = w.findComponent<game::PlayerControll>();
    engine::SceneObject* body = w.findWithTag("PlayerBody");
    if (!controller || !body) {
      state.SkipWithError("no player");
      return false;
    }
    runSpeed = controller->canMove ? controller->runSpeed : 0;
    engine::SceneObject& root = controller->object();
    playerBodyOffset = body->transform().position() - root.transform().position();
    playerShape = std::make_unique<btCompoundShape>();
    for (auto* c : root.getComponentsInChildren<engine::Collider>()) {
      if (c->isTrigger || c->attachedRigidbody() == nullptr) continue;
      PartShape s = shapeOf(*c);
      if (!s.shape) continue;
      const engine::Transform& t = c->transform();
      const Quat turn = (root.transform().rotation().inverse() * t.rotation()).normalized();
      const Vec3 at = root.transform().inverseTransformPoint(t.position()) + turn * s.center;
      playerShape->addChildShape(btTransform(bt(turn), bt(at)), s.shape.get());
      shapes.push_back(std::move(s.shape));
    }
    const float mass = 70;
    btVector3 inertia;
    playerShape->calculateLocalInertia(mass, inertia);
    player = std::make_unique<btRigidBody>(mass, nullptr, playerShape.get(), inertia);
    player->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(root.transform().position())));
    player->setAngularFactor(0);
    physics.addRigidBody(player.get(), kDynamic, btBroadphaseProxy::AllFilter);
    return true;
  }

  bool readMonster4(engine::World& w, benchmark::State& state) {
    std::string error;
    auto t = app->assets().get<engine::ObjectTemplate>("Monster4", &error);
    if (!t) {
      state.SkipWithError(error.c_str());
      return false;
    }
    engine::SceneObject* sample = w.instantiate(*t, Vec3{-500, 0, 0});
    if (auto* agent = sample->getComponent<engine::NavMeshAgent>()) {
      params.radius = agent->radius;
      params.height = agent->height;
      params.speed = agent->speed;
      params.acceleration = agent->acceleration;
      params.stoppingDistance = agent->stoppingDistance;
      angularSpeed = agent->angularSpeed;
    }
    for (auto* c : sample->getComponentsInChildren<engine::Collider>(true)) {
      const engine::Transform& part = c->transform();
      Part p{part.localPosition(), part.localRotation(), shapeOf(*c)};
      swingOf(c->object().name(), p);
      parts.push_back(std::move(p));
    }
    w.destroy(sample);
    w.step(kFrame);
    return parts.size() == 6;
  }

  engine::NavAgentParams params;

  void addEnemies(int count) {
    const float width = kMaxX - kMinX, depth = kMaxZ - kMinZ;
    const int columns = std::max(1, int(std::ceil(std::sqrt(float(count) * width / depth))));
    const int rows = (count + columns - 1) / columns;
    enemies.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
      const float x = kMinX + width * (float(i % columns) + 0.5f) / float(columns);
      const float z = kMinZ + depth * (float(i / columns) + 0.5f) / float(rows);
      Enemy& e = enemies[size_t(i)];
      e.agent = crowd->add({x, 0, z}, params);
      e.compound = std::make_unique<btCompoundShape>(false, int(parts.size()));
      for (const Part& p : parts)
        e.compound->addChildShape(btTransform(bt(p.rotation), bt(p.position + p.rotation * p.shape.center)),
                                  p.shape.shape.get());
      e.body = std::make_unique<btRigidBody>(0, nullptr, e.compound.get());
      e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      e.body->setActivationState(DISABLE_DEACTIVATION);
      pose(e);
      physics.addRigidBody(e.body.get(), kKinematic, kDynamic | kTrigger);
    }
  }

  /// The limbs as the walk (or the bite) has them now, and the body where its agent stands.
  void pose(Enemy& e) {
    constexpr float kDeg = 3.14159265f / 180;
    const float phase =
        e.biting ? std::sin(e.cycle * 2 * 3.14159265f / 0.6f) : std::sin(e.cycle * 2 * 3.14159265f);
    for (size_t i = 0; i < parts.size(); ++i) {
      const Part& p = parts[i];
      if (!p.swings) continue;
      const float swing = e.biting ? p.biteRest + p.biteSwing * phase : p.walkRest + p.walkSwing * phase;
      const btQuaternion turn = bt(p.rotation) * btQuaternion(btVector3(1, 0, 0), swing * kDeg);
      e.compound->updateChildTransform(
          int(i), btTransform(turn, bt(p.position) + quatRotate(turn, bt(p.shape.center))), false);
    }
    e.compound->recalculateLocalAabb();
    btTransform placed(btQuaternion(btVector3(0, 1, 0), e.yaw * kDeg), bt(crowd->position(e.agent)));
    e.body->setWorldTransform(placed);
    e.body->setInterpolationWorldTransform(placed);
  }

  Vec3 playerPosition() const {
    const btVector3& p = player->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
  }

  void frame() {
    time += kFrame;
    const float now = float(time);
    // The enemies' tick: chase the player's body, bite within reach, walk on beyond it.
    const Vec3 prey = playerPosition() + playerBodyOffset;
    for (Enemy& e : enemies) {
      if (!(e.updateRate < now)) continue;
      crowd->setDestination(e.agent, prey);
      const Vec3 at = crowd->position(e.agent);
      const float distance = (at - prey).length();
      const bool biting = distance <= kReach;
      if (biting != e.biting) e.cycle = 0;
      e.biting = biting;
      crowd->setStopped(e.agent, biting);
      e.updateRate = now + kTick;
    }
    // Physics steps from accumulated time: the player runs on, the enemies' bodies follow them.
    accumulator += kFrame;
    while (accumulator + 1e-7 >= kStep) {
      accumulator -= kStep;
      if (runSpeed > 0) {
        btTransform t = player->getWorldTransform();
        t.setOrigin(t.getOrigin() + btVector3(runSpeed * kStep, 0, 0));
        player->setWorldTransform(t);
        player->activate(true);
      }
      for (Enemy& e : enemies) pose(e);
      physics.stepSimulation(kStep, 0);
    }
    // The crowd walks; each enemy faces where it goes, turning no faster than its agent may.
    crowd->update(float(kFrame));
    const float most = angularSpeed * float(kFrame);
    for (Enemy& e : enemies) {
      e.cycle += float(kFrame);
      Vec3 v = crowd->velocity(e.agent);
      if (std::hypot(v.x, v.z) < 0.05f) continue;
      const float want = std::atan2(v.x, v.z) * 57.2957795f;
      const float delta = std::remainder(want - e.yaw, 360.0f);
      e.yaw += std::clamp(delta, -most, most);
    }
  }
};

double minimum(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

/// The measured frames, on their own for profilers (callgrind --toggle-collect='*measuredBareFrames*').
[[gnu::noinline]] void measuredBareFrames(benchmark::State& state, BareStreet& street) {
  for (auto _ : state) street.frame();
}

void BM_BareStreetFrameWithChasingMonster4s(benchmark::State& state) {
  BareStreet street(state, int(state.range(0)));
  if (!street.world) return;
  measuredBareFrames(state, street);
  state.counters["bodies"] = double(street.physics.getNumCollisionObjects());
  // Where the chase stands at the end, to hold against the engine's frame: the same crowd work.
  int walking = 0, biting = 0;
  for (const BareStreet::Enemy& e : street.enemies) {
    walking += street.crowd->velocity(e.agent).length() > 0.1f;
    biting += street.crowd->isStopped(e.agent);
  }
  state.counters["walking"] = walking;
  state.counters["biting"] = biting;
  state.counters["playerX"] = street.playerPosition().x;
}
BENCHMARK(BM_BareStreetFrameWithChasingMonster4s)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(kMeasuredFrames)
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);

}  // namespace
