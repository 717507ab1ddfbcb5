/*
 * Runs NavMeshAgent inside a real App: a small scene is loaded through the scene builder, its mesh
 * is baked, and frames are stepped at 60 a second before the agent's state and position are
 * checked. The Yard fixture holds the app, the world and the navigation system. A test that wants
 * another starting point sets agentAt before load, since the builder reads it there, and agent is
 * empty until load has run.
 */
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <fstream>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/scene_navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

float flat(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// A yard of 30 x 20 with a 4 x 2 x 4 block in its middle and one agent, built as a scene.
struct Yard {
  // The order of these members matters: world refers into app, and nav is installed in world, so
  // app has to be initialised first.
  App app{AppConfig{}};
  World& world = app.world();
  NavigationSystem& nav = installNavigation(world);
  Ref<NavMeshAgent> agent;
  Ref<SceneObject> block;
  Vec3 agentAt{8, 0, 0};

  // Scale and collider size multiply. The ground gets its extent from the scale and the block from
  // the size, so both ways go through the bake.
  SceneObject* box(const char* name, Vec3 position, Vec3 scale, Vec3 size = {1, 1, 1}) {
    SceneObject* o = world.createObject(name);
    o->transform().setLocalPosition(position);
    o->transform().setLocalScale(scale);
    o->addComponent<BoxCollider>()->size = size;
    return o;
  }
  void build(World& w) {
    (void)w;
    // Centred at y -0.5 and 1 high, so its top lies at y 0. It spans x 0 to 30 and z -10 to 10.
    box("Ground", {15, -0.5f, 0}, {30, 1, 20});
    // Covers x 13 to 17 and z -2 to 2, right across the straight line from the default start at x
    // 8 to a goal at x 22.
    block = box("Block", {15, 1, 0}, {1, 1, 1}, {4, 2, 4});
    SceneObject* z = world.createObject("Zombie");
    z->transform().setLocalPosition(agentAt);
    agent = z->addComponent<NavMeshAgent>();
  }
  void load() {
    world.setBuildList({"Yard"});
    // The builder keeps this pointer, so the Yard must stay where it is while its world can load
    // scenes.
    world.setSceneBuilder([this](World& w, const std::string&, std::string*) {
      build(w);
      return true;
    });
    std::string error;
    // A failing ASSERT_TRUE returns from the function it stands in, which is why load has to
    // return void.
    ASSERT_TRUE(world.loadSceneNow("Yard", 0, &error)) << error;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  Vec3 at() const { return agent->transform().position(); }
};

TEST(NavMeshAgent, WalksRoundABoxToItsDestinationAndStopsFacingItsWay) {
  Yard y;
  y.load();
  ASSERT_TRUE(y.nav.mesh());
  EXPECT_EQ(y.nav.origin(), NavMeshOrigin::Baked);
  EXPECT_TRUE(y.agent->isOnNavMesh());
  ASSERT_TRUE(y.agent->setDestination({22, 0, 0}));
  float widest = 0;
  // Twelve seconds, stepped frame by frame so that widest catches the farthest swing to the side.
  for (int i = 0; i < 12 * 60; ++i) {
    y.frames(1);
    widest = std::max(widest, std::fabs(y.at().z));
  }
  // The block's sides are at z 2 and -2, so more than 2.2 shows that the agent's centre went round
  // it and not through it.
  EXPECT_GT(widest, 2.2f);
  EXPECT_LT(flat(y.at(), {22, 0, 0}), 0.1f);
  EXPECT_NEAR(y.at().y, 0.0f, 0.2f);
  EXPECT_EQ(y.agent->velocity(), Vec3{});
  // It came round the block heading east, more or less (yaw 90 faces +x).
  float yaw = y.agent->transform().eulerAngles().y;
  EXPECT_GT(yaw, 30.0f);
  EXPECT_LT(yaw, 150.0f);
}

TEST(NavMeshAgent, StopKeepsTheDestinationResumeWalksOnAndPausedTimeFreezesIt) {
  Yard y;
  y.agentAt = {3, 0, 7};
  y.load();
  // The line along z 7 passes clear of the block, so after a second the agent should be walking
  // freely.
  y.agent->setDestination({27, 0, 7});
  y.frames(60);
  ASSERT_GT(y.agent->velocity().length(), 1.0f);

  y.agent->stop();
  EXPECT_TRUE(y.agent->isStopped());
  Vec3 held = y.at();
  y.agent->setDestination({27, 0, -7});  // renewed while stopped, as enemies do
  y.frames(60);
  EXPECT_LT(flat(y.at(), held), 1e-3f);
  EXPECT_EQ(y.agent->velocity(), Vec3{});
  // Stopping holds the agent but must not lose a destination given in the meantime.
  EXPECT_LT(flat(y.agent->destination(), {27, 0, -7}), 1e-3f);

  y.agent->resume();
  y.frames(30);
  Vec3 moving = y.at();
  EXPECT_GT(flat(moving, held), 0.5f);
  y.world.time().timeScale = 0;
  // The world is still stepped, but by no game time. The positions are compared exactly, because
  // even a small drift would be wrong.
  y.frames(60);
  EXPECT_EQ(y.at(), moving);
  y.world.time().timeScale = 1;
  y.frames(10 * 60);
  EXPECT_LT(flat(y.at(), {27, 0, -7}), 0.1f);
}

TEST(NavMeshAgent, OffLeavesTheCrowdOnJoinsWhereItStandsRemovalLeaves) {
  Yard y;
  y.load();
  // The reference holds for the whole test: the system replaces its crowd in prepare and
  // sceneUnloading, and no scene is loaded or unloaded after this.
  NavCrowd& crowd = *y.nav.crowd();
  EXPECT_EQ(crowd.size(), 1);
  y.agent->setDestination({22, 0, 6});
  y.frames(30);

  y.agent->setEnabled(false);
  EXPECT_EQ(crowd.size(), 0);
  // Out of the crowd, an agent has nothing to steer it, so the order is refused and not kept for
  // later.
  EXPECT_FALSE(y.agent->setDestination({1, 0, 1}));
  EXPECT_EQ(y.agent->velocity(), Vec3{});
  Vec3 left = y.at();
  y.frames(30);
  EXPECT_EQ(y.at(), left);  // nobody moves it while it is off

  // Moved while off, so this is no teleport for afterUpdate to notice; place reads the new
  // position when the agent joins again.
  y.agent->transform().setPosition({25, 0, -6});
  y.agent->setEnabled(true);
  EXPECT_EQ(crowd.size(), 1);
  EXPECT_LT(flat(y.at(), {25, 0, -6}), 1e-3f);
  EXPECT_FALSE(y.agent->hasDestination());  // a fresh start: it stands until told where to go
  y.frames(30);
  EXPECT_LT(flat(y.at(), {25, 0, -6}), 1e-3f);

  y.world.destroy(y.agent.get());
  // A frame is stepped so that the destruction has taken effect before the checks.
  y.frames(1);
  EXPECT_FALSE(y.agent);
  EXPECT_EQ(crowd.size(), 0);
}

TEST(NavMeshAgent, SpeedSetByTheGameTakesEffectAndSpawnedAgentsJoin) {
  Yard y;
  y.agentAt = {2, 0, 8};
  y.load();
  // A plain field write with no call to navigation: afterUpdate finds that the parameters differ
  // from the applied ones and passes them on.
  y.agent->speed = 0.4f;  // as the eat sequence sets it
  y.agent->setDestination({28, 0, 8});
  y.frames(120);
  EXPECT_NEAR(y.agent->velocity().length(), 0.4f, 0.01f);

  SceneObject* late = y.world.createObject("Late");
  // Set before the component is added, because the crowd already exists and the agent is placed as
  // it joins. The checks below run without a frame in between.
  late->transform().setPosition({28, 0, -8});
  auto* other = late->addComponent<NavMeshAgent>();
  EXPECT_TRUE(other->isOnNavMesh());
  EXPECT_TRUE(other->setDestination({2, 0, -8}));
  y.frames(60);
  // Starting from x 28, it has to cover more than 2 units in this one second.
  EXPECT_LT(late->transform().position().x, 26.0f);
  // Moved by something else (a teleport), it carries on from there.
  late->transform().setPosition({20, 0, -4});
  // The jump is far over the half unit that afterUpdate takes for a teleport. Two frames of
  // walking move the agent a little, hence the tolerance of 0.2.
  y.frames(2);
  EXPECT_LT(flat(late->transform().position(), {20, 0, -4}), 0.2f);
}

TEST(NavMeshAgent, ContractMembersReadAndWriteThroughReflection) {
  Yard y;
  y.load();
  const TypeInfo& t = typeOf<NavMeshAgent>();
  for (const char* f : {"speed", "acceleration", "angularSpeed", "stoppingDistance", "radius", "height"}) {
    ASSERT_TRUE(t.field(f)) << f;
    EXPECT_EQ(t.field(f)->access, Access::Designer) << f;
  }
  NavMeshAgent* a = y.agent.get();
  EXPECT_EQ(t.field("speed")->set(a, 2.5), "");
  // 2.5 has an exact float value, so the trip through double can be compared for equality.
  EXPECT_EQ(a->speed, 2.5f);
  EXPECT_EQ(t.field("destination")->set(a, Value::array({20, 0, 5})), "");
  EXPECT_NEAR(t.field("destination")->get(a)[0].get<double>(), 20, 1e-3);
  EXPECT_EQ(t.field("isStopped")->set(a, true), "");
  EXPECT_TRUE(a->isStopped());
  EXPECT_EQ(t.field("isStopped")->get(a), true);
  EXPECT_EQ(t.field("velocity")->get(a), Value::array({0.0, 0.0, 0.0}));
  EXPECT_FALSE(t.field("velocity")->set);  // read-only
  ASSERT_TRUE(t.op("Resume"));
  EXPECT_EQ(t.op("Resume")->call(a, {}, nullptr), "");
  EXPECT_FALSE(a->isStopped());

  std::vector<std::string> problems;
  a->radius = 0;
  a->speed = -1;
  t.validate(a, Problems{[&](const std::string& where, const std::string&) { problems.push_back(where); }});
  // The radius was spoilt first but is reported second: the order comes from the validation, not
  // from the assignments.
  EXPECT_EQ(problems, (std::vector<std::string>{"speed", "radius"}));
}

}  // namespace
}  // namespace engine
