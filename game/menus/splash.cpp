/*
 * Decides once in start between showing the splash and skipping it, and times the showing with
 * delayed calls. update queues FadeAlpha, FadeAlpha queues CloseSplash, and CloseSplash swaps the
 * splash for the menu; the skipping path makes the same swap at once.
 */
#include "game/menus/splash.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void Splash::startCameraFlight() {
  if (engine::SceneObject* camera = world().findWithTag("MainCamera"))
    if (auto* animator = camera->getComponent<engine::Animator>()) animator->setEnabled(true);
}

void Splash::start() {
  if (world().time().realtimeSinceStartup < kFirstVisitSeconds) {
    showSplash = true;
    return;
  }
  if (menu) menu->setActive(true);
  object().setActive(false);
  startCameraFlight();
}

void Splash::update() {
  // One request a frame until the closing phase begins; the first to run begins it.
  if (showSplash && !isAplha) invoke("FadeAlpha", 3);
}

void Splash::FadeAlpha() {
  isAplha = true;
  // The first FadeAlpha runs after 3 seconds and this adds 2, which makes 5 in all.
  invoke("CloseSplash", 2);
}

void Splash::CloseSplash() {
  startCameraFlight();
  object().setActive(false);
  if (menu) menu->setActive(true);
  // Requests that update queued during the first 3 seconds are still waiting; dropping them keeps
  // the splash from closing again.
  cancelInvoke();
}

void Splash::reflect(engine::TypeBuilder<Splash>& t) {
  using engine::Access;
  t.field("menu", &Splash::menu)
      .field("isAplha", &Splash::isAplha, Access::Private)
      .field("showSplash", &Splash::showSplash, Access::Private)
      .op("FadeAlpha", &Splash::FadeAlpha)
      .op("CloseSplash", &Splash::CloseSplash)
      .validate([](const Splash& s, const engine::Problems& report) {
        if (!s.menu) report("menu", "must name the main menu's interface object");
      });
}

}  // namespace game
