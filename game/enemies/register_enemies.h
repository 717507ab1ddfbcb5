#pragma once

namespace game {

/// Registers the enemy kinds with the reflection registry.
void registerEnemyTypes();

}  // namespace game
