#include "game/ambience/camera_man2.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/combat/explosion_timer.h"
#include "game/player/player_controll.h"

namespace game {

void CameraMan2::awake() {
  if (pauseMenu) pauseMenu->setActive(false);  // the level starts with the pause menu hidden
}

void CameraMan2::start() {
  if (player) playerTransform = &player->transform();
  restY = transform().position().y;
}

// A quick shake that dies away over its duration, the same in every run.
engine::Vec3 CameraMan2::shakeOffset() const {
  double t = world().time().time - shakeStart;
  if (t < 0 || t >= shakeDuration || shakeStrength <= 0) return {};
  float fade = 1 - static_cast<float>(t / shakeDuration);
  auto s = static_cast<float>(t);
  return engine::Vec3{std::sin(s * 71.0f), std::sin(s * 53.0f + 1.3f), 0} * (shakeStrength * fade * fade);
}

void CameraMan2::lateUpdate() {
  // A new explosion shakes the camera, as strongly as the nearest new blast is near.
  auto blasts = world().findComponents(engine::typeOf<ExplosionTimer>());
  if (static_cast<int>(blasts.size()) > blastsSeen) {
    float nearest = shakeReach;
    for (engine::Component* b : blasts)
      nearest = std::min(nearest, std::abs(b->transform().position().x - transform().position().x));
    float strength = shakeAmplitude * (1 - nearest / shakeReach);
    if (strength > 0) shakeStart = world().time().time, shakeStrength = strength;
  }
  blastsSeen = static_cast<int>(blasts.size());
  if (engine::Transform* p = playerTransform.get()) {
    engine::Vec3 here = transform().position();
    engine::Vec3 shake = shakeOffset();
    if (shake.x == 0 && shake.y == 0) restY = here.y;  // between shakes it stands where it is put
    transform().setPosition({p->position().x - cameraToRight + shake.x, restY + shake.y, here.z});
  }
  // The back key pauses like the pause button, but leaves the volume as it is.
  if (engine::Input::getKeyDown("Escape")) {
    if (pauseMenu) pauseMenu->setActive(true);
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
      .field("shakeAmplitude", &CameraMan2::shakeAmplitude)
      .field("shakeDuration", &CameraMan2::shakeDuration)
      .field("shakeReach", &CameraMan2::shakeReach)
      .field("restY", &CameraMan2::restY, engine::Access::Private)
      .field("blastsSeen", &CameraMan2::blastsSeen, engine::Access::Private)
      .field("shakeStrength", &CameraMan2::shakeStrength, engine::Access::Private)
      .validate([](const CameraMan2& c, const engine::Problems& report) {
        if (!(c.shakeAmplitude >= 0)) report("shakeAmplitude", "must not be negative");
        if (!(c.shakeDuration > 0)) report("shakeDuration", "must be positive");
        if (!(c.shakeReach > 0)) report("shakeReach", "must be positive");
        if (!c.player) report("player", "must name the player object");
        if (!c.pauseMenu) report("pauseMenu", "must name the pause menu");
      });
}

}  // namespace game
