/*
 * Builds small worlds in memory and checks how they turn into navigation meshes. The first tests
 * pass a world to sceneNavInput and look at the three things it yields: collider geometry, bake
 * settings sized by the agents, and a hash of the input. The later ones bake a mesh, save it in a
 * temporary folder and compare that hash with the world's present one, which decides whether the
 * stored mesh is current or stale. The last test runs the whole path through a scene load, where
 * navigation must be installed and told where stored meshes lie before the scene is loaded.
 */
#include "engine/nav/scene_navigation.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

struct Scene {
  // The order of these two members matters: `world` is bound to a part of `app`, and members are
  // initialised in the order they are declared.
  App app{AppConfig{}};
  World& world = app.world();

  // The position is local, so under a parent it is subject to that parent's placement and scale.
  SceneObject* object(const char* name, Vec3 position = {}, Transform* parent = nullptr) {
    SceneObject* o = world.createObject(name, parent);
    o->transform().setLocalPosition(position);
    return o;
  }
  BoxCollider* box(SceneObject* o, Vec3 size) {
    auto* c = o->addComponent<BoxCollider>();
    c->size = size;
    return c;
  }
};

// Which colliders are static geometry, case by case: each case adds one object and says
// whether its collider reaches the mesh's input.
TEST(SceneNavigation, OnlyStaticSolidCollidersMakeTheMesh) {
  struct Case {
    const char* name;
    // A plain function pointer suffices because the cases' lambdas capture nothing; whatever they
    // need comes in through the arguments.
    void (*add)(Scene&, std::vector<Ref<SceneObject>>& excluded);
    bool counted;
  };
  const Case cases[] = {
      {"plain box",
       [](Scene& s, auto&) {
         s.box(s.object("Crate"), {1, 1, 1});
       },
       true},
      {"trigger",
       [](Scene& s, auto&) {
         s.box(s.object("Zone"), {1, 1, 1})->isTrigger = true;
       },
       false},
      {"disabled",
       [](Scene& s, auto&) {
         s.box(s.object("Off"), {1, 1, 1})->setEnabled(false);
       },
       false},
      {"inactive object",
       [](Scene& s, auto&) {
         SceneObject* o = s.object("Hidden");
         s.box(o, {1, 1, 1});
         o->setActive(false);
       },
       false},
      {"dynamic body",
       [](Scene& s, auto&) {
         SceneObject* o = s.object("Barrel");
         o->addComponent<Rigidbody>();
         s.box(o, {1, 1, 1});
       },
       false},
      {"under a kinematic body",
       [](Scene& s, auto&) {
         SceneObject* root = s.object("Zombie");
         root->addComponent<Rigidbody>()->isKinematic = true;
         // The arm has no body of its own, so it can only be left out by looking up through its
         // ancestors.
         s.box(s.object("Arm", {}, &root->transform()), {1, 1, 1});
       },
       false},
      {"under a disabled body",
       [](Scene& s, auto&) {
         SceneObject* root = s.object("Wreck");
         // Only an enabled body takes its colliders out of the static geometry; with this one
         // disabled the box counts again.
         root->addComponent<Rigidbody>()->setEnabled(false);
         s.box(root, {1, 1, 1});
       },
       true},
      {"excluded",
       [](Scene& s, auto& ex) {
         SceneObject* o = s.object("Rig");
         s.box(s.object("Foot", {}, &o->transform()), {1, 1, 1});
         // The excluded object is the parent while the collider sits on its child, so an exclusion
         // has to cover everything below it.
         ex.push_back(o);
       },
       false},
      {"sphere", [](Scene& s, auto&) { s.object("Ball")->addComponent<SphereCollider>(); }, true},
      {"capsule", [](Scene& s, auto&) { s.object("Post")->addComponent<CapsuleCollider>(); }, true},
  };
  for (const Case& c : cases) {
    Scene s;
    std::vector<Ref<SceneObject>> excluded;
    c.add(s, excluded);
    SceneNavInput in = sceneNavInput(s.world, excluded);
    // Box, sphere and capsule each come to 12 triangles, so one expected count serves all the
    // counted cases.
    EXPECT_EQ(in.geometry.triangleCount(), c.counted ? 12 : 0) << c.name;
  }
}

TEST(SceneNavigation, CollidersFollowTheirObjectsWorldPlacementAndScale) {
  Scene s;
  SceneObject* parent = s.object("Lot", {100, 0, 0});
  parent->transform().setLocalScale({2, 1, 1});
  SceneObject* car = s.object("Car", {5, 0, 0}, &parent->transform());
  auto* c = s.box(car, {2, 1, 4});
  c->center = {0, 0.5f, 0};
  SceneObject* pole = s.object("Pole", {0, 0, 50});
  pole->transform().setLocalScale({1, 3, 2});
  auto* cap = pole->addComponent<CapsuleCollider>();
  cap->radius = 0.25f;  // across: scaled by the larger of x and z (2)
  cap->height = 1;      // along y: scaled by 3

  SceneNavInput in = sceneNavInput(s.world);
  ASSERT_EQ(in.geometry.triangleCount(), 24);
  NavGeometry both;
  // addBox takes half extents: the size {2, 1, 4} doubled along x is {4, 1, 4}, hence {2, 0.5, 2}.
  both.addBox({110, 0.5f, 0}, {2, 0.5f, 2});  // x: 100 + 2 * 5; sizes doubled along x
  // The radius is 0.25 * 2 = 0.5 and the height 1 * 3 = 3; the last argument, 1, is the y axis.
  both.addCapsule({0, 0, 50}, 0.5f, 3, 1);
  EXPECT_EQ(in.geometry.hash(), both.hash());
}

TEST(SceneNavigation, AgentsSizeTheBakeAndChangesMakeANewInput) {
  Scene s;
  s.box(s.object("Ground"), {20, 1, 20});
  // With no agent in the world the settings fall back to a radius of 0.5 and a height of 2.
  SceneNavInput none = sceneNavInput(s.world);
  EXPECT_EQ(none.settings.agentRadius, 0.5f);
  EXPECT_EQ(none.settings.agentHeight, 2.0f);

  auto* small = s.object("Small")->addComponent<NavMeshAgent>();
  small->radius = 0.3f;
  small->height = 1.5f;
  SceneObject* big = s.object("Big");
  auto* bigAgent = big->addComponent<NavMeshAgent>();
  bigAgent->radius = 0.8f;
  bigAgent->height = 1.8f;
  big->setActive(false);  // dormant enemies count too
  SceneNavInput in = sceneNavInput(s.world);
  EXPECT_EQ(in.settings.agentRadius, 0.8f);
  // 1.8 is less than the 2.0 used without agents, so that default is a fallback and not a lower
  // limit.
  EXPECT_EQ(in.settings.agentHeight, 1.8f);
  // No collider changed between the two inputs, so the agents' sizes alone must alter the hash.
  // Otherwise a mesh baked for another size would pass as current.
  EXPECT_NE(in.inputHash, none.inputHash);
  EXPECT_EQ(sceneNavInput(s.world).inputHash, in.inputHash);
}

// Gives each test a folder of its own process, removed afterwards. `scene_` is only a path from
// which the stored mesh's path is derived; no scene file is written.
class StoredMesh : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("shamble_nav_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    scene_ = dir_ / "Street.json";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The scene: ground and a crate at `crateX`, one agent.
  void build(World& w, float crateX) {
    SceneObject* g = w.createObject("Ground");
    // A box 1 high centred at -0.5 has its top at y = 0, the height the agent stands at; it spans
    // x from 0 to 40.
    g->transform().setLocalPosition({20, -0.5f, 0});
    g->addComponent<BoxCollider>()->size = {40, 1, 20};
    SceneObject* crate = w.createObject("Crate");
    crate->transform().setLocalPosition({crateX, 1, 0});
    crate->addComponent<BoxCollider>()->size = {2, 2, 2};
    SceneObject* z = w.createObject("Zombie");
    z->transform().setLocalPosition({2, 0, 0});
    z->addComponent<NavMeshAgent>();
  }
  // Loads the scene through a builder in place of a scene file. A failed ASSERT in here leaves
  // only this function, and the calling test carries on.
  void load(App& app, float crateX) {
    World& w = app.world();
    w.setBuildList({"Street"});
    w.setSceneBuilder([this, crateX](World& world, const std::string&, std::string*) {
      build(world, crateX);
      return true;
    });
    std::string error;
    ASSERT_TRUE(w.loadSceneNow("Street", 1, &error)) << error;
  }

  std::filesystem::path dir_, scene_;
};

TEST_F(StoredMesh, BakeStoresBesideTheSceneAndCheckTellsWhenItIsStale) {
  const std::filesystem::path stored = storedMeshPath(scene_);
  EXPECT_EQ(stored, dir_ / "Street.navmesh");
  App app{AppConfig{}};
  World& w = app.world();
  build(w, 20);
  // Taken while the crate is at 20; this hash stands for the unmoved scene in the checks below.
  SceneNavInput in = sceneNavInput(w);
  EXPECT_EQ(checkStoredMesh(stored, in.inputHash).state, StoredMeshState::Missing);

  auto r = bakeSceneNavMesh(w);
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(saveNavMesh(*r, stored, nullptr));
  EXPECT_TRUE(isStoredMeshCurrent(stored, in.inputHash));

  // The crate moves: the stored mesh no longer matches.
  w.find("Crate")->transform().setLocalPosition({25, 1, 0});
  // The file is untouched; the hash is computed anew from the moved crate, and that is what
  // differs.
  StoredMeshStatus stale = checkStoredMesh(stored, sceneNavInput(w).inputHash);
  EXPECT_EQ(stale.state, StoredMeshState::OutOfDate);
  EXPECT_NE(stale.reason.find("Street.navmesh"), std::string::npos);

  { std::ofstream(stored, std::ios::binary | std::ios::trunc) << "garbage"; }
  StoredMeshStatus bad = checkStoredMesh(stored, in.inputHash);
  EXPECT_EQ(bad.state, StoredMeshState::Unreadable);
  EXPECT_NE(bad.reason.find("not a navigation mesh file"), std::string::npos) << bad.reason;
}

TEST_F(StoredMesh, LoadingUsesACurrentStoredMeshAndBakesInsteadOfAStaleOne) {
  const std::filesystem::path stored = storedMeshPath(scene_);
  {
    // This app lives only for the bake, so the file is all that passes to the two apps below.
    App app{AppConfig{}};
    build(app.world(), 20);
    auto r = bakeSceneNavMesh(app.world());
    ASSERT_TRUE(r);
    ASSERT_TRUE(saveNavMesh(*r, stored, nullptr));
  }
  auto locate = [stored](const SceneInfo& s) -> std::optional<std::filesystem::path> {
    if (s.name == "Street") return stored;
    return std::nullopt;
  };

  // Locator first, then load: the mesh is chosen during the load, and its origin is checked with
  // no frame run in between.
  App same{AppConfig{}};
  NavigationSystem& nav = installNavigation(same.world());
  nav.setStoredMeshLocator(locate);
  load(same, 20);
  EXPECT_EQ(nav.origin(), NavMeshOrigin::Stored);
  EXPECT_TRUE(same.logLines().empty());

  App moved{AppConfig{}};
  NavigationSystem& nav2 = installNavigation(moved.world());
  nav2.setStoredMeshLocator(locate);
  load(moved, 30);
  EXPECT_EQ(nav2.origin(), NavMeshOrigin::Baked);
  // Falling back to a bake is reported in a single log line that gives the reason, whereas using
  // the stored mesh logs nothing.
  ASSERT_EQ(moved.logLines().size(), 1u);
  EXPECT_NE(moved.logLines()[0].find("out of date"), std::string::npos) << moved.logLines()[0];
  // The fresh bake has the crate where it now is.
  ASSERT_TRUE(nav2.mesh());
  auto atNewCrate = nav2.mesh()->nearestPoint({30, 0, 0});
  auto atOldCrate = nav2.mesh()->nearestPoint({20, 0, 0});
  ASSERT_TRUE(atNewCrate && atOldCrate);
  // The crate reaches 1 from its centre and the agent's radius widens the gap, so the nearest
  // walkable point is more than 1.2 away. At 20 the ground is open again, which the stale mesh
  // would not show.
  EXPECT_GT(distance(*atNewCrate, {30, 0, 0}), 1.2f);
  EXPECT_LT(distance(*atOldCrate, {20, 0, 0}), 0.01f);
}

}  // namespace
}  // namespace engine
