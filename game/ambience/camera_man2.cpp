/*
 * Places the camera at a fixed x distance from the player in each late update and pauses the game
 * on the back key. start takes the player's transform that lateUpdate follows; without a player
 * the camera stays put, yet the key still pauses.
 */
#include "game/ambience/camera_man2.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/player/player_controll.h"

namespace game {

void CameraMan2::awake() {
  if (pauseMenu) pauseMenu->setActive(false);  // the level starts with the pause menu hidden
}

void CameraMan2::start() {
  if (player) playerTransform = &player->transform();
}

void CameraMan2::lateUpdate() {
  if (engine::Transform* p = playerTransform.get()) {
    engine::Vec3 here = transform().position();
    // With the player at x 12 and an offset of 3, the camera stands at 9.
    transform().setPosition({p->position().x - cameraToRight, here.y, here.z});
  }
  // The back key pauses like the pause button, but leaves the volume as it is.
  if (engine::Input::getKeyDown("Escape")) {
    if (pauseMenu) pauseMenu->setActive(true);
    // Nothing in this class undoes the pause, so whatever resumes the game has to restore the time
    // scale, the menu and the controller.
    world().time().timeScale = 0;
    if (player)
      if (auto* controller = player->getComponent<PlayerControll>()) controller->setEnabled(false);
  }
}

void CameraMan2::reflect(engine::TypeBuilder<CameraMan2>& t) {
  t.field("player", &CameraMan2::player)
      .field("pauseMenu", &CameraMan2::pauseMenu)
      .field("playerTransform", &CameraMan2::playerTransform, engine::Access::Private)
      .field("cameraToRight", &CameraMan2::cameraToRight)
      .validate([](const CameraMan2& c, const engine::Problems& report) {
        if (!c.player) report("player", "must name the player object");
        if (!c.pauseMenu) report("pauseMenu", "must name the pause menu");
      });
}

}  // namespace game
