#include "game/register.h"

#include "game/ambience/register_ambience.h"
#include "game/combat/register_combat.h"
#include "game/enemies/register_enemies.h"
#include "game/menus/register_menus.h"
#include "game/player/register_player.h"
#include "game/progress/register_hud.h"
#include "game/save/save_load_game.h"

namespace game {

void registerGameTypes() {
  // One line per part, as each part's library joins the build.
  registerSaveTypes();
  registerHudTypes();
  registerEnemyTypes();
  registerPlayerTypes();
  registerCombatTypes();
  registerAmbienceTypes();
  registerMenuTypes();
}

}  // namespace game
