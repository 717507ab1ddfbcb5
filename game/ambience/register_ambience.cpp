/*
 * Registers the types of the ambience headers included here, from the cameras to the advertising
 * hooks, with the engine's reflection. Each is listed by hand, so a new type needs its own include
 * and line.
 */
#include "game/ambience/register_ambience.h"

#include "engine/core/reflect.h"
#include "game/ambience/ads.h"
#include "game/ambience/camera_man.h"
#include "game/ambience/camera_man2.h"
#include "game/ambience/effect_timers.h"
#include "game/ambience/foot_steps.h"
#include "game/ambience/light_controller.h"

namespace game {

void registerAmbienceTypes() {
  engine::registerType<CameraMan>();
  engine::registerType<CameraMan2>();
  engine::registerType<BloodTimer>();
  engine::registerType<PointTimer>();
  engine::registerType<LightController>();
  engine::registerType<FootSteps>();
  engine::registerType<Banner>();
  engine::registerType<Interstitial>();
}

}  // namespace game
