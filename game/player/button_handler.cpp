#include "game/player/button_handler.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"
#include "game/player/player_controll.h"
#include "game/progress/cleared_report.h"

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

namespace {

// The scenes the level's buttons leave for: each one of the build list, and in a level of the build
// list, the menu or the level itself (Retry), or the next chapter from the cleared report's button
// (ClearedReport), which shows only once the street is cleared. A Retry that names another level
// throws the player back to a chapter they did not die in.
void checkSceneChange(const ButtonHandler& b, const engine::Component& widget, const char* event,
                      const std::vector<engine::Binding>& bindings, const engine::Problems& report) {
  const std::vector<std::string>& build = b.world().buildList();
  const engine::SceneInfo& own = b.world().activeScene();
  auto indexOf = [&](const std::string& name) {
    auto it = std::find(build.begin(), build.end(), name);
    return it == build.end() ? -1 : static_cast<int>(it - build.begin());
  };
  const int ownIndex = indexOf(own.name);
  const bool aLevel = ownIndex >= 1;
  const bool onwards = widget.object().getComponent<ClearedReport>() != nullptr;
  for (const engine::Binding& binding : bindings) {
    if (binding.call != "LoadNewScene" || binding.target != b.id() || !binding.arg.is_string()) continue;
    const std::string scene = binding.arg.get<std::string>();
    const std::string call = std::string("LoadNewScene(\"") + scene + "\")";
    if (build.empty()) continue;
    const int index = indexOf(scene);
    if (index < 0)
      report.about(widget, event,
                   call + ": no scene \"" + scene + "\" in the build list (content/build.json)");
    else if (onwards && aLevel && index != ownIndex + 1)
      report.about(
          widget, event,
          call + ": the cleared report's button leads on to the next chapter (\"" +
              (size_t(ownIndex + 1) < build.size() ? build[size_t(ownIndex + 1)] : std::string("none")) +
              "\"), not elsewhere");
    else if (!onwards && aLevel && index >= 1 && scene != own.name)
      report.about(widget, event,
                   call + ": a level's buttons reload the level itself (\"" + own.name +
                       "\") or leave for the menu, not another level");
  }
}

void checkSceneChanges(const ButtonHandler& b, const engine::Problems& report) {
  for (engine::Component* c : b.world().findComponents(engine::typeOf<engine::Button>(), true))
    checkSceneChange(b, *c, "onClick", static_cast<engine::Button*>(c)->onClick, report);
  for (engine::Component* c : b.world().findComponents(engine::typeOf<engine::PointerEvents>(), true)) {
    auto* events = static_cast<engine::PointerEvents*>(c);
    checkSceneChange(b, *c, "onDown", events->onDown, report);
    checkSceneChange(b, *c, "onUp", events->onUp, report);
  }
}

}  // namespace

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
        checkSceneChanges(b, report);
      });
}

}  // namespace game
