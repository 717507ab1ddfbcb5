/*
 * Hands the on-screen controls and the player controller, in that order, to the engine's registry.
 */
#include "game/player/register_player.h"

#include "engine/core/reflect.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"

namespace game {

void registerPlayerTypes() {
  engine::registerType<ButtonHandler>();
  engine::registerType<PlayerControll>();
}

}  // namespace game
