#pragma once
// The thirteen weapons as data: what kind of fire cycle and tracing each one runs, its timings and
// latch, and the names under which its field block is known to content and scenarios. A weapon is
// its field block on PlayerControll plus its row here; there is no weapon class.
#include <array>
#include <cstdint>

namespace game {

/// WeaponId: the 16-bit number that names a weapon in the controls, the HUD and the save file.
enum WeaponId : int16_t {
  kPistol1 = 0,
  kM4A1 = 1,
  kSG1 = 2,
  kAK47 = 3,
  kSkorpion = 4,
  kUmp45 = 5,
  kSG2 = 6,
  kAWP = 7,
  kSG553 = 8,
  kDeagle = 9,
  kG36C = 10,
  kSG3 = 11,
  kLauncher = 12,
};
constexpr int kWeaponCount = 13;

enum class Firing : uint8_t {
  Automatic,     ///< shoots again and again while the pointer is held
  SingleShot,    ///< once per press
  ReleaseFired,  ///< once when the pointer is released
};

enum class Tracing : uint8_t {
  SingleHit,        ///< the nearest collider only
  Piercing,         ///< the first colliders of an all-hits ray, up to the pierce count
  TwoLinePiercing,  ///< piercing, drawn from two muzzles that meet at the far end
  Impact,           ///< the launcher: the nearest collider, then an explosion there
};

/// When the shared one-shot latch `clicked` is let go (checked every frame after the fire cycle).
enum class LatchRelease : uint8_t {
  None,                        ///< automatic weapons never touch the latch
  NotShooting,                 ///< the pointer no longer asks for fire
  GunSoundPast,                ///< the fire sound passed kSoundLatchSeconds or is silent (clears isShooting)
  NotShootingAndGunSilent,     ///< not asked to fire, and the fire sound has ended
  NotShootingAndBulletSilent,  ///< not asked to fire, and the AWP's bullet sound has ended
};

/// How long the SG1's fire sound holds its latch; its clip must be longer than this.
constexpr double kSoundLatchSeconds = 0.6;

/// Names of one weapon's fields in reflection (nullptr where the weapon has no such field).
struct WeaponFieldNames {
  const char* damage;
  const char* throughPower;
  const char* flashLight;
  std::array<const char*, 2> gunParticle;  ///< SG2: right, left; SG3: up, down
  std::array<const char*, 2> gunLine;      ///< likewise
  const char* hasAmunition;
  const char* totalAmunition;
  const char* currentAmunition;
  const char* bulletPack;
};

struct WeaponRow {
  WeaponId id;
  const char* name;
  Firing firing;
  Tracing tracing;
  bool pistolClass;  ///< pistol pose, pistol reload on layer 2, aims from the pistol's muzzle
  float interval;    ///< length of the flash phase and of the rest phase, seconds
  float tracerLead;  ///< the tracer hides once game time passes nextFire - lead; 0: at the flash end
  LatchRelease latch;
  int initialDamage;
  int16_t initialThroughPower;
  int16_t giftMagazine;  ///< magazine count an ammunition gift sets; 0: gifts ignore the weapon
  WeaponFieldNames fields;

  bool latched() const { return latch != LatchRelease::None; }
  bool twoLines() const { return tracing == Tracing::TwoLinePiercing; }
  bool hasLine() const { return tracing != Tracing::Impact; }
};

/// The row of a WeaponId; callers pass only 0 to 12.
const WeaponRow& weaponRow(int id);
bool isWeaponId(int id);
bool isPistolClass(int id);
bool isReleaseFired(int id);

/// The field blocks in the order PlayerControll declares them (AK47 before SG1).
extern const std::array<WeaponId, kWeaponCount> kBlockOrder;

}  // namespace game
