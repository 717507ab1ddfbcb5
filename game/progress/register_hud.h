#pragma once

namespace game {

/// Registers PlayerHealth, MissionChecker and UIHandler with the reflection registry.
void registerHudTypes();

}  // namespace game
