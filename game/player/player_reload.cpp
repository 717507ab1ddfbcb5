// Reloading the weapon in hand, and ammunition gifts.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/player/player_controll.h"
#include "game/player/player_internal.h"

namespace game {

void PlayerControll::Reload() {
  engine::Animator* a = anim.get();
  if (a) a->setBool("IsIdleShoot", false);
  // The reload sound starts again whenever it ends before the reload does.
  if (engine::AudioSource* audio = changeorReloadAudio.get(); audio && !audio->isPlaying()) {
    audio->setClip(reloadClip);
    audio->play();
  }
  if (a) a->setBool(pistolInHand() ? "PistolReload" : "IsReload", true);
  if (!a) return;

  if (playedThrough(*a, 1, "reload")) {
    if (isWeaponId(weaponCurrentId) && !pistolInHand()) transferAmunition(weapons[weaponCurrentId]);
    a->setBool("IsReload", false);
    if (changeorReloadAudio) changeorReloadAudio->stop();
    isReload = false;
    delayAnim = now() + kAnimSettle;
  }
  if (playedThrough(*a, 2, "Pistol Reload")) {
    if (pistolInHand()) transferAmunition(weapons[weaponCurrentId]);
    a->setBool("PistolReload", false);
    isReload = false;
    delayAnim = now() + kAnimSettle;  // the reload sound plays on to its end
  }
}

void PlayerControll::transferAmunition(WeaponBlock& w) {
  // needAmunition was set by the fire cycle earlier in this frame. A magazine above its size (after a
  // gift) makes it negative, and the surplus goes back to the reserve.
  int16_t n = needAmunition;
  if (w.totalAmunition < n) {
    n = w.totalAmunition;
    needAmunition = n;
    w.totalAmunition = 0;
  } else {
    w.totalAmunition = static_cast<int16_t>(w.totalAmunition - n);
  }
  w.currentAmunition = static_cast<int16_t>(w.currentAmunition + n);
}

void PlayerControll::GiftAmunition(int giftWhat, int16_t giftCount) {
  if (giftWhat < 1 || giftWhat >= kWeaponCount) return;  // the pistol and unknown ids take nothing
  WeaponBlock& w = weapons[giftWhat];
  w.totalAmunition = static_cast<int16_t>(w.totalAmunition + giftCount);
  w.currentAmunition = weaponRow(giftWhat).giftMagazine;
}

}  // namespace game
