// The weapon switch: skipping empty weapons, the switch itself and its end, then the fire cycle of
// the weapon in hand.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"
#include "game/player/player_internal.h"
#include "game/progress/player_health.h"

namespace game {

void PlayerControll::CheckWeapon() {
  skipEmptyWeapons();
  if (weaponCurrentId != buttonHandler->weaponId) switchWeapon();

  engine::Animator* a = anim.get();
  if (a && playedThrough(*a, 1, "Change Weapon")) {
    a->setBool("ChangeWeapon", false);
    changeWeapon = false;
    delayAnim = now() + kAnimSettle;
  }
  if (changeWeapon) return;  // no fire cycle while a switch plays

  if (!isWeaponId(weaponCurrentId)) return;
  if (pistolInHand() && a) a->setBool("IsPistol", true);
  fireCycle(static_cast<WeaponId>(weaponCurrentId));
}

void PlayerControll::skipEmptyWeapons() {
  ButtonHandler& buttons = *buttonHandler;
  // Ascending, so a run of empty weapons is passed in one frame; a wrap to 0 is tested next frame.
  for (int k = 0; k < kWeaponCount; ++k) {
    const WeaponBlock& w = weapons[k];
    if (buttons.weaponId == k && w.totalAmunition == 0 && w.currentAmunition == 0)
      buttons.weaponId = nextWeaponId(static_cast<int16_t>(k), buttons.totalWeapon);
  }
}

void PlayerControll::switchWeapon() {
  weaponCurrentId = buttonHandler->weaponId;
  if (engine::Animator* a = anim.get()) {
    a->setEnabled(true);
    a->setBool("IsPistol", false);
    a->setBool("IsIdleShoot", isSelected() && buttonHandler->move == 0);
    a->setBool("ChangeWeapon", true);
    a->setBool("IsReload", false);
    a->setBool("PistolReload", false);
  }
  isReload = false;  // a running reload is dropped without moving bullets
  if (engine::AudioSource* audio = changeorReloadAudio.get()) {
    audio->setClip(changeWeaponClip);
    audio->play();
  }
  changeWeapon = true;
  buttonHandler->isShooting = false;
  if (playerHealth) playerHealth->UpdateWeaponDisplay(weaponCurrentId);
  showWeaponModels();
}

engine::SceneObject* PlayerControll::weaponModel(int id) const {
  const WeaponBlock& w = weapons[id];
  engine::Component* muzzle = weaponRow(id).hasLine()
                                  ? static_cast<engine::Component*>(w.gunLine[0].get())
                                  : static_cast<engine::Component*>(w.gunParticle[0].get());
  if (!muzzle) return nullptr;
  engine::Transform* model = muzzle->transform().parent();
  return model ? &model->object() : nullptr;
}

void PlayerControll::showWeaponModels() {
  for (int k = 0; k < kWeaponCount; ++k) {
    const WeaponBlock& w = weapons[k];
    bool shown = k == weaponCurrentId && (w.totalAmunition != 0 || w.currentAmunition != 0);
    if (engine::SceneObject* model = weaponModel(k)) model->setActive(shown);
  }
}

}  // namespace game
