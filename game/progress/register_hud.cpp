#include "game/progress/register_hud.h"

#include "game/progress/cleared_report.h"
#include "game/progress/mission_checker.h"
#include "game/progress/player_health.h"
#include "game/progress/ui_handler.h"

namespace game {

void registerHudTypes() {
  engine::registerType<PlayerHealth>();
  engine::registerType<MissionChecker>();
  engine::registerType<UIHandler>();
  engine::registerType<ClearedReport>();
}

}  // namespace game
