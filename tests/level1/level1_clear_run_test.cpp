// Level 1 from end to end, played through the touch screen and the walk buttons as a player would:
// tap past the guidance pictures; walk right; when an enemy comes near, stand, touch its head and
// keep shooting until it falls; reload or change weapon when the one in hand runs dry; walk on. The
// waves come in along the street, and at its far end the helicopter takes the player aboard: the run
// ends cleared.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/host/host.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/camera.h"
#include "game/enemies/enemy_spawn.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"
#include "game/progress/player_health.h"
#include "game/save/game_data.h"
#include "game/save/save_load_game.h"

namespace {

using engine::Component;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60;
constexpr std::array<const char*, 13> kWeaponPrefix = {"pistol1", "m4a1", "sg1",     "ak47",  "skorpion",
                                                       "ump45",   "sg2",  "awp",     "sg553", "deagle",
                                                       "g36c",    "sg3",  "launcher"};
/// This player leaves the launcher in the cycle and takes the next: its blast would reach the player
/// at the distances it fights at.
constexpr int kLauncher = 12;

engine::Value fieldOf(const Component& c, const char* name) {
  const engine::FieldInfo* f = c.typeInfo().field(name);
  return f ? f->get(&c) : engine::Value();
}

/// An enemy of any kind: the component on an object under "Game" that takes shots and knows whether
/// it is dead.
Component* enemyComponent(const SceneObject& o) {
  for (const auto& c : o.components())
    if (c->typeInfo().op("TakeDamageShoot") && c->typeInfo().field("isDead")) return c.get();
  return nullptr;
}

/// Where a player aims: the enemy's head, however deep its kind keeps it.
const engine::Transform* headOf(const SceneObject& enemy) {
  for (engine::Transform* t : enemy.getComponentsInChildren<engine::Transform>())
    if (t->object().name() == "Head") return t;
  return nullptr;
}

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::mt19937_64 pick(std::random_device{}());
    path = std::filesystem::temp_directory_path() / ("level1-run-" + std::to_string(pick()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

class Level1Run : public ::testing::Test {
 protected:
  TempDir data;
  std::unique_ptr<engine::App> app;
  engine::World* world = nullptr;
  engine::InputState* input = nullptr;
  game::PlayerHealth* health = nullptr;
  game::ButtonHandler* buttons = nullptr;
  game::PlayerControll* player = nullptr;

  void SetUp() override {
    engine::AppConfig config;
    config.dataDir = data.path;
    std::string error;
    app = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error);
    ASSERT_TRUE(app) << error;
    app->settings().setInt("shoot_tutorial", 1);
    world = &app->world();
    ASSERT_TRUE(world->loadSceneNow("Level1", 1, &error)) << error;
    input = &world->system<engine::InputSystem>()->state();
    health = world->findComponent<game::PlayerHealth>();
    buttons = world->findComponent<game::ButtonHandler>();
    player = world->findComponent<game::PlayerControll>();
    ASSERT_TRUE(health && buttons && player);
  }

  void frame() { world->step(kFrame); }
  float playerX() const { return player->transform().position().x; }

  /// The nearest living enemy within `range` of the player, with the point to touch: its head.
  std::optional<Vec2> nearestEnemyHead(float range) {
    SceneObject* game = world->findWithTag("Game");
    if (!game) return std::nullopt;
    const Vec3 me = player->transform().position();
    float best = range;
    std::optional<Vec3> aim;
    for (Component* c : game->getComponentsInChildren<engine::Transform>()) {
      SceneObject& o = c->object();
      Component* enemy = enemyComponent(o);
      if (!enemy || o.isBeingDestroyed() || fieldOf(*enemy, "isDead") == true) continue;
      const float d = (o.transform().position() - me).length();
      if (d >= best) continue;
      best = d;
      const engine::Transform* head = headOf(o);
      aim = head ? head->position() : o.transform().position() + Vec3{0, 1.4f, 0};
    }
    if (!aim) return std::nullopt;
    engine::Camera* camera = engine::Camera::main(*world);
    if (!camera) return std::nullopt;
    const Vec3 screen = camera->worldToScreenPoint(*aim);
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > float(app->screenWidth()) ||
        screen.y > float(app->screenHeight()))
      return std::nullopt;
    return Vec2{screen.x, screen.y};
  }

  int magazine() const {
    return int(
        fieldOf(*player,
                (std::string(kWeaponPrefix[size_t(player->currentWeapon())]) + "CurrentAmunition").c_str())
            .get<int>());
  }
  int reserve() const {
    return int(
        fieldOf(*player,
                (std::string(kWeaponPrefix[size_t(player->currentWeapon())]) + "TotalAmunition").c_str())
            .get<int>());
  }

  void changeWeapon() {
    buttons->ChangeWeaponDown();
    buttons->UpdateWeaponID();
    frame();
    frame();
    buttons->ChangeWeaponUp();
    for (int i = 0; i < 90 && fieldOf(*player, "changeWeapon") == true; ++i) frame();
  }

  std::string where() const {
    std::ostringstream s;
    s << "x " << playerX() << ", time " << world->time().time << ", kills " << fieldOf(*health, "playerKill")
      << ", health " << health->playerHealth << ", weapon " << player->currentWeapon() << " " << magazine()
      << "/" << reserve();
    if (SceneObject* game = world->findWithTag("Game"))
      for (Component* c : game->getComponentsInChildren<engine::Transform>())
        if (Component* e = enemyComponent(c->object());
            e && fieldOf(*e, "isDead") == false && std::abs(c->transform().position().x - playerX()) < 30)
          s << "\n  " << c->object().name() << " at " << c->transform().position().x << ","
            << c->transform().position().z << " began " << fieldOf(*e, "began");
    return s.str();
  }
};

TEST_F(Level1Run, WalkTheStreetShootingAndReachTheHelicopter) {
  bool pressed = false;
  int held = 0;
  int triggersArmed = 0;
  const int triggers = int(world->findComponents(engine::typeOf<game::EnemyTrigger>()).size());
  ASSERT_GE(triggers, 5) << "Level1 has waves along its street";
  // The enemies the street holds: those placed in it, and those its waves will bring.
  int placed = 0, fromWaves = 0;
  for (Component* c : world->findWithTag("Game")->getComponentsInChildren<engine::Transform>())
    placed += enemyComponent(c->object()) != nullptr;
  for (Component* t : world->findComponents(engine::typeOf<game::EnemyTrigger>()))
    for (const engine::Value& amount : fieldOf(*t, "enemyAmount")) fromWaves += amount.get<int>();
  ASSERT_GT(placed, 0);
  ASSERT_GT(fromWaves, 0);

  // The guidance pictures that open the level hold the player until three taps have read them.
  frame();
  EXPECT_FALSE(player->enabled());
  for (int k = 0; k < 3; ++k) {
    input->pointerDown({640, 100});
    frame();
    frame();
    input->pointerUp();
    frame();
    frame();
  }
  ASSERT_TRUE(player->enabled()) << "the guidance pictures are read";

  for (int f = 0; f < int(600 / kFrame) && !health->isDead; ++f) {
    triggersArmed = triggers - int(world->findComponents(engine::typeOf<game::EnemyTrigger>()).size());
    if (player->currentWeapon() == kLauncher || (magazine() == 0 && reserve() == 0)) {
      if (pressed) input->pointerUp();
      pressed = false;
      changeWeapon();
      continue;
    }
    if (magazine() == 0 && fieldOf(*player, "isReload") == false) {
      input->keyDown("r");
      frame();
      input->keyUp("r");
      frame();
      continue;
    }
    std::optional<Vec2> target = nearestEnemyHead(22);
    if (target) {
      // Touch, hold a moment and let go, again and again: automatic weapons fire while the touch is
      // held, single-shot ones once a touch, release-fired ones as it lifts.
      buttons->ButtonNeutral();
      ++held;
      if (!pressed && held > 10) {
        input->pointerDown(*target);
        pressed = true;
        held = 0;
      } else if (pressed && held > 8) {
        input->pointerUp();
        pressed = false;
        held = 0;
      } else if (pressed) {
        input->pointerMove(*target);
      }
    } else {
      if (pressed) input->pointerUp();
      pressed = false;
      held = 100;
      buttons->ButtonPositive();
    }
    frame();
  }
  if (pressed) input->pointerUp();

  ASSERT_TRUE(health->isDead) << "the run did not end: " << where();
  EXPECT_TRUE(health->isClearAll) << "the player died on the street: " << where();
  EXPECT_GT(health->playerHealth, 0) << where();
  EXPECT_GT(playerX(), 1380) << "the helicopter stands at the far end";
  EXPECT_EQ(triggersArmed, triggers) << "every wave came in";
  const int kills = fieldOf(*health, "playerKill").get<int>();
  RecordProperty("kills", kills);
  RecordProperty("seconds", std::to_string(world->time().time));
  // More than the street had placed in it, so the waves' enemies fell too; no more than it holds.
  EXPECT_GT(kills, placed) << fromWaves << " came in waves: " << where();
  EXPECT_LE(kills, placed + fromWaves);

  // The run ends through the death path: 5 s later the game stands still and the run is saved.
  for (int f = 0; f < int(6 / kFrame) && world->time().timeScale != 0; ++f) frame();
  EXPECT_EQ(world->time().timeScale, 0);
  EXPECT_EQ(world->findWithTag("Game"), nullptr) << "the enemies went with the Game object";
  game::SaveLoadGame::savedDataGames = {};
  game::SaveLoadGame::LoadGameData();
  const auto& level = game::SaveLoadGame::savedDataGames[1];
  ASSERT_TRUE(level && level->missionStatus);
  EXPECT_TRUE((*level->missionStatus)[5]) << "the clear-all mission is in the save file";
  EXPECT_GT(level->distance, 1380);
}

}  // namespace
