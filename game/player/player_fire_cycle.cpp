// One fire cycle for all thirteen weapons. Each alternates a flash phase (flash light on, from the shot
// until nextFire passes) and a rest phase of the same length; the weapon table says how long, when
// the tracer hides, and what lets the one-shot latch go.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"
#include "game/player/player_internal.h"
#include "game/progress/player_health.h"

namespace game {

void PlayerControll::Pistol1Shooting() {
  fireCycle(kPistol1);
}
void PlayerControll::M4A1Shooting() {
  fireCycle(kM4A1);
}
void PlayerControll::SG1Shooting() {
  fireCycle(kSG1);
}
void PlayerControll::AK47Shooting() {
  fireCycle(kAK47);
}
void PlayerControll::SkorpionShooting() {
  fireCycle(kSkorpion);
}
void PlayerControll::Ump45Shooting() {
  fireCycle(kUmp45);
}
void PlayerControll::SG2Shooting() {
  fireCycle(kSG2);
}
void PlayerControll::AWPShooting() {
  fireCycle(kAWP);
}
void PlayerControll::SG553Shooting() {
  fireCycle(kSG553);
}
void PlayerControll::DeagleShooting() {
  fireCycle(kDeagle);
}
void PlayerControll::G36CShooting() {
  fireCycle(kG36C);
}
void PlayerControll::SG3Shooting() {
  fireCycle(kSG3);
}
void PlayerControll::LauncherShooting() {
  fireCycle(kLauncher);
}

bool PlayerControll::flashOn(const WeaponBlock& w) const {
  return w.flashLight && w.flashLight->enabled();
}

void PlayerControll::setFlash(WeaponBlock& w, bool on) {
  if (w.flashLight) w.flashLight->setEnabled(on);
}

void PlayerControll::setLinesShown(const WeaponRow& row, WeaponBlock& w, bool shown) {
  if (!row.hasLine()) return;
  for (int i = 0; i < (row.twoLines() ? 2 : 1); ++i)
    if (w.gunLine[i]) w.gunLine[i]->setEnabled(shown);
}

void PlayerControll::setParticlesPlaying(const WeaponRow& row, WeaponBlock& w, bool playing) {
  for (int i = 0; i < (row.twoLines() ? 2 : 1); ++i) {
    engine::ParticleSystem* p = w.gunParticle[i].get();
    if (!p) continue;
    if (playing)
      p->play();
    else
      p->stop();
  }
}

void PlayerControll::fireCycle(WeaponId id) {
  const WeaponRow& row = weaponRow(id);
  WeaponBlock& w = weapons[id];
  ButtonHandler& buttons = *buttonHandler;
  const float t = now();

  if (playerHealth) {
    playerHealth->ShowAmunition(true);
    playerHealth->UpdateAmunition(w.totalAmunition, w.currentAmunition);
  }
  // Standing still with a target, the controller freezes the pose shortly after the selection (or
  // after a switch or reload ended) so that the spine aim holds; walking or reloading animates again.
  const bool aiming = isSelected() && buttons.move == 0;
  if (engine::Animator* a = anim.get()) a->setBool("IsIdleShoot", aiming);
  if (!isSelected()) delayAnim = t + kAnimSettle;
  if (engine::Animator* a = anim.get()) a->setEnabled(!(aiming && delayAnim < t && !isReload));

  if (!buttons.isShooting || isReload) {
    restWeapon(row, w);
  } else {
    if (!flashOn(w) && nextFire < t && !(row.latched() && clicked)) shoot(row, w);
    if (flashOn(w) && nextFire < t && !(row.latched() && !clicked)) endFlash(row, w);
    if (row.tracerLead > 0 && flashOn(w) && t > nextFire - row.tracerLead) setLinesShown(row, w, false);
    if (row.latched() && row.tracing != Tracing::Impact) clicked = true;
  }
  // The launcher's round is traced in the frame of its shot, once flash, particles and sound started.
  if (row.tracing == Tracing::Impact && flashOn(w) && !clicked) {
    launcherLineInitialize();
    clicked = true;
  }
  if (row.latched() && latchReleased(row)) {
    clicked = false;
    if (row.latch == LatchRelease::GunSoundPast) buttons.isShooting = false;
  }

  // An empty magazine reloads itself; with the reserve empty too the next frame's skip moves on.
  if (w.currentAmunition == 0 && w.totalAmunition != 0) isReload = true;
  totalAmunition = w.totalAmunition;
  needAmunition = static_cast<int16_t>(w.bulletPack - w.currentAmunition);
}

void PlayerControll::restWeapon(const WeaponRow& row, WeaponBlock& w) {
  setFlash(w, false);
  setLinesShown(row, w, false);
  setParticlesPlaying(row, w, false);
}

void PlayerControll::shoot(const WeaponRow& row, WeaponBlock& w) {
  // Only when every weapon of the cycle is empty does the skip leave an empty one in hand: it clicks
  // instead of counting its magazine below zero.
  if (w.currentAmunition <= 0) {
    clickEmpty();
    return;
  }
  if (row.tracing != Tracing::Impact) {
    enemyDamage = w.damage;
    traceShot(row.id);
  }
  w.currentAmunition = static_cast<int16_t>(w.currentAmunition - 1);
  setFlash(w, true);
  setLinesShown(row, w, true);
  if (engine::AudioSource* audio = gunAudio.get()) audio->setClip(w.hasAmunition);
  setParticlesPlaying(row, w, true);
  if (engine::AudioSource* audio = gunAudio.get()) audio->play();
  nextFire = now() + row.interval;
}

void PlayerControll::clickEmpty() {
  engine::AudioSource* audio = gunAudio.get();
  if (!audio || !noAmunitionAudio || audio->isPlaying()) return;
  audio->setClip(noAmunitionAudio);
  audio->play();
}

void PlayerControll::endFlash(const WeaponRow& row, WeaponBlock& w) {
  setFlash(w, false);
  setParticlesPlaying(row, w, false);
  nextFire = now() + row.interval;
  // Weapons without a tracer lead hide their tracer with the flash.
  if (row.tracerLead <= 0) setLinesShown(row, w, false);
  if (row.id == kAWP && bulletAudio) bulletAudio->play();
}

bool PlayerControll::latchReleased(const WeaponRow& row) const {
  const bool shooting = buttonHandler->isShooting;
  const engine::AudioSource* gun = gunAudio.get();
  switch (row.latch) {
    case LatchRelease::None:
      return false;
    case LatchRelease::NotShooting:
      return !shooting;
    case LatchRelease::GunSoundPast:
      // A silent gunAudio lets go too: after another weapon's shot it holds that weapon's stopped clip,
      // whose playback never passes the mark, and the SG1 would never fire again.
      return !gun || !gun->isPlaying() || gun->time() > kSoundLatchSeconds;
    case LatchRelease::NotShootingAndGunSilent:
      return !shooting && !(gun && gun->isPlaying());
    case LatchRelease::NotShootingAndBulletSilent:
      return !shooting && !(bulletAudio && bulletAudio->isPlaying());
  }
  return false;
}

}  // namespace game
