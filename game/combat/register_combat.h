#pragma once

namespace game {

/// Registers the head zone, the gas tank and the explosion.
void registerCombatTypes();

}  // namespace game
