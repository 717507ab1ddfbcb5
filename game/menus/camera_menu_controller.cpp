#include "game/menus/camera_menu_controller.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/camera.h"

namespace game {

void CameraMenuController::awake() {
  if (engine::App* app = world().app()) {
    app->targetFrameRate = 40;
    app->vSyncCount = 0;
    app->antiAliasing = 0;
    app->sleepTimeout = -1;  // the screen never dims
  }
  // A level can be left while paused (the back key pauses and leaves in the same press) or silenced
  // (the pause button and the loading screen mute it); the menu's fades and waits run in game time.
  world().time().timeScale = 1;
  engine::AudioListener::volume = 1;
}

void CameraMenuController::start() {
  cameraTransform = &transform();
  anim = object().getComponent<engine::Animator>();
}

void CameraMenuController::update() {
  engine::Transform* camera = cameraTransform.get();
  engine::Animator* animator = anim.get();
  if (camera && animator && animator->enabled()) {
    if (animator->getCurrentAnimatorStateInfo(0).normalizedTime > 1) {
      animator->setEnabled(false);  // the flight has played through
      cameraLerpPosition = camera->position();
      lastY = cameraLerpPosition.y;
    }
  }
  if (camera && (!animator || !animator->enabled())) {
    // Counted from the scene's load, not from the end of the flight.
    const float since = float(world().time().timeSinceLevelLoad);
    cameraLerpPosition.y = engine::lerpUnclamped(lastY, lastY + 100 * kRisePerSecond, since * 0.01f);
    camera->setPosition(cameraLerpPosition);
  }
  if (engine::Input::getKeyDown("Escape"))
    if (engine::App* app = world().app()) app->quit();
}

void CameraMenuController::CameraScreenInitialize() {
  engine::Camera* camera = object().getComponent<engine::Camera>();
  engine::App* app = world().app();
  if (!camera || !app || app->screenHeight() <= 0) return;
  const float a = (float(app->screenWidth()) / float(app->screenHeight())) / 1.7777778f;
  if (a < 1)
    camera->viewport = {0, (1 - a) * 0.5f, 1, a};  // bars above and below
  else
    camera->viewport = {(1 - 1 / a) * 0.5f, 0, 1 / a, 1};  // bars left and right
}

void CameraMenuController::reflect(engine::TypeBuilder<CameraMenuController>& t) {
  using engine::Access;
  t.field("cameraTransform", &CameraMenuController::cameraTransform, Access::Private)
      .field("cameraLerpPosition", &CameraMenuController::cameraLerpPosition, Access::Private)
      .field("anim", &CameraMenuController::anim, Access::Private)
      .field("lastY", &CameraMenuController::lastY, Access::Private)
      .op("CameraScreenInitialize", &CameraMenuController::CameraScreenInitialize)
      .validate([](const CameraMenuController& c, const engine::Problems& report) {
        if (!c.object().compareTag("MainCamera")) report("", "the menu camera must be tagged \"MainCamera\"");
        if (!c.object().getComponent<engine::Camera>()) report("", "the menu camera's object needs a Camera");
        const engine::Animator* animator = c.object().getComponent<engine::Animator>();
        if (!animator)
          report("", "the menu camera's object needs an Animator that plays the intro flight");
        else if (animator->enabled())
          report("", "the intro flight's Animator must start disabled (the splash enables it)");
      });
}

}  // namespace game
