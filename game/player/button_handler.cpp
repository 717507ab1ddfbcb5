#include "game/player/button_handler.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/player/player_controll.h"

namespace game {

int16_t nextWeaponId(int16_t id, int16_t total) {
  auto next = static_cast<int16_t>(id + 1);
  return next < total ? next : int16_t(0);
}

void ButtonHandler::awake() {
  indexScene = world().activeScene().buildIndex;
}

void ButtonHandler::UpdateWeaponID() {
  weaponId = nextWeaponId(weaponId, totalWeapon);
}

void ButtonHandler::setPlayerEnabled(bool on) {
  if (engine::SceneObject* p = player.get())
    if (auto* controller = p->getComponent<PlayerControll>()) controller->setEnabled(on);
}

void ButtonHandler::PauseGame() {
  setPlayerEnabled(false);
  if (pauseMenu) pauseMenu->setActive(true);
  engine::AudioListener::volume = 0;
  world().time().timeScale = 0;
}

void ButtonHandler::PlayGame() {
  setPlayerEnabled(true);
  world().time().timeScale = 1;
  if (pauseMenu) pauseMenu->setActive(false);
  engine::AudioListener::volume = 1;
}

void ButtonHandler::LoadNewScene(std::string scene) {
  // Unpaused first, so that the wait below runs even when leaving from the pause menu.
  world().time().timeScale = 1;
  setPlayerEnabled(true);
  startRoutine(loadScene(std::move(scene)));
}

engine::Routine ButtonHandler::loadScene(std::string scene) {
  // Unscaled: a pause during the wait (the back key, or the game-over pause of a death just before
  // leaving) would otherwise hold the level on its loading screen for good, with every touch taken.
  co_await engine::WaitRealSeconds{4};
  std::shared_ptr<engine::SceneLoad> load = world().loadSceneAsync(scene);
  if (!load) co_return;  // not a scene of the build: the engine has said so in the log
  // A named wait: GCC 12 destroys the temporaries of a co_await expression twice when the routine is
  // ended at that point, and the scene change ends this routine right there.
  engine::WaitUntil loaded{[load] { return load->isDone(); }};
  co_await loaded;
}

void ButtonHandler::DestroyAllEnemy() {
  engine::SceneObject* game = world().findWithTag("Game");
  engine::AudioListener::volume = 0.5f;
  if (game) world().destroy(game);
}

void ButtonHandler::reflect(engine::TypeBuilder<ButtonHandler>& t) {
  t.field("player", &ButtonHandler::player)
      .field("pauseMenu", &ButtonHandler::pauseMenu)
      .field("move", &ButtonHandler::move)
      .field("indexScene", &ButtonHandler::indexScene)
      .field("weaponId", &ButtonHandler::weaponId)
      .field("totalWeapon", &ButtonHandler::totalWeapon)
      .field("isShooting", &ButtonHandler::isShooting)
      .field("changeWeapon", &ButtonHandler::changeWeapon)
      .field("isReloading", &ButtonHandler::isReloading)
      .op("ButtonNegative", &ButtonHandler::ButtonNegative)
      .op("ButtonPositive", &ButtonHandler::ButtonPositive)
      .op("ButtonNeutral", &ButtonHandler::ButtonNeutral)
      .op("ChangeWeaponDown", &ButtonHandler::ChangeWeaponDown)
      .op("ChangeWeaponUp", &ButtonHandler::ChangeWeaponUp)
      .op("ReloadingDown", &ButtonHandler::ReloadingDown)
      .op("ReloadingUp", &ButtonHandler::ReloadingUp)
      .op("UpdateWeaponID", &ButtonHandler::UpdateWeaponID)
      .op("PauseGame", &ButtonHandler::PauseGame)
      .op("PlayGame", &ButtonHandler::PlayGame)
      .op("LoadNewScene", &ButtonHandler::LoadNewScene)
      .op("DestroyAllEnemy", &ButtonHandler::DestroyAllEnemy)
      .validate([](const ButtonHandler& b, const engine::Problems& report) {
        if (!b.player)
          report("player", "must name the player object");
        else if (!b.player->getComponent<PlayerControll>())
          report("player", "the object carries no PlayerControll");
        if (!b.pauseMenu) report("pauseMenu", "must name the pause menu");
        // 0 and 1 both leave Pistol1 as the only weapon of the cycle.
        if (b.totalWeapon < 0 || b.totalWeapon > kWeaponCount)
          report("totalWeapon", "must be 0 to " + std::to_string(kWeaponCount));
      });
}

}  // namespace game
