#include "game/ambience/register_ambience.h"

#include "engine/core/reflect.h"
#include "game/ambience/camera_man.h"
#include "game/ambience/camera_man2.h"
#include "game/ambience/effect_timers.h"

namespace game {

void registerAmbienceTypes() {
  engine::registerType<CameraMan>();
  engine::registerType<CameraMan2>();
  engine::registerType<BloodTimer>();
  engine::registerType<PointTimer>();
}

}  // namespace game
