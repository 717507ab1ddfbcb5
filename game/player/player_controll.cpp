#include "game/player/player_controll.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "game/player/button_handler.h"
#include "game/progress/player_health.h"
#include "game/save/game_data.h"
#include "game/save/save_load_game.h"

namespace game {

PlayerControll::PlayerControll() {
  for (int id = 0; id < kWeaponCount; ++id) {
    weapons[id].damage = weaponRow(id).initialDamage;
    weapons[id].throughPower = weaponRow(id).initialThroughPower;
  }
}

float PlayerControll::now() const {
  return static_cast<float>(world().time().time);
}

engine::Transform* PlayerControll::target() const {
  return objectTouchedPosition.get();
}

bool PlayerControll::isSelected() const {
  return !(objectTouchedPosition == defaultTarget);
}

void PlayerControll::awake() {
  if (canvas) canvas->setActive(true);
  if (engine::App* app = world().app()) {
    app->targetFrameRate = 60;
    app->vSyncCount = 0;
    app->antiAliasing = 0;
    app->sleepTimeout = -1;  // never sleep
  }
}

void PlayerControll::start() {
  engine::AudioListener::volume = 1;
  world().time().timeScale = 1;

  SaveLoadGame::LoadGameData();
  std::shared_ptr<GameData> slot;
  if (buttonHandler && buttonHandler->indexScene >= 0 &&
      size_t(buttonHandler->indexScene) < SaveLoadGame::savedDataGames.size())
    slot = SaveLoadGame::savedDataGames[size_t(buttonHandler->indexScene)];
  // An empty slot (no save file yet) plays on a fresh record; it enters the slot at the save.
  GameData::gameData = slot ? slot : std::make_shared<GameData>();

  fetchWeaponParts();
  myTransform = &transform();
  if (auto* line = weapons[kAK47].gunLine[0].get()) ak47Transform = &line->transform();
  if (auto* line = weapons[kPistol1].gunLine[0].get()) pistol1Transform = &line->transform();
  playerHealth = getComponent<PlayerHealth>();
  rb = getComponent<engine::Rigidbody>();
  anim = getComponent<engine::Animator>();
  gunAudio = getComponent<engine::AudioSource>();
  objectTouchedPosition = defaultTarget;
}

// Models of the weapons not in hand are inactive at the start; their parts are found all the same.
void PlayerControll::fetchWeaponParts() {
  for (int id = 0; id < kWeaponCount; ++id) {
    const WeaponRow& row = weaponRow(id);
    WeaponBlock& w = weapons[id];
    // The launcher's muzzle particles are set by the scene; its flash light sits with them.
    if (row.tracing == Tracing::Impact) {
      if (auto* particles = w.gunParticle[0].get())
        w.flashLight = particles->object().getComponentInChildren<engine::Light>(true);
      continue;
    }
    for (int i = 0; i < (row.twoLines() ? 2 : 1); ++i)
      if (auto* line = w.gunLine[i].get())
        w.gunParticle[i] = line->object().getComponent<engine::ParticleSystem>();
    if (auto* line = w.gunLine[0].get())
      w.flashLight = line->object().getComponentInChildren<engine::Light>(true);
  }
  if (auto* line = weapons[kAWP].gunLine[0].get())
    bulletAudio = line->object().getComponent<engine::AudioSource>();
}

void PlayerControll::update() {
  PlayerHealth* health = playerHealth.get();
  ButtonHandler* buttons = buttonHandler.get();
  if (!health || !buttons) return;  // a broken scene; the checker reports it

  if (health->isDead) {
    Dead();
    health->ShowUIGameOver();
    if (isGameOver)
      health->ShowReportUI();
    else
      invoke("PauseOnGameOver", 5);  // asked every frame; the first to run cancels the rest
  } else {
    Direction(hMov);
    TouchToWorldPoint();
    CheckWeapon();
    bool asked = engine::Input::getKeyDown("r") || buttons->isReloading;
    if (asked && totalAmunition != 0 && needAmunition != 0) isReload = true;
    if (isReload) Reload();
    health->UpdateStatusMission(uiHandler, buttons->indexScene);
  }
  if (health->isShowLoading) health->ShowUILoading();
}

void PlayerControll::fixedUpdate() {
  if (!playerHealth || !buttonHandler || playerHealth->isDead) return;
  hMov = buttonHandler->move;
  HorizontalMove(hMov);
  LookAtTouchPosition();
}

void PlayerControll::Dead() {
  if (engine::Animator* a = anim.get()) {
    a->setEnabled(true);
    a->setBool("IsDead", true);
    a->setLayerWeight(1, 0);
    a->setLayerWeight(2, 0);
  }
  // A shot under way when the player died would leave its muzzle light and tracer on under the dim.
  if (isWeaponId(weaponCurrentId)) restWeapon(weaponRow(weaponCurrentId), weapons[weaponCurrentId]);
}

void PlayerControll::PauseOnGameOver() {
  world().time().timeScale = 0;
  isGameOver = true;
  if (buttonHandler) buttonHandler->DestroyAllEnemy();
  if (playerHealth && buttonHandler) playerHealth->SaveGame(buttonHandler->indexScene);
  cancelInvoke("PauseOnGameOver");
}

void PlayerControll::EnemyGone() {
  objectTouchedPosition = defaultTarget;
  ReleaseSelected();
}

}  // namespace game
