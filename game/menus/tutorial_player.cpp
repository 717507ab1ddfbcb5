/*
 * Runs the tutorial from a frozen start to a stored finish. awake either removes the object, when
 * the settings already hold 1, or freezes the player and schedules StartShowTutorial. update then
 * looks for a touch on a Monster6, frees the player, removes the hints and stores the flag that
 * awake reads next time.
 */
#include "game/menus/tutorial_player.h"

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/enemies/monster6.h"
#include "game/player/player_controll.h"

namespace game {

void TutorialPlayer::awake() {
  engine::App* app = world().app();
  if (app && app->settings().getInt(kSettingsKey, 0) == 1) {
    world().destroy(&object());  // done before: the player is free and the monster keeps its settings
    return;
  }
  if (PlayerControll* player = playerControll.get()) player->canMove = false;
  invoke("StartShowTutorial", 2);
}

void TutorialPlayer::StartShowTutorial() {
  if (Monster6* monster = objectControl.get()) {
    monster->isBlind = true;  // it stands still
    monster->began = false;   // and wakes again
  }
}

void TutorialPlayer::update() {
  // Tests whether the button is held, not just pressed, so a drag onto the monster counts too, and
  // so does a touch before the two-second call has run.
  if (!engine::Input::getMouseButton(0)) return;
  engine::Camera* camera = engine::Camera::main(world());
  if (!camera) return;
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(world(), camera->screenPointToRay(engine::Input::mousePosition()), &hit,
                                kTouchRange))
    return;
  engine::Collider* touched = hit.collider.get();
  // The collider may sit on a child of the monster's object, so the search goes up through the
  // parents.
  if (!touched || !touched->object().getComponentInParent<Monster6>()) return;  // any Monster6
  if (PlayerControll* player = playerControll.get()) player->canMove = true;
  for (const auto& hint : hints) {
    if (hint) world().destroy(hint.get());
    setEnabled(false);
    if (engine::App* app = world().app()) app->settings().setInt(kSettingsKey, 1);
  }
}

void TutorialPlayer::reflect(engine::TypeBuilder<TutorialPlayer>& t) {
  t.field("playerControll", &TutorialPlayer::playerControll)
      .field("objectControl", &TutorialPlayer::objectControl)
      .field("hints", &TutorialPlayer::hints)
      .op("StartShowTutorial", &TutorialPlayer::StartShowTutorial)
      .validate([](const TutorialPlayer& p, const engine::Problems& report) {
        if (!p.playerControll) report("playerControll", "must name the level's PlayerControll");
        if (!p.objectControl) report("objectControl", "must name the tutorial's Monster6");
        // An entry is required because the loop over hints in update is also where the tutorial
        // switches itself off and stores its flag.
        if (p.hints.empty()) report("hints", "needs at least one hint graphic");
        for (size_t i = 0; i < p.hints.size(); ++i)
          if (!p.hints[i]) report("hints", "entry " + std::to_string(i) + " names no object");
      });
}

}  // namespace game
