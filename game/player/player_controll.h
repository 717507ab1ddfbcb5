#pragma once
// The player character of a level: walks along x, selects a touched target, turns body and spine
// towards it, drives the weapon in hand once a frame and runs the death and game-over sequence.
//
// The source is split by concern: player_controll.cpp (lifecycle and the per-frame driver),
// player_movement.cpp, player_aim.cpp, player_weapons.cpp (switch), player_fire_cycle.cpp,
// player_reload.cpp, player_tracing.cpp, player_hits.cpp and player_reflect.cpp.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/player/weapon_table.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class Light;
class LineRenderer;
class ObjectTemplate;
class ParticleSystem;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class ButtonHandler;
class PlayerHealth;
class UIHandler;

/// One weapon's field block. Content and scenarios know each member by the weapon's own name
/// (m4a1Damage, sg2GunLineRight, throughPower, ...; see WeaponFieldNames).
struct WeaponBlock {
  int damage = 0;
  int16_t throughPower = 0;               ///< pierce count of the piercing weapons
  engine::Ref<engine::Light> flashLight;  ///< found on start
  std::array<engine::Ref<engine::ParticleSystem>, 2>
      gunParticle;  ///< found on start (launcher: designer-set)
  std::array<engine::Ref<engine::LineRenderer>, 2> gunLine;
  std::shared_ptr<const engine::AudioClip> hasAmunition;  ///< fire sound
  int16_t totalAmunition = 0;                             ///< reserve outside the magazine
  int16_t currentAmunition = 0;                           ///< magazine count
  int16_t bulletPack = 0;                                 ///< magazine size
};

class PlayerControll : public engine::Component {
  SHAMBLE_COMPONENT(PlayerControll)

 public:
  PlayerControll();

  engine::Ref<ButtonHandler> buttonHandler;
  engine::Ref<UIHandler> uiHandler;
  std::shared_ptr<const engine::ObjectTemplate> showBlood;  ///< copied at each enemy hit
  /// Copied where a shot strikes scenery (a wall, a car, a crate, the ground): a puff, a mark and its
  /// sound, facing out of the struck surface. None: no impacts.
  std::shared_ptr<const engine::ObjectTemplate> showImpact;
  engine::Ref<engine::SceneObject> circleSelected;  ///< selection marker (its image is shown)
  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<engine::Transform> spine;
  engine::Ref<engine::AudioSource> changeorReloadAudio;
  std::shared_ptr<const engine::AudioClip> noAmunitionAudio;  ///< the click of an empty weapon
  std::shared_ptr<const engine::AudioClip> reloadClip;
  std::shared_ptr<const engine::AudioClip> changeWeaponClip;
  engine::Ref<engine::Transform> defaultTarget;  ///< aim point while nothing is selected
  float runSpeed = 6;                            ///< units per second
  float rangeGun = 100;                          ///< reach of every shot
  float touchRange = 30;                         ///< reach of the touch ray
  bool canMove = true;                           ///< walking and turning by the move buttons

  /// Per-weapon state indexed by WeaponId.
  std::array<WeaponBlock, kWeaponCount> weapons;
  std::shared_ptr<const engine::ObjectTemplate> launcherExplosion;  ///< copied where a launcher round lands

  /// Drops the target (for event bindings in the scene).
  void EnemyGone();
  /// An ammunition gift for WeaponId `giftWhat` (1 to 12): the reserve grows, the magazine is refilled.
  void GiftAmunition(int giftWhat, int16_t giftCount);

  // Read by other parts of the game and by tests.
  int16_t currentWeapon() const { return weaponCurrentId; }
  engine::Transform* target() const;
  bool isSelected() const;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  // Per-frame driver and end of the run (player_controll.cpp).
  void Dead();
  void PauseOnGameOver();
  void fetchWeaponParts();

  // Walking (player_movement.cpp).
  void HorizontalMove(float h);
  void Direction(float h);

  // Touch selection and aim (player_aim.cpp).
  void TouchToWorldPoint();
  void LookAtTouchPosition();
  void WhatIsSelected();
  void ReleaseSelected();
  void aimSpine();

  // Weapon switch (player_weapons.cpp).
  void CheckWeapon();
  void skipEmptyWeapons();
  void switchWeapon();
  void showWeaponModels();
  engine::SceneObject* weaponModel(int id) const;

  // Fire cycles (player_fire_cycle.cpp): one cycle for all thirteen, driven by the weapon table.
  void fireCycle(WeaponId id);
  void restWeapon(const WeaponRow& row, WeaponBlock& w);
  void shoot(const WeaponRow& row, WeaponBlock& w);
  void clickEmpty();
  void endFlash(const WeaponRow& row, WeaponBlock& w);
  bool latchReleased(const WeaponRow& row) const;
  void setLinesShown(const WeaponRow& row, WeaponBlock& w, bool shown);
  void setParticlesPlaying(const WeaponRow& row, WeaponBlock& w, bool playing);
  bool flashOn(const WeaponBlock& w) const;
  void setFlash(WeaponBlock& w, bool on);
  void Pistol1Shooting();
  void M4A1Shooting();
  void SG1Shooting();
  void AK47Shooting();
  void SkorpionShooting();
  void Ump45Shooting();
  void SG2Shooting();
  void AWPShooting();
  void SG553Shooting();
  void DeagleShooting();
  void G36CShooting();
  void SG3Shooting();
  void LauncherShooting();

  // Reloading (player_reload.cpp).
  void Reload();
  void transferAmunition(WeaponBlock& w);

  // Shot tracing (player_tracing.cpp): four kinds behind thirteen names.
  void traceShot(WeaponId id);
  void traceSingleHit(WeaponBlock& w);
  void tracePiercing(const WeaponRow& row, WeaponBlock& w);
  void traceImpact(WeaponBlock& w);
  void Pistol1LineInitialize();
  void M4A1GunLineInitialize();
  void SG1GunLineInitialize();
  void AK47GunLineInitialize();
  void skorpionGunLineInitialize();
  void Ump45GunLineInitialize();
  void SG2GunLineInitialize();
  void AWPGunLineInitialize();
  void SG553GunLineInitialize();
  void DeagleLineInitialize();
  void G36CGunLineInitialize();
  void SG3GunLineInitialize();
  void launcherLineInitialize();

  // Hit resolution (player_hits.cpp).
  void CheckShootCollision(engine::Collider& coll, engine::Vec3 point);
  void makeBlood(engine::Vec3 point);
  /// The impact of a shot on scenery at `point` of a surface facing `normal`; nothing on an enemy, a
  /// head zone or a gas tank. The oldest impact goes once kMaxImpacts stand.
  void makeImpact(const engine::Collider& coll, engine::Vec3 point, engine::Vec3 normal);
  static constexpr size_t kMaxImpacts = 12;
  static constexpr double kImpactSeconds = 6;  ///< how long a mark stays

  bool releaseFiredInHand() const { return isReleaseFired(weaponCurrentId); }
  bool pistolInHand() const { return isPistolClass(weaponCurrentId); }
  float now() const;

  engine::Ref<engine::AudioSource> gunAudio;
  engine::Ref<PlayerHealth> playerHealth;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Transform> objectTouchedPosition;  ///< the target; defaultTarget while none
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::Transform> ak47Transform;     ///< aim origin of the rifle-class weapons
  engine::Ref<engine::Transform> pistol1Transform;  ///< aim origin of the pistol-class weapons
  engine::Vec3 eulerAngles;
  engine::Vec3 movement;
  std::string touchColliderTag;
  int enemyDamage = 0;  ///< damage of the shot being traced; a head hit raises it to 1000
  int16_t weaponCurrentId = 0;
  int16_t totalAmunition = 0;  ///< reserve of the weapon in hand, as its last fire cycle left it
  int16_t needAmunition = 0;   ///< magazine size minus magazine count, likewise
  float nextFire = 0;
  float hMov = 0;
  float delayAnim = 0;
  bool clicked = false;  ///< one-shot latch shared by the single-shot and release-fired weapons
  bool touched = false;
  bool changeWeapon = false;
  bool selected = false;
  bool isReload = false;
  bool isGameOver = false;
  engine::Ref<engine::AudioSource> bulletAudio;           ///< the AWP's bullet sound, found on start
  std::deque<engine::Ref<engine::SceneObject>> impacts_;  ///< standing impacts, oldest first
};

}  // namespace game
