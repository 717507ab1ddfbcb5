/*
 * Carries out scene changes and quitting for buttons, which reach them as the operations named in
 * reflect, and for the Escape key, which is polled each frame.
 */
#include "game/menus/button_level.h"

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

void ButtonLevel::LoadScene(std::string sceneName) {
  world().loadSceneAsync(sceneName);  // an unknown name is logged by the engine and changes nothing
}

void ButtonLevel::ExitGame() {
  // Does nothing in a world without an app.
  if (engine::App* app = world().app()) app->quit();
}

void ButtonLevel::reflect(engine::TypeBuilder<ButtonLevel>& t) {
  t.op("LoadScene", &ButtonLevel::LoadScene).op("ExitGame", &ButtonLevel::ExitGame);
}

void ExitGame::update() {
  if (engine::Input::getKeyDown("Escape")) world().loadSceneAsync(0);
}

void ExitGame::reflect(engine::TypeBuilder<ExitGame>&) {}

}  // namespace game
