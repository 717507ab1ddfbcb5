/*
 * Runs an Animator inside a real world, frame by frame, and checks the states it reaches, the
 * transforms it writes and what it reports through reflection. All tests but the last build an
 * AnimatorFixture, set parameters on its animator, step the world and then compare. A parameter
 * takes effect on the next frame, and the state entered in that frame stands at time 0, so
 * expected times count one frame fewer than were stepped. The last test loads controllers from
 * files through an AssetStore instead.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/anim/animation_system.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "sample_controllers.h"

namespace engine {
namespace {

// Expected angles and times below are worked out from this step, so changing it means
// recalculating them.
constexpr double kFrame = 0.02;

// Records where the animated leg stands during update (before the pose is written) and in
// lateUpdate (after), and may pose it in update as game code would.
class LegWatcher : public Component {
  SHAMBLE_COMPONENT(LegWatcher)
 public:
  Ref<Transform> leg;
  bool poseInUpdate = false;
  // Stays -1 until the first late update, which tells "not run yet" from an angle of 0.
  float seenInLateUpdate = -1;

 protected:
  void update() override {
    if (poseInUpdate) leg->setLocalEulerAngles({30, 0, 0});
  }
  void lateUpdate() override { seenInLateUpdate = leg->localEulerAngles().x; }
};
void LegWatcher::reflect(TypeBuilder<LegWatcher>&) {}

// Members are initialised in declaration order: world refers into app, and system is installed
// into world, so these three must keep their order.
struct AnimatorFixture {
  App app{AppConfig{}};
  World& world = app.world();
  AnimationSystem& system = installAnimation(world);
  std::shared_ptr<const AnimatorController> controller =
      AnimatorController::make(anim::test::load(anim::test::kCharacter));
  SceneObject* root = nullptr;
  Transform* body = nullptr;
  Transform* leg = nullptr;
  Animator* animator = nullptr;

  AnimatorFixture() {
    world.beginBatch();
    // The object names matter: "Zombie" appears in the expected warnings, and the path "Body/Leg"
    // is how the controller finds its target.
    root = world.createObject("Zombie");
    body = &world.createObject("Body", &root->transform())->transform();
    body->setLocalPosition({0, 5, 0});
    leg = &world.createObject("Leg", body)->transform();
    animator = root->addComponent<Animator>();
    animator->setController(controller);
    world.endBatch();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  std::string state(int layer = 0) const { return animator->getCurrentAnimatorStateInfo(layer).name; }
};

TEST(Animator, TransitionsOnABoolAndOnATriggerConsumedOnce) {
  AnimatorFixture f;
  f.frames(1);
  EXPECT_EQ(f.state(), "Idle");
  f.animator->setBool("IsMove", true);
  f.frames(1);
  EXPECT_EQ(f.state(), "Walk");
  EXPECT_TRUE(f.animator->getBool("IsMove"));

  f.animator->setTrigger("IsDown");
  const FieldInfo* param = f.animator->typeInfo().field("param");
  // Setting a trigger only marks it; the frame below is what consumes it.
  EXPECT_EQ(param->get(f.animator)["IsDown"], true);  // pending
  f.frames(1);
  EXPECT_EQ(f.state(), "Down");
  EXPECT_EQ(param->get(f.animator)["IsDown"], false);  // consumed
  // Five more frames would expose a trigger that was still pending or a state that was left again.
  f.frames(5);
  EXPECT_EQ(f.state(), "Down");
  // Consuming the trigger clears its pending flag but not its count.
  EXPECT_EQ(f.animator->typeInfo().field("triggerCount")->get(f.animator)["IsDown"], 1);
}

TEST(Animator, NormalisedTimePassesOneInAStateThatDoesNotLoop) {
  AnimatorFixture f;
  f.animator->setTrigger("IsDown");
  f.frames(1);  // enters Down (length 0.5) at the end of this frame
  f.frames(30);
  AnimatorStateInfo info = f.animator->getCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.isName("Down"));
  EXPECT_FALSE(info.loop);
  // 30 frames of 0.02 s are 0.6 s, and 0.6 / 0.5 = 1.2.
  EXPECT_NEAR(info.normalizedTime, 1.2f, 1e-4f);
  // State names are compared with case.
  EXPECT_FALSE(info.isName("down"));
}

TEST(Animator, OffFreezesTheStateAndLeavesTransformsAlone) {
  AnimatorFixture f;
  f.animator->setBool("IsMove", true);
  // The first frame enters Walk at time 0 and the second advances it, which is why walked must be
  // above 0.
  f.frames(2);  // Walk for one frame
  float walked = f.animator->getCurrentAnimatorStateInfo(0).normalizedTime;
  ASSERT_GT(walked, 0.0f);
  float legAngle = f.leg->localEulerAngles().x;

  f.animator->setEnabled(false);
  f.leg->setLocalEulerAngles({70, 0, 0});  // code poses the leg itself
  f.animator->setBool("IsMove", false);    // parameters still take values
  f.frames(10);
  EXPECT_EQ(f.state(), "Walk");
  EXPECT_FLOAT_EQ(f.animator->getCurrentAnimatorStateInfo(0).normalizedTime, walked);
  EXPECT_NEAR(f.leg->localEulerAngles().x, 70.0f, 1e-3f);

  f.animator->setEnabled(true);
  // Walk resumes from its frozen time, sees IsMove false and gives way to Idle within this same
  // frame.
  f.frames(1);
  EXPECT_EQ(f.state(), "Idle");  // the bool set while off takes effect
  EXPECT_NE(f.leg->localEulerAngles().x, legAngle);
  // The 70 degrees set while the animator was off have not become the new rest value.
  EXPECT_NEAR(f.leg->localEulerAngles().x, 0.0f, 1e-3f);  // Idle leaves the leg at its rest pose

  f.frames(1);
  float idle = f.animator->getCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_NEAR(idle, 0.01f, 1e-6f);  // entered at 0 last frame, 0.02 s of a 2 s state since
  f.root->setActive(false);         // an inactive object freezes it too
  f.frames(3);
  // Exact equality is meant: a frozen state's time is not touched at all, so not even rounding may
  // differ.
  EXPECT_EQ(f.animator->getCurrentAnimatorStateInfo(0).normalizedTime, idle);
}

TEST(Animator, TracksOverwriteAfterTheUpdatesAndBeforeTheLateUpdates) {
  AnimatorFixture f;
  auto* watcher = f.root->addComponent<LegWatcher>();
  watcher->leg = f.leg;
  watcher->poseInUpdate = true;
  f.animator->setBool("IsMove", true);
  // One frame enters Walk and two advance it: 2 x 0.02 s x speed 2 = 0.08 s of state time, and 7.2
  // degrees is 0.08 of 90.
  f.frames(3);
  // Walk turns the leg by 90 degrees per play-through at speed 2: 0.04 s in -> 7.2 degrees, not 30.
  EXPECT_NEAR(watcher->seenInLateUpdate, 7.2f, 1e-2f);
  f.animator->setEnabled(false);
  // With the animator off nothing overwrites the pose from update, so the late update sees the 30
  // degrees.
  f.frames(1);
  EXPECT_NEAR(watcher->seenInLateUpdate, 30.0f, 1e-3f);
}

TEST(Animator, LayerWeightsBlendTheUpperLayer) {
  AnimatorFixture f;
  const FieldInfo* weights = f.animator->typeInfo().field("layerWeight");
  // These are the weights the controller file gives its two layers.
  EXPECT_EQ(weights->get(f.animator), (Value{1.0, 0.25}));
  f.animator->setBool("Reload", true);
  f.frames(2);
  EXPECT_EQ(f.state(1), "reload");
  // Body's position: Idle's key value on layer 0, pulled a quarter of the way to (10, 1, 0) by layer 1.
  Vec3 idle = anim::samplePosition(f.controller->def->layers[0].states[0].tracks[0].position, 0.04f);
  // Idle keeps x at 0, so a quarter of the way to 10 is 2.5.
  EXPECT_NEAR(f.body->localPosition().x, 2.5f, 1e-4f);
  EXPECT_NEAR(f.body->localPosition().y, idle.y + (1 - idle.y) * 0.25f, 1e-4f);

  f.animator->setLayerWeight(1, 0);
  f.frames(1);
  // At weight 0 the upper layer is skipped. Each pose is built afresh from the rest values, so
  // nothing of the earlier 2.5 lingers.
  EXPECT_NEAR(f.body->localPosition().x, 0.0f, 1e-4f);
  f.animator->setLayerWeight(1, 1.5f);
  // 1.5 is clamped to 1, and at full weight the upper layer replaces the value below it, hence x =
  // 10.
  EXPECT_FLOAT_EQ(f.animator->getLayerWeight(1), 1.0f);
  f.frames(1);
  EXPECT_NEAR(f.body->localPosition().x, 10.0f, 1e-4f);
  EXPECT_EQ(weights->get(f.animator), (Value{1.0, 1.0}));
  EXPECT_EQ(f.animator->typeInfo().field("state")->get(f.animator), (Value{"Idle", "reload"}));
  // One entry for each layer.
  EXPECT_EQ(f.animator->typeInfo().field("normalizedTime")->get(f.animator).size(), 2u);
}

TEST(Animator, OperationsByNameAndUnknownParameters) {
  AnimatorFixture f;
  const TypeInfo& t = f.animator->typeInfo();
  EXPECT_EQ(t.op("SetBool")->call(f.animator, {Value("IsMove"), Value(true)}, nullptr), "");
  EXPECT_EQ(t.op("SetTrigger")->call(f.animator, {Value("IsDown")}, nullptr), "");
  EXPECT_EQ(t.op("SetLayerWeight")->call(f.animator, {Value(1), Value(0.5)}, nullptr), "");
  EXPECT_TRUE(f.animator->getBool("IsMove"));
  EXPECT_FLOAT_EQ(f.animator->getLayerWeight(1), 0.5f);

  // Three wrong calls follow but only two warnings are expected: the second use of the same
  // misspelt name adds none.
  f.animator->setBool("IsMvoe", true);
  f.animator->setBool("IsMvoe", false);
  f.animator->setTrigger("IsMove");  // a bool is not a trigger
  int warnings = 0;
  // Only lines that begin with this prefix count, so other log output does not disturb the total.
  for (const std::string& line : f.app.logLines())
    warnings += line.find("warning: Animator on 'Zombie'") == 0;
  EXPECT_EQ(warnings, 2);
  EXPECT_NE(f.app.logLines().front().find("no bool parameter \"IsMvoe\""), std::string::npos)
      << f.app.logLines().front();
  EXPECT_FALSE(f.animator->getBool("IsMvoe"));
}

TEST(Animator, ChecksItsControllerAndTargets) {
  AnimatorFixture f;
  std::vector<std::string> problems;
  // Joins place and reason into one string, so a whole problem can be compared at once.
  Problems report{
      [&](const std::string& where, const std::string& why) { problems.push_back(where + ": " + why); }};
  f.animator->typeInfo().validate(f.animator, report);
  EXPECT_TRUE(problems.empty());

  // Renaming the leg breaks the path "Body/Leg" although the object itself is still there.
  f.leg->object().setName("Arm");
  f.animator->typeInfo().validate(f.animator, report);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "controller: controller 'Character' animates \"Body/Leg\", which is not below this object");

  auto* bare = f.world.createObject("Bare")->addComponent<Animator>();
  // Drops the problem found above, so the list holds only what the bare animator reports.
  problems.clear();
  bare->typeInfo().validate(bare, report);
  EXPECT_EQ(problems, (std::vector<std::string>{"controller: no controller is set"}));
  bare->setBool("IsMove", true);  // harmless without a controller
  f.frames(1);
}

TEST(Animator, TemplateCopiesShareTheControllerAndRunOnTheirOwn) {
  AnimatorFixture f;
  f.app.assets().add("controller", std::const_pointer_cast<AnimatorController>(f.controller));
  f.frames(1);
  SceneObject* copy = f.world.cloneTree(*f.root, nullptr);
  auto* a = copy->getComponent<Animator>();
  ASSERT_TRUE(a);
  // Compares pointers: the copy must use the very same controller object, not an equal one.
  EXPECT_EQ(a->controller(), f.controller);
  // Raised on the copy alone; the original staying in Idle shows that parameters and states are
  // not shared.
  a->setTrigger("IsDown");
  f.frames(1);
  EXPECT_EQ(a->getCurrentAnimatorStateInfo(0).name, "Down");
  EXPECT_EQ(f.state(), "Idle");
}

TEST(Animator, RemovedAnimatorsAreDropped) {
  AnimatorFixture f;
  // The Ref is what gets checked after the destroy; the fixture's plain pointer must not be used
  // from then on.
  Ref<Animator> ref = f.animator;
  f.frames(1);
  f.world.destroy(f.animator);
  f.frames(2);
  EXPECT_FALSE(ref);
  // One frame ran before the removal, so the body stands at Idle's value for 0.02 s. An animator
  // still running would have moved on to 0.06 s.
  EXPECT_NEAR(f.body->localPosition().y,
              anim::samplePosition(f.controller->def->layers[0].states[0].tracks[0].position, 0.02f).y,
              1e-4f);  // left where the last frame put it
}

TEST(AnimatorController, LoadsByNameAndNamesTheFileOnErrors) {
  // The process id keeps test processes running at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("controllers_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the store reads them.
  std::ofstream(dir / "Zombie.json") << anim::test::kCharacter;
  std::ofstream(dir / "Broken.json")
      << R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "length": -1}]}]})";
  AssetStore store;
  store.setLoader("controller", controllerLoader(dir));
  std::string error;
  auto zombie = store.get<AnimatorController>("Zombie", &error);
  ASSERT_TRUE(zombie) << error;
  // The name comes from the file's stem, not from its contents.
  EXPECT_EQ(zombie->name(), "Zombie");
  EXPECT_EQ(zombie->def->layers.size(), 2u);
  EXPECT_FALSE(store.get<AnimatorController>("Broken", &error));
  // The length of -1 must be reported with both the file name and the JSON path of the value.
  EXPECT_NE(error.find("Broken.json: layers[0].states[0].length: must be greater than 0"), std::string::npos)
      << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
