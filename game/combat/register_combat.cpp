/*
 * Makes the combat components, the camera shake among them, known to the engine's type registry;
 * enemy kinds join the damage look-up separately.
 */
#include "game/combat/register_combat.h"

#include "engine/core/reflect.h"
#include "game/combat/camera_shake.h"
#include "game/combat/explosion_timer.h"
#include "game/combat/gas_tank_health.h"
#include "game/combat/head_shoot.h"

namespace game {

void registerCombatTypes() {
  engine::registerType<HeadShoot>();
  engine::registerType<GasTankHealth>();
  engine::registerType<ExplosionTimer>();
  engine::registerType<CameraShake>();
}

}  // namespace game
