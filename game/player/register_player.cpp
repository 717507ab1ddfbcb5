#include "game/player/register_player.h"

#include "engine/core/reflect.h"
#include "game/player/button_handler.h"
#include "game/player/explosion_timer.h"
#include "game/player/gas_tank_health.h"
#include "game/player/head_shoot.h"
#include "game/player/player_controll.h"

namespace game {

void registerPlayerTypes() {
  engine::registerType<ButtonHandler>();
  engine::registerType<PlayerControll>();
  engine::registerType<HeadShoot>();
  engine::registerType<GasTankHealth>();
  engine::registerType<ExplosionTimer>();
}

}  // namespace game
