#pragma once

namespace game {
/// Registers the menus and scene-flow classes (main menu, its camera, splash, tutorial, guidance,
/// level buttons, the back key's exit).
void registerMenuTypes();
}  // namespace game
