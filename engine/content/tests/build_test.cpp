// Sound scene files build into exactly the objects, fields and references they describe.
#include <cmath>

#include "engine/content/find_path.h"
#include "probe.h"

namespace engine::content::testing {
namespace {

// One scene that most tests below share. Player refers forward to the crate, which is written
// after it, and Crate's find points back to the player, so both directions are covered. It holds
// two Probes and a single Other: finding "Other" by type therefore works, while finding "Probe" is
// ambiguous, and the path test depends on both. Changing a name, an id or the number of components
// here changes what several tests expect.
constexpr const char* kScene = R"({"name": "Street", "objects": [
  {"name": "Player", "id": "p", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "scale": [2, 2, 2],
   "components": [{"type": "Probe", "speed": 2.5, "count": 3, "small": -7, "label": "hero", "flag": true,
                   "offset": [1, 0, 0], "tint": [1, 0.5, 0],
                   "target": {"ref": "crate"}, "thing": {"ref": "crate/Lid"},
                   "peer": {"ref": "crate", "component": "Probe"}, "peers": [{"ref": "p"}, {"ref": "crate"}],
                   "other": {"find": "Other"}, "icon": {"sprite": "heart"},
                   "bindings": [{"target": {"ref": "crate"}, "call": "Open"}]}]},
  {"name": "Crate", "id": "crate", "active": false, "navigation": false,
   "components": [{"type": "Probe", "enabled": false, "target": {"find": "tag:Player"}}],
   "children": [{"name": "Lid", "components": [{"type": "Other", "value": 7}]}]}
]})";

// GoogleTest makes a new fixture for each test, so each starts with its own folder holding Street
// and the picture its "icon" field names. Tests create Loaded themselves after SetUp, so they can
// add or replace files before the content is installed.
class Build : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("scenes/Street.json", kScene);
    dir.writePicture("heart");
  }
  ContentDir dir;
};

TEST_F(Build, ObjectsKeepNamesTagsLayersPlacementAndActiveFlags) {
  Loaded l(dir);
  // The second build in the message runs only if the assertion fails, because GoogleTest evaluates
  // the streamed part only then. On success the world holds one copy of the scene.
  ASSERT_TRUE(l.build("Street").empty()) << l.build("Street").text();
  SceneObject* player = l.object("Player");
  SceneObject* crate = l.object("Crate");
  ASSERT_TRUE(player && crate);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), 3);
  EXPECT_EQ(player->transform().localPosition(), (Vec3{1, 2, 3}));
  // The angle is compared with a tolerance, while position and scale must come back exactly as
  // written.
  EXPECT_NEAR(player->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(player->transform().localScale(), (Vec3{2, 2, 2}));
  // The file gives Crate no tag, so this is the default.
  EXPECT_EQ(crate->tag(), "Untagged");
  EXPECT_FALSE(crate->activeSelf());
  // Lid has no "active" entry of its own; it is inactive in the hierarchy because its parent Crate
  // is.
  EXPECT_FALSE(l.object("Lid")->activeInHierarchy());
  // Only the object that says "navigation": false is listed. Its child Lid gets no entry of its
  // own.
  ASSERT_EQ(l.content->navigationExcluded().size(), 1u);
  EXPECT_EQ(l.content->navigationExcluded()[0].get(), crate);
  EXPECT_EQ(l.content->sceneIds().at("crate").get(), crate);
}

TEST_F(Build, FieldsTakeTheirDeclaredTypes) {
  Loaded l(dir);
  ASSERT_TRUE(l.build("Street").empty());
  auto* p = l.object("Player")->getComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->small, -7);
  EXPECT_EQ(p->label, "hero");
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->offset, (Vec3{1, 0, 0}));
  EXPECT_FLOAT_EQ(p->tint.g, 0.5f);
  // The file gives tint three numbers, so alpha has to come out as 1.
  EXPECT_FLOAT_EQ(p->tint.a, 1);
  ASSERT_TRUE(p->icon);
  EXPECT_EQ(p->icon->name(), "heart");
  // The size is that of the PNG from ContentDir::writePicture, 2 wide and 3 high; change both
  // together.
  EXPECT_EQ(p->icon->width, 2);
  EXPECT_EQ(p->icon->height, 3);
  EXPECT_FALSE(l.object("Crate")->getComponent<Probe>()->enabled());
}

TEST_F(Build, ReferencesNameObjectsTransformsAndComponentsOfTheFile) {
  Loaded l(dir);
  ASSERT_TRUE(l.build("Street").empty());
  SceneObject* player = l.object("Player");
  SceneObject* crate = l.object("Crate");
  auto* p = player->getComponent<Probe>();
  // The field's type decides what a reference yields. {"ref": "crate"} gives the Transform here
  // because target is a Ref<Transform>, while thing, a Ref<SceneObject>, gives the object at
  // "crate/Lid".
  EXPECT_EQ(p->target.get(), &crate->transform());
  EXPECT_EQ(p->thing.get(), l.object("Lid"));
  EXPECT_EQ(p->peer.get(), crate->getComponent<Probe>());
  ASSERT_EQ(p->peers.size(), 2u);
  // The entries of "peers" leave out "component", unlike "peer", and still resolve to the Probe on
  // the named object. The first one names the player itself, so a component may refer to itself.
  EXPECT_EQ(p->peers[0].get(), p);
  EXPECT_EQ(p->peers[1].get(), crate->getComponent<Probe>());
  ASSERT_EQ(p->bindings.size(), 1u);
  // Binding stores an ObjectId and not a Ref, so the id is compared instead of a pointer.
  EXPECT_EQ(p->bindings[0].target, crate->id());
  EXPECT_EQ(p->bindings[0].call, "Open");
}

TEST_F(Build, FindsResolveOnceEveryObjectExists) {
  Loaded l(dir);
  ASSERT_TRUE(l.build("Street").empty());
  auto* p = l.object("Player")->getComponent<Probe>();
  EXPECT_EQ(p->other.get(), l.object("Lid")->getComponent<Other>());  // on an inactive object: still the one
  // The crate comes before nothing: its find names the player, made earlier; the order does not matter.
  EXPECT_EQ(l.object("Crate")->getComponent<Probe>()->target.get(), &l.object("Player")->transform());
}

// Opens the batch by hand instead of calling Loaded::build, which would close it before returning
// and hide the state in between.
TEST_F(Build, ObjectsComeToLifeTogetherAfterTheBatch) {
  Loaded l(dir);
  l.world().beginBatch();
  ProblemList p;
  ASSERT_TRUE(l.content->buildScene(l.world(), "Street", p));
  auto* probe = l.object("Player")->getComponent<Probe>();
  // The object and its component can already be looked up, but awake is held back until the batch
  // ends. That lets references between objects be filled in before any of them runs.
  EXPECT_EQ(probe->awakeCalls, 0);
  l.world().endBatch();
  EXPECT_EQ(probe->awakeCalls, 1);
}

TEST_F(Build, LoadingThroughTheWorldSetsTheActiveScene) {
  // Replaces the empty build list that ContentDir's constructor writes. It has to be in place
  // before Loaded is made, since that constructor installs the content.
  dir.write("build.json", R"({"scenes": ["Menu", "Street"]})");
  dir.write("scenes/Menu.json", R"({"name": "Menu", "objects": []})");
  Loaded l(dir);
  ASSERT_TRUE(l.installProblems.empty()) << l.installProblems.text();
  EXPECT_EQ(l.world().buildList(), (std::vector<std::string>{"Menu", "Street"}));
  std::string error;
  // Street is passed with 1, its place in the build list counted from 0, and the active scene must
  // report the same index.
  ASSERT_TRUE(l.world().loadSceneNow("Street", 1, &error)) << error;
  EXPECT_EQ(l.world().activeScene().name, "Street");
  EXPECT_EQ(l.world().activeScene().buildIndex, 1);
  EXPECT_TRUE(l.object("Player"));
  auto load = l.world().loadSceneAsync("Menu");
  ASSERT_TRUE(load);
  // One step is enough to finish the asynchronous load. Menu then replaces Street, so the player
  // is gone as well.
  l.world().step(0.02);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(l.world().activeScene().name, "Menu");
  EXPECT_FALSE(l.object("Player"));
}

TEST_F(Build, AFaultyScenePutsNothingInTheWorld) {
  dir.write(
      "scenes/Bad.json",
      R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "Probe", "speed": "fast"}]}]})");
  Loaded l(dir);
  std::string error;
  EXPECT_FALSE(l.world().loadSceneNow("Bad", -1, &error));
  // A failed load gives a single line: the full path of the file, then the object, the component's
  // field and what was expected.
  EXPECT_EQ(error,
            (dir.path() / "scenes/Bad.json").string() + ": A: Probe.speed: expected a number, got a string");
  // Object A is well formed apart from one field, yet not even A may be left behind.
  EXPECT_TRUE(l.world().roots().empty());
}

TEST_F(Build, InlineScenesLoadByTheirName) {
  Loaded l(dir);
  ProblemList p;
  // The scene comes as a parsed value instead of a file. It is registered under its own "name",
  // which is returned and then works with loadSceneNow like the name of a scene file.
  std::string name = l.content->addInlineScene(
      Value::parse(R"({"name": "Test", "buildIndex": 2, "objects": [{"name": "X"}]})"), "scenario.json", p);
  ASSERT_EQ(name, "Test");
  EXPECT_EQ(l.content->inlineBuildIndex("Test"), 2);
  std::string error;
  ASSERT_TRUE(l.world().loadSceneNow("Test", 2, &error)) << error;
  EXPECT_TRUE(l.object("X"));
  // An inline scene has no file to keep a mesh beside, so there is no path. For Street the path
  // follows from the scene's name; neither the fixture nor this test writes a .navmesh there.
  EXPECT_FALSE(l.content->storedMeshFile("Test"));
  EXPECT_EQ(*l.content->storedMeshFile("Street"), dir.path() / "scenes/Street.navmesh");
}

TEST(Parents, RootsMoveUnderTheObjectTheyNameAndKeepTheirPlaceInTheWorld) {
  ContentDir dir;
  dir.write("templates/Rig.json", R"({"name": "Rig", "children": [{"name": "Player", "tag": "Player"},
    {"name": "Game", "position": [0, 0, 3], "rotation": [0, 45, 0], "scale": [2, 2, 2]}]})");
  // The scout names the pack before the pack has moved: the order of the roots does not matter.
  dir.write("scenes/S.json", R"({"name": "S", "objects": [
    {"name": "Scout", "parent": "pack", "position": [20, 1, 0]},
    {"template": "Rig", "id": "rig", "position": [10, 0, 0], "rotation": [0, 90, 0]},
    {"name": "Pack", "id": "pack", "parent": "rig/Game", "position": [15, 0, 2], "rotation": [0, 30, 0],
     "children": [{"name": "Grunt", "position": [1, 0, 0],
                   "components": [{"type": "Probe", "target": {"find": "tag:Player"}}]}]},
    {"name": "Watcher", "components": [{"type": "Probe", "thing": {"ref": "pack/Grunt"}}]}
  ]})");
  Loaded l(dir);
  ProblemList p = l.build("S");
  ASSERT_TRUE(p.empty()) << p.text();
  SceneObject* game = l.object("Game");
  SceneObject* pack = l.object("Pack");
  SceneObject* scout = l.object("Scout");
  ASSERT_TRUE(game && pack && scout);
  EXPECT_EQ(pack->parent(), game);
  EXPECT_EQ(scout->parent(), pack);
  // Compares each axis with a small tolerance, because turning a world placement into one relative
  // to a rotated and scaled parent, and back again, leaves rounding errors.
  auto near = [](Vec3 a, Vec3 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
  };
  // Pack's placement in the file is its place in the world, even though it ends up under Rig,
  // turned by 90 degrees, and Game, turned by 45 and scaled by 2. Its world scale stays 1, so its
  // local scale has to become 0.5.
  EXPECT_TRUE(near(pack->transform().position(), {15, 0, 2}));
  EXPECT_NEAR(pack->transform().eulerAngles().y, 30, 1e-3);
  EXPECT_TRUE(near(pack->transform().lossyScale(), {1, 1, 1}));
  EXPECT_TRUE(near(scout->transform().position(), {20, 1, 0}));
  // Grunt is written as a child of Pack, so its position is local and is not converted when Pack
  // moves.
  EXPECT_TRUE(near(l.object("Grunt")->transform().localPosition(), {1, 0, 0}));
  // Ids, references and finds are as the file says.
  EXPECT_EQ(l.content->sceneIds().at("pack").get(), pack);
  EXPECT_EQ(l.object("Watcher")->getComponent<Probe>()->thing.get(), l.object("Grunt"));
  EXPECT_EQ(l.object("Grunt")->getComponent<Probe>()->target.get(), &l.object("Player")->transform());
  std::vector<std::string> roots;
  for (const auto& r : l.world().roots()) roots.push_back(r->name());
  // Scout and Pack are written at the top level but are no longer roots; the two that remain keep
  // the order of the file.
  EXPECT_EQ(roots, (std::vector<std::string>{"Rig", "Watcher"}));
  // What goes with the parent goes with it.
  l.world().destroy(game);
  l.world().step(0.02);
  // Destroying Game takes Pack with it, and Scout through Pack. Watcher is a root of its own and
  // stays, although it refers to Grunt, which went too.
  EXPECT_FALSE(l.object("Pack"));
  EXPECT_FALSE(l.object("Scout"));
  EXPECT_TRUE(l.object("Watcher"));
}

}  // namespace
}  // namespace engine::content::testing

namespace engine::content::testing {
namespace {

// The one path grammar, as scene finds and scenarios use it: what each path finds, and which faults
// are the path's own (badPath) rather than the scene's as it is now.
TEST_F(Build, PathsFindWhatTheyNameAndTellTheirOwnFaultsFromTheScenes) {
  Loaded l(dir);
  ASSERT_TRUE(l.build("Street").empty());
  SceneObject* player = l.object("Player");
  SceneObject* crate = l.object("Crate");
  FindContext context;
  // The two callbacks answer different questions: ids gives the object an id stands for now,
  // idGiven says whether the id was given at all. "gone" is given but has no object, so it counts
  // as removed, which is the scene's state. "nobody" is neither, so the path itself is at fault.
  context.ids = [&](const std::string& id) -> SceneObject* {
    return id == "p" ? player : id == "crate" ? crate : nullptr;
  };
  context.idGiven = [](const std::string& id) { return id == "p" || id == "crate" || id == "gone"; };
  struct Case {
    const char* path;
    Object* object;
    const char* why;
    bool badPath;
  };
  // The cases down to "Probe" either find something or fail because of the scene as it stands;
  // those from "#nobody" on are wrong in any scene. Crate is inactive, so "name:Crate" misses it
  // while "#crate/Lid" still goes through it. Its Probe counts too, although it is disabled, which
  // makes two.
  const Case cases[] = {
      {"#p", player, "", false},
      {"#p:Transform", &player->transform(), "", false},
      {"#crate/Lid:Other", l.object("Lid")->getComponent<Other>(), "", false},
      {"tag:Player:Probe", player->getComponent<Probe>(), "", false},
      {"Other", l.object("Lid")->getComponent<Other>(), "", false},
      {"#gone", nullptr, "the object \"#gone\" has been removed", false},
      {"#crate/Arm", nullptr, "object \"Crate\" has no child \"Arm\"", false},
      {"name:Crate", nullptr, "no active object named \"Crate\"", false},
      {"#p:Other", nullptr, "object \"Player\" has no Other", false},
      {"Probe", nullptr, "2 Probe components in the scene; the path needs exactly one", false},
      {"#nobody", nullptr, "no object has the id \"nobody\"", true},
      {"#p:Nope", nullptr, "unknown component \"Nope\"", true},
      {"tag:", nullptr, "malformed path \"tag:\"", true},
      {"#p/", nullptr, "malformed path \"#p/\"", true},
      {"Nope", nullptr, "unknown component \"Nope\"", true},
      {"", nullptr, "empty path", true},
  };
  for (const Case& c : cases) {
    Found f = findPath(l.world(), c.path, context);
    EXPECT_EQ(f.object, c.object) << c.path;
    EXPECT_EQ(f.why, c.why) << c.path;
    EXPECT_EQ(f.badPath, c.badPath) << c.path;
    EXPECT_FALSE(f.statics) << c.path;
  }
  // Scenarios may name a class by itself; an unknown one is then an unknown class.
  context.statics = true;
  // With statics set, the same path "Nope" gives a different message than in the table. "Other"
  // still finds the component, so a component in the scene is not hidden by the setting.
  EXPECT_EQ(findPath(l.world(), "Nope", context).why, "unknown class \"Nope\"");
  EXPECT_EQ(findPath(l.world(), "Other", context).object, l.object("Lid")->getComponent<Other>());
}

}  // namespace
}  // namespace engine::content::testing
