#pragma once

namespace game {
/// Registers the player combat classes (controller, controls, head zones, explosions, gas tanks).
void registerPlayerTypes();
}  // namespace game
