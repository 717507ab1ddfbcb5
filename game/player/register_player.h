#pragma once

namespace game {
/// Registers the player combat classes (the controller and the on-screen controls).
void registerPlayerTypes();
}  // namespace game
