/*
 * Flickers one randomly chosen light per cycle by queuing delayed calls. RandomLightOut stores its
 * pick in light, queues the switches that act on it and finally queues itself, so the chain keeps
 * going without an update method. The names passed to invoke are the ones reflect registers as
 * operations.
 */
#include "game/ambience/light_controller.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/visual/light.h"

namespace game {

void LightController::start() {
  backSound = getComponent<engine::AudioSource>();
  if (backSound) backSound->playDelayed(kSoundDelay);
  invoke("RandomLightOut", kFirstCycle);
}

void LightController::RandomLightOut() {
  id = engine::App::current().random().range(0, kLights);
  const auto lights = object().getComponentsInChildren<engine::Light>();
  // When the group has too few lights for the index, the pick is null and this cycle's switches do
  // nothing.
  light = size_t(id) < lights.size() ? lights[size_t(id)] : nullptr;
  // One light darkened three times, 0.2 s each; then the next cycle.
  invoke("turnLightOff", 1.0f);
  invoke("turnLightOn", 1.2f);
  invoke("turnLightOff", 1.8f);
  invoke("turnLightOn", 2.0f);
  invoke("turnLightOff", 4.0f);
  invoke("turnLightOn", 4.2f);
  // The next pick has to come after the last turnLightOn at 4.2 s: the switches act on whatever
  // light holds when they run, so a shorter cycle would send pending calls to the new light.
  invoke("RandomLightOut", kCycle);
}

void LightController::turnLightOff() {
  if (engine::Light* l = light.get()) l->setEnabled(false);
}

void LightController::turnLightOn() {
  if (engine::Light* l = light.get()) l->setEnabled(true);
}

void LightController::reflect(engine::TypeBuilder<LightController>& t) {
  using engine::Access;
  t.field("backSound", &LightController::backSound, Access::Private)
      .field("light", &LightController::light, Access::Private)
      .field("id", &LightController::id, Access::Private)
      .op("RandomLightOut", &LightController::RandomLightOut)
      .op("turnLightOff", &LightController::turnLightOff)
      .op("turnLightOn", &LightController::turnLightOn)
      .validate([](const LightController& c, const engine::Problems& report) {
        if (!c.getComponent<engine::AudioSource>())
          report("", "the light group's object needs the sound source of its background sound");
        const size_t lights = c.object().getComponentsInChildren<engine::Light>().size();
        if (lights < size_t(kLights))
          report("", "a light group flickers one of " + std::to_string(kLights) +
                         " lights on its object and beneath it; it has " + std::to_string(lights));
      });
}

}  // namespace game
