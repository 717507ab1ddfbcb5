// The shooting tutorial on the first street: the player stays frozen until a touch lands on a
// Monster6, the target turns blind and still two seconds in, and the settings store remembers that
// the tutorial is done. The monster is a small stand-in with the two flags the tutorial sets when the
// game has no Monster6 of its own; with the real one, the level's own tutorial scenario covers this.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/host/host.h"
#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "game/menus/tutorial_player.h"
#include "game/player/player_controll.h"

namespace standin {

class Monster6 : public engine::Component {
  SHAMBLE_COMPONENT(Monster6)

 public:
  bool isBlind = false;
  bool began = true;
};

void Monster6::reflect(engine::TypeBuilder<Monster6>& t) {
  t.field("isBlind", &Monster6::isBlind).field("began", &Monster6::began);
}

}  // namespace standin

namespace {

constexpr double kFrame = 1.0 / 60;

class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::host::registerAllTypes();
    static const bool gameHasOne = engine::TypeRegistry::instance().find("Monster6") != nullptr;
    if (gameHasOne) GTEST_SKIP() << "the game has its own Monster6: Level1's tutorial scenario covers it";
    static const bool registered = (engine::registerType<standin::Monster6>(), true);
    (void)registered;
  }

  /// A new app on the first street with the tutorial's key as given (-1: absent), a stand-in target
  /// and a second Monster6 ahead of the camera, and a tutorial with two hints.
  void start(int key) {
    app.reset();
    engine::AppConfig config;
    config.dataDir =
        std::filesystem::temp_directory_path() / ("shamble-tutorial-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(config.dataDir);
    std::string error;
    app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
    ASSERT_TRUE(app) << error;
    if (key >= 0) app->settings().setInt("shoot_tutorial", key);
    world = &app->world();
    ASSERT_TRUE(world->loadSceneNow("Level1", 1, &error)) << error;
    player = world->findComponent<game::PlayerControll>(true);
    ASSERT_TRUE(player);
    target = monsterAt({9, 1.5, 0}, "Target");
    other = monsterAt({1, 1.5, 0}, "Other");

    world->beginBatch();
    engine::SceneObject* object = world->createObject("Tutorial");
    hintA = world->createObject("HintA", &object->transform());
    hintB = world->createObject("HintB", &object->transform());
    tutorial = object->addComponent<game::TutorialPlayer>();
    tutorial->playerControll = player;
    tutorial->objectControl = target;
    tutorial->hints = {hintA.get(), hintB.get()};
    world->endBatch();
    world->step(kFrame);
  }

  standin::Monster6* monsterAt(engine::Vec3 at, const std::string& name) {
    engine::SceneObject* monster = world->createObject(name);
    monster->transform().setPosition(at);
    engine::SceneObject* body = world->createObject("Body", &monster->transform());
    auto* box = body->addComponent<engine::BoxCollider>();
    box->size = {1, 2, 1};
    return monster->addComponent<standin::Monster6>();
  }

  /// A touch held for a frame at an object's place on the screen.
  void touch(engine::Vec3 at) {
    engine::Camera* camera = engine::Camera::main(*world);
    ASSERT_TRUE(camera);
    engine::Vec3 screen = camera->worldToScreenPoint(at);
    auto& input = world->system<engine::InputSystem>()->state();
    input.pointerDown({screen.x, screen.y});
    world->step(kFrame);
    input.pointerUp();
    world->step(kFrame);
  }

  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) world->step(kFrame);
  }

  std::unique_ptr<engine::App> app;
  engine::World* world = nullptr;
  game::PlayerControll* player = nullptr;
  standin::Monster6 *target = nullptr, *other = nullptr;
  engine::Ref<engine::SceneObject> hintA, hintB;
  engine::Ref<game::TutorialPlayer> tutorial;
};

TEST_F(TutorialTest, FreezesThePlayerUntilAMonster6IsTouchedThenNeverAgain) {
  start(-1);
  EXPECT_FALSE(player->canMove) << "frozen from the start";
  run(1.9);
  EXPECT_FALSE(target->isBlind);
  EXPECT_TRUE(target->began);
  run(0.2);
  EXPECT_TRUE(target->isBlind) << "two seconds in the target turns blind";
  EXPECT_FALSE(target->began) << "and stands still";
  EXPECT_FALSE(other->isBlind) << "only the tutorial's target";

  touch({5, 0, -4});  // the street in front of the player
  EXPECT_FALSE(player->canMove) << "the ground frees nobody";
  EXPECT_TRUE(hintA && hintB);

  touch(target->transform().position() + engine::Vec3{0, 0.5f, 0});
  EXPECT_TRUE(player->canMove);
  EXPECT_FALSE(hintA) << "the hints go";
  EXPECT_FALSE(hintB);
  ASSERT_TRUE(tutorial);
  EXPECT_FALSE(tutorial->enabled());
  EXPECT_EQ(app->settings().getInt("shoot_tutorial"), 1) << "remembered";
}

TEST_F(TutorialTest, AnyMonster6FreesThePlayer) {
  start(0);
  run(2.1);
  touch(other->transform().position());
  EXPECT_TRUE(player->canMove);
  EXPECT_EQ(app->settings().getInt("shoot_tutorial"), 1);
}

TEST_F(TutorialTest, DoneBeforeItRemovesItselfAndLeavesTheMonsterAsItIs) {
  start(1);
  EXPECT_FALSE(tutorial) << "its object is removed on creation";
  EXPECT_FALSE(hintA);
  EXPECT_TRUE(player->canMove);
  run(2.5);
  EXPECT_FALSE(target->isBlind);
  EXPECT_TRUE(target->began);
}

}  // namespace
