/*
 * Makes the seven components of the HUD and progress screens known to the reflection registry in a
 * single call, which registerGameTypes makes at start-up, right after the save types are
 * registered.
 */
#include "game/progress/register_hud.h"

#include "game/progress/cleared_report.h"
#include "game/progress/damage_flash.h"
#include "game/progress/edge_warning.h"
#include "game/progress/health_bar.h"
#include "game/progress/mission_checker.h"
#include "game/progress/player_health.h"
#include "game/progress/ui_handler.h"

namespace game {

void registerHudTypes() {
  engine::registerType<PlayerHealth>();
  engine::registerType<MissionChecker>();
  engine::registerType<UIHandler>();
  engine::registerType<ClearedReport>();
  engine::registerType<HealthBar>();
  engine::registerType<DamageFlash>();
  engine::registerType<EdgeWarning>();
}

}  // namespace game
