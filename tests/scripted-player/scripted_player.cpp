#include "tests/scripted-player/scripted_player.h"

#include <array>
#include <cmath>
#include <random>
#include <sstream>

#include "app/host/host.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/camera.h"
#include "game/combat/gas_tank_health.h"
#include "game/enemies/enemy_spawn.h"
#include "game/menus/first_guidance_ui.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"
#include "game/progress/player_health.h"
#include "game/save/game_data.h"
#include "game/save/save_load_game.h"
#include "tests/scripted-player/enemies_seen.h"
#include "tests/scripted-player/person.h"

namespace scripted {
namespace {

using engine::Component;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60;
/// Enemies nearer than this along the street stop the walk and draw fire.
constexpr float kFightRange = 22;
constexpr float kHeadRange = 4;
constexpr float kTooClose = 2.2f;
/// Seconds without harm done to the enemies near before the player steps back from them.
constexpr double kStall = 4;
/// A gas tank's blast reaches this far (the Explosion template's radius); a touch reaches 30 units
/// from the camera.
constexpr float kBlast = 15, kTankReach = 25;

constexpr std::array<const char*, 13> kWeaponPrefix = {"pistol1", "m4a1", "sg1",     "ak47",  "skorpion",
                                                       "ump45",   "sg2",  "awp",     "sg553", "deagle",
                                                       "g36c",    "sg3",  "launcher"};

bool hasHead(const SceneObject& enemy) {
  for (engine::Transform* t : enemy.getComponentsInChildren<engine::Transform>())
    if (t->object().compareTag("Head")) return true;
  return false;
}

}  // namespace

const char* profileName(Profile profile) {
  switch (profile) {
    case Profile::Bodies:
      return "bodies";
    case Profile::Heads:
      return "heads";
    case Profile::Tanks:
      return "gas tanks";
    case Profile::Unaided:
      return "unaided";
    case Profile::Person:
      return "person";
  }
  return "?";
}

LevelPlayer::LevelPlayer(const std::string& scene, int index, std::uint64_t seed, Vec2 screen)
    : index_(index), seed_(seed), screen_(screen) {
  std::mt19937_64 pick(std::random_device{}());
  data_ = std::filesystem::temp_directory_path() / ("level-run-" + std::to_string(pick()));
  std::filesystem::create_directories(data_);
  engine::AppConfig config;
  config.dataDir = data_;
  config.seed = seed;
  config.screenWidth = int(screen.x);
  config.screenHeight = int(screen.y);
  app_ = app::host::makeApp(config, SHAMBLE_SOURCE_CONTENT, &error_);
  if (!app_) return;
  app_->settings().setInt("shoot_tutorial", 1);
  world_ = &app_->world();
  if (!world_->loadSceneNow(scene, index, &error_)) return;
  input_ = &world_->system<engine::InputSystem>()->state();
  health_ = world_->findComponent<game::PlayerHealth>();
  buttons_ = world_->findComponent<game::ButtonHandler>();
  player_ = world_->findComponent<game::PlayerControll>();
  if (!health_ || !buttons_ || !player_) error_ = scene + ": no player, controls or health";
  watched_ = health_;
}

LevelPlayer::~LevelPlayer() {
  app_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(data_, ignored);
}

LevelCounts LevelPlayer::counts() const {
  LevelCounts n;
  forEachLivingEnemy(*world_, [&](SceneObject& o, Component&) {
    ++n.placed;
    if (!hasHead(o)) ++n.headless;
  });
  for (Component* c : world_->findComponents(engine::typeOf<game::EnemyTrigger>())) {
    ++n.waves;
    auto& trigger = static_cast<game::EnemyTrigger&>(*c);
    if (trigger.enemyAmount)
      for (auto amount : *trigger.enemyAmount) n.waveEnemies += amount;
  }
  n.gasTanks = int(world_->findComponents(engine::typeOf<game::GasTankHealth>()).size());
  for (Component* c : world_->findComponents(engine::typeOf<engine::Transform>()))
    if (c->object().name() == "AmunitionGift") ++n.gifts;
  if (SceneObject* h = world_->find("Helicopter")) n.helicopterX = h->transform().position().x;
  return n;
}

void LevelPlayer::frame() {
  world_->step(kFrame);
  // A handle, not the pointer: a step may load the scene again (a retry), and the old health with it.
  if (const game::PlayerHealth* h = watched_.get()) {
    if (firstDamage_ < 0 && h->playerHealth < lastHealth_) firstDamage_ = world_->time().time - start_;
    lastHealth_ = h->playerHealth;
  }
  if (onFrame_) onFrame_(*this);
}

bool LevelPlayer::readGuidance() {
  // The pictures take a release each, then a press: three touches in the middle of the screen.
  if (world_->findComponent<game::FirstGuidanceUI>()) {
    frame();
    for (int k = 0; k < 3; ++k) {
      input_->pointerDown({screen_.x / 2, screen_.y / 5});
      frame();
      frame();
      input_->pointerUp();
      frame();
      frame();
    }
  }
  return player_->enabled();
}

float LevelPlayer::playerX() const {
  return player_->transform().position().x;
}

std::optional<Vec2> LevelPlayer::screenPoint(const Vec3& p) const {
  engine::Camera* camera = engine::Camera::main(*world_);
  if (!camera) return std::nullopt;
  const Vec3 s = camera->worldToScreenPoint(p);
  if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > screen_.x || s.y > screen_.y) return std::nullopt;
  return Vec2{s.x, s.y};
}

std::optional<Vec2> LevelPlayer::tankTarget() {
  const Vec3 me = player_->transform().position();
  for (Component* c : world_->findComponents(engine::typeOf<game::GasTankHealth>())) {
    const Vec3 tank = c->transform().position();
    const float away = (tank - me).length();
    if (away <= kBlast + 1 || away > kTankReach) continue;
    int crowd = 0;
    forEachLivingEnemy(*world_, [&](SceneObject& o, Component&) {
      const Vec3 d = o.transform().position() - tank;
      if (d.length() < kBlast * 0.6f) ++crowd;
    });
    if (crowd >= 2)
      if (auto p = screenPoint(tank)) return p;
  }
  return std::nullopt;
}

std::optional<Vec2> LevelPlayer::pickTarget(Profile profile) {
  if (profile == Profile::Unaided) return std::nullopt;
  if (profile == Profile::Tanks)
    if (auto tank = tankTarget()) return tank;
  const Vec3 me = player_->transform().position();
  float best = kFightRange;
  std::optional<Vec3> aim;
  forEachLivingEnemy(*world_, [&](SceneObject& o, Component&) {
    const float d = (o.transform().position() - me).length();
    if (d >= best) return;
    best = d;
    // Within a few steps the aim cannot bend to a head: even a head-tapper shoots the body then.
    const bool head = profile == Profile::Heads && d > kHeadRange;
    const engine::Transform* part = partOf(o, head ? "Head" : "Torso");
    aim = part ? part->position() : o.transform().position() + Vec3{0, 1.1f, 0};
  });
  if (!aim) return std::nullopt;
  return screenPoint(*aim);
}

int LevelPlayer::magazine() const {
  const std::string name = std::string(kWeaponPrefix[size_t(player_->currentWeapon())]) + "CurrentAmunition";
  return fieldOf(*player_, name.c_str()).get<int>();
}

int LevelPlayer::reserve() const {
  const std::string name = std::string(kWeaponPrefix[size_t(player_->currentWeapon())]) + "TotalAmunition";
  return fieldOf(*player_, name.c_str()).get<int>();
}

void LevelPlayer::changeWeapon() {
  buttons_->ChangeWeaponDown();
  buttons_->UpdateWeaponID();
  frame();
  frame();
  buttons_->ChangeWeaponUp();
  for (int i = 0; i < 90 && fieldOf(*player_, "changeWeapon") == true; ++i) frame();
}

RunResult LevelPlayer::play(Profile profile, double limit, float health,
                            const std::function<void(LevelPlayer&)>& onFrame) {
  RunResult r;
  if (health > 0) health_->playerHealth = health;
  onFrame_ = onFrame;
  const int triggers = int(world_->findComponents(engine::typeOf<game::EnemyTrigger>()).size());
  const int tanks = int(world_->findComponents(engine::typeOf<game::GasTankHealth>()).size());
  start_ = world_->time().time;
  firstDamage_ = -1;
  lastHealth_ = health_->playerHealth;
  touches_ = 0;
  float furthest = playerX();
  auto furthestSoFar = onFrame_;
  onFrame_ = [&](LevelPlayer& p) {
    furthest = std::max(furthest, playerX());
    if (furthestSoFar) furthestSoFar(p);
  };
  readGuidance();
  if (profile == Profile::Person)
    Person(*this).play(limit);
  else
    playPerfectly(profile, limit);
  input_->pointerUp();
  buttons_->ButtonNeutral();
  furthest = std::max(furthest, playerX());
  r.distance = furthest + 1.11f;
  r.seconds = world_->time().time - start_;
  r.firstDamage = firstDamage_;
  r.kills = fieldOf(*health_, "playerKill").get<int>();
  r.headshots = fieldOf(*health_, "headshotAmount").get<int>();
  r.wavesArmed = triggers - int(world_->findComponents(engine::typeOf<game::EnemyTrigger>()).size());
  r.tanksBlown = tanks - int(world_->findComponents(engine::typeOf<game::GasTankHealth>()).size());
  r.touches = touches_;
  onFrame_ = nullptr;
  r.health = health_->playerHealth;
  r.cleared = health_->isClearAll;
  r.died = health_->isDead && !health_->isClearAll;
  return r;
}

void LevelPlayer::playPerfectly(Profile profile, double limit) {
  bool pressed = false;
  int held = 0, changes = 0, backOff = 0;
  float away = -1;
  // The number of frames to step away for, and which way: from an enemy on top of the player, hidden
  // behind its body as the camera sees it or too near to aim at; the head-tapper keeps every enemy
  // beyond the reach of a head shot when the way back is clear, as a practised player does.
  auto closeBy = [&] {
    const Vec3 me = player_->transform().position();
    const float keep = profile == Profile::Heads ? kHeadRange + 0.5f : kTooClose;
    float nearest = keep, ahead = 1e9f, behind = 1e9f;
    forEachLivingEnemy(*world_, [&](SceneObject& o, Component&) {
      const Vec3 d = o.transform().position() - me;
      const float flat = std::hypot(d.x, d.z);
      (d.x > 0 ? ahead : behind) = std::min(d.x > 0 ? ahead : behind, flat);
      if (flat < nearest) {
        nearest = flat;
        away = d.x > 0 ? -1.f : 1.f;
      }
    });
    if (nearest >= keep) return 0;
    // Hemmed in on both sides: stepping back only meets the others.
    if ((away < 0 ? behind : ahead) < keep + 1) return 0;
    return profile == Profile::Heads ? 12 : 30;
  };
  // A crowd that the player's shots no longer reach (all of it too close to aim at): when the enemies
  // near have lost no health for a while, step back from them and take aim again.
  double lastProgress = world_->time().time;
  float lastNearHealth = 0;
  int lastKills = 0;
  auto stalled = [&] {
    const Vec3 me = player_->transform().position();
    float nearHealth = 0, sumX = 0;
    int near = 0;
    forEachLivingEnemy(*world_, [&](SceneObject& o, Component& e) {
      const Vec3 p = o.transform().position();
      if ((p - me).length() >= kFightRange) return;
      nearHealth += fieldOf(e, "health").get<float>();
      sumX += p.x;
      ++near;
    });
    const int kills = fieldOf(*health_, "playerKill").get<int>();
    const double now = world_->time().time;
    if (near == 0 || kills != lastKills || nearHealth < lastNearHealth - 0.5f) lastProgress = now;
    lastKills = kills;
    lastNearHealth = nearHealth;
    if (now - lastProgress < kStall) return 0;
    lastProgress = now;
    away = sumX / float(near) > me.x ? -1.f : 1.f;
    return 45;
  };
  const double start = world_->time().time;
  // A new player tries the weapon button once: the rifle after the pistol, where the street offers it.
  if (buttons_->totalWeapon > 1) changeWeapon();
  while (!health_->isDead && world_->time().time - start < limit) {
    const bool dry = magazine() == 0 && reserve() == 0;
    if ((releaseFired(player_->currentWeapon()) || dry) && changes < 13) {
      if (pressed) input_->pointerUp();
      pressed = false;
      ++changes;  // every weapon dry: fight on with the empty one rather than cycle for ever
      changeWeapon();
      continue;
    }
    if (!dry) changes = 0;
    if (magazine() == 0 && reserve() > 0 && fieldOf(*player_, "isReload") == false) {
      input_->keyDown("r");
      frame();
      input_->keyUp("r");
      frame();
      continue;
    }
    if (backOff > 0 || (backOff = closeBy()) > 0 || (backOff = stalled()) > 0) {
      // An enemy on top of the player hides behind the player's own body: step away from it first.
      if (pressed) input_->pointerUp();
      pressed = false;
      --backOff;
      if (away < 0)
        buttons_->ButtonNegative();
      else
        buttons_->ButtonPositive();
    } else if (std::optional<Vec2> target = pickTarget(profile)) {
      // Touch, hold a moment and let go, again and again: automatic weapons fire while the touch is
      // held, single-shot ones once a touch.
      buttons_->ButtonNeutral();
      ++held;
      if (!pressed && held > 10) {
        input_->pointerDown(*target);
        ++touches_;
        pressed = true;
        held = 0;
      } else if (pressed && held > 8) {
        input_->pointerUp();
        pressed = false;
        held = 0;
      } else if (pressed) {
        input_->pointerMove(*target);
      }
    } else {
      if (pressed) input_->pointerUp();
      pressed = false;
      held = 100;
      buttons_->ButtonPositive();
    }
    frame();
  }
}

int LevelPlayer::awakeEnemies() const {
  int n = 0;
  forEachLivingEnemy(*world_, [&](SceneObject&, Component& e) { n += fieldOf(e, "began") == true; });
  return n;
}

void LevelPlayer::idleFrame() {
  frame();
}

void LevelPlayer::tap(Vec2 at) {
  input_->pointerDown(at);
  frame();
  input_->pointerUp();
  frame();
}

void LevelPlayer::finishRun(double seconds) {
  for (int f = 0; f < int(seconds / kFrame) && world_->time().timeScale != 0; ++f) frame();
}

bool LevelPlayer::savedMission(int slot) const {
  game::SaveLoadGame::savedDataGames = {};
  game::SaveLoadGame::LoadGameData();
  const auto& level = game::SaveLoadGame::savedDataGames[size_t(index_)];
  return level && level->missionStatus && (*level->missionStatus)[size_t(slot)];
}

std::string LevelPlayer::where() const {
  std::ostringstream s;
  s << "x " << playerX() << " z " << player_->transform().position().z << ", time " << world_->time().time
    << ", kills " << fieldOf(*health_, "playerKill") << ", health " << health_->playerHealth << ", weapon "
    << player_->currentWeapon() << " " << magazine() << "/" << reserve();
  const float me = playerX();
  forEachLivingEnemy(*world_, [&](SceneObject& o, Component& e) {
    const Vec3 p = o.transform().position();
    if (std::abs(p.x - me) < 25)
      s << "\n  " << o.name() << " at " << p.x << "," << p.z << " health " << fieldOf(e, "health");
  });
  return s.str();
}

}  // namespace scripted
