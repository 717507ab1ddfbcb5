#pragma once
// The game's classes, registered once at start-up with the reflection registry (so that scene files,
// scenarios and delayed calls can name them).

namespace game {

/// Registers every game class: each part's own registration function is called from here.
void registerGameTypes();

}  // namespace game
