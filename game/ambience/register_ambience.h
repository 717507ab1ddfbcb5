#pragma once

namespace game {
/// Registers the level cameras and the effect timers.
void registerAmbienceTypes();
}  // namespace game
