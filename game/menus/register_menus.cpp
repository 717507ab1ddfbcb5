/*
 * Enters the menu and scene-flow components in the engine's type registry, one call per class;
 * nothing is collected automatically, so a new class here needs a line of its own in
 * registerMenuTypes.
 */
#include "game/menus/register_menus.h"

#include "engine/core/reflect.h"
#include "game/menus/button_level.h"
#include "game/menus/camera_menu_controller.h"
#include "game/menus/first_guidance_ui.h"
#include "game/menus/sound_menu.h"
#include "game/menus/splash.h"
#include "game/menus/tutorial_player.h"
#include "game/menus/ui_menu_controller.h"

namespace game {

void registerMenuTypes() {
  engine::registerType<UIMenuController>();
  engine::registerType<CameraMenuController>();
  engine::registerType<Splash>();
  engine::registerType<TutorialPlayer>();
  engine::registerType<FirstGuidanceUI>();
  engine::registerType<ButtonLevel>();
  engine::registerType<ExitGame>();
  engine::registerType<SoundMenu>();
}

}  // namespace game
