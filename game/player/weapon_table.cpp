/*
 * Holds the fixed data that decides how each weapon fires, traces its shots and releases its
 * latch, together with the lookups over it. A row sits at the index equal to its weapon id, which
 * a compile-time check enforces, so finding one is a plain array access. The table is private to
 * this file: other code gets a row through weaponRow or asks a yes/no question through the
 * predicates, and these test the id's range before indexing. Nothing here changes during play;
 * ammunition and the pierce count that tracing reads live in the controller's weapon blocks.
 */
#include "game/player/weapon_table.h"

namespace game {
namespace {

using enum Firing;
using enum Tracing;
using enum LatchRelease;

// clang-format off
constexpr std::array<WeaponRow, kWeaponCount> kWeapons = {{
  {kPistol1, "Pistol1", SingleShot, SingleHit, true, 0.04f, 0.03f, NotShooting, 30, 0, 0,
   {"pistol1Damage", nullptr, "pistol1FlashLight", {"pistol1GunParticle", nullptr}, {"pistol1GunLine", nullptr},
    "pistol1HasAmunition", "pistol1TotalAmunition", "pistol1CurrentAmunition", "pistol1BulletPack"}},
  {kM4A1, "M4A1", Automatic, SingleHit, false, 0.05f, 0.04f, None, 30, 0, 30,
   {"m4a1Damage", nullptr, "m4a1FlashLight", {"m4a1GunParticle", nullptr}, {"m4a1GunLine", nullptr},
    "m4a1HasAmunition", "m4a1TotalAmunition", "m4a1CurrentAmunition", "m4a1BulletPack"}},
  {kSG1, "SG1", ReleaseFired, Piercing, false, 0.04f, 0.03f, GunSoundPast, 80, 3, 8,
   {"sg1Damage", "sg1ThroughPower", "sg1FlashLight", {"sg1GunParticle", nullptr}, {"sg1GunLine", nullptr},
    "sg1HasAmunition", "sg1TotalAmunition", "sg1CurrentAmunition", "sg1BulletPack"}},
  {kAK47, "AK47", Automatic, SingleHit, false, 0.045f, 0.04f, None, 30, 0, 30,
   {"ak47Damage", nullptr, "ak47FlashLight", {"ak47GunParticle", nullptr}, {"ak47GunLine", nullptr},
    "ak47HasAmunition", "ak47TotalAmunition", "ak47CurrentAmunition", "ak47BulletPack"}},
  {kSkorpion, "Skorpion", Automatic, SingleHit, true, 0.045f, 0.03f, None, 30, 0, 65,
   {"skorpionDamage", nullptr, "skorpionFlashLight", {"skorpionGunParticle", nullptr}, {"skorpionGunLine", nullptr},
    "skorpionHasAmunition", "skorpionTotalAmunition", "skorpionCurrentAmunition", "skorpionBulletPack"}},
  {kUmp45, "Ump45", Automatic, SingleHit, false, 0.055f, 0.04f, None, 30, 0, 45,
   {"ump45Damage", nullptr, "ump45FlashLight", {"ump45GunParticle", nullptr}, {"ump45GunLine", nullptr},
    "ump45HasAmunition", "ump45TotalAmunition", "ump45CurrentAmunition", "ump45BulletPack"}},
  {kSG2, "SG2", ReleaseFired, TwoLinePiercing, false, 0.04f, 0.0f, NotShootingAndGunSilent, 150, 3, 7,
   {"sg2Damage", "sg2ThroughPower", "sg2FlashLight", {"sg2GunParticleRight", "sg2GunParticleLeft"},
    {"sg2GunLineRight", "sg2GunLineLeft"}, "sg2HasAmunition", "sg2TotalAmunition", "sg2CurrentAmunition",
    "sg2BulletPack"}},
  {kAWP, "AWP", ReleaseFired, Piercing, false, 0.04f, 0.0f, NotShootingAndBulletSilent, 200, 3, 10,
   {"awpDamage", "throughPower", "awpFlashLight", {"awpGunParticle", nullptr}, {"awpGunLine", nullptr},
    "awpHasAmunition", "awpTotalAmunition", "awpCurrentAmunition", "awpBulletPack"}},
  {kSG553, "SG553", Automatic, Piercing, false, 0.06f, 0.05f, None, 50, 2, 30,
   {"sg553Damage", "sg553ThroughPower", "sg553FlashLight", {"sg553GunParticle", nullptr}, {"sg553GunLine", nullptr},
    "sg553HasAmunition", "sg553TotalAmunition", "sg553CurrentAmunition", "sg553BulletPack"}},
  {kDeagle, "Deagle", SingleShot, SingleHit, true, 0.04f, 0.03f, NotShooting, 50, 0, 12,
   {"deagleDamage", nullptr, "deagleFlashLight", {"deagleGunParticle", nullptr}, {"deagleGunLine", nullptr},
    "deagleHasAmunition", "deagleTotalAmunition", "deagleCurrentAmunition", "deagleBulletPack"}},
  {kG36C, "G36C", Automatic, SingleHit, false, 0.045f, 0.0f, None, 30, 0, 50,
   {"g36cDamage", nullptr, "g36cFlashLight", {"g36cGunParticle", nullptr}, {"g36cGunLine", nullptr},
    "g36cHasAmunition", "g36cTotalAmunition", "g36cCurrentAmunition", "g36cBulletPack"}},
  {kSG3, "SG3", ReleaseFired, TwoLinePiercing, false, 0.04f, 0.0f, NotShootingAndGunSilent, 200, 3, 10,
   {"sg3Damage", "sg3ThroughPower", "sg3FlashLight", {"sg3GunParticleUp", "sg3GunParticleDown"},
    {"sg3GunLineUp", "sg3GunLineDown"}, "sg3HasAmunition", "sg3TotalAmunition", "sg3CurrentAmunition",
    "sg3BulletPack"}},
  // The launcher's round is not a tracer: its muzzle particles give the ray, and it carries no damage
  // of its own (its direct hit uses whatever the last shot left in enemyDamage).
  {kLauncher, "Launcher", ReleaseFired, Impact, false, 0.04f, 0.0f, NotShootingAndGunSilent, 0, 0, 5,
   {nullptr, nullptr, "launcherFlashLight", {"launcherGunParticle", nullptr}, {nullptr, nullptr},
    "launcherHasAmunition", "launcherTotalAmunition", "launcherCurrentAmunition", "launcherBulletPack"}},
}};
// clang-format on

static_assert(
    [] {
      // Runs while compiling. Swapping the rows of kSG1 (2) and kAK47 (3) would put id 3 at index
      // 2 and stop the build. A forgotten last row is caught too: the array would fill index 12
      // with zeros, and id 0 is not 12.
      for (int i = 0; i < kWeaponCount; ++i)
        if (kWeapons[i].id != i) return false;
      return true;
    }(),
    "rows are indexed by WeaponId");

}  // namespace

// A position in this list is not a weapon id: position 2 holds kAK47, whose id is 3. Use the
// stored value, not the loop index, to reach a row or a block.
const std::array<WeaponId, kWeaponCount> kBlockOrder = {
    kPistol1, kM4A1, kAK47, kSG1, kSkorpion, kUmp45, kSG2, kAWP, kSG553, kDeagle, kG36C, kSG3, kLauncher};

// Takes a plain int so that a raw number can be tested before it is cast to WeaponId: 12 passes,
// -1 and 13 do not.
bool isWeaponId(int id) {
  return id >= 0 && id < kWeaponCount;
}
const WeaponRow& weaponRow(int id) {
  // An id out of range yields the row of kPistol1 instead of reading past the table, so the result
  // alone cannot tell a caller that the id was wrong.
  return kWeapons[isWeaponId(id) ? id : 0];
}
// True for ids 0, 4 and 9. The range test comes first and answers false for an unknown id; going
// through weaponRow would fall back to row 0, which is pistol class, and answer true.
bool isPistolClass(int id) {
  return isWeaponId(id) && kWeapons[id].pistolClass;
}
// True for ids 2, 6, 7, 11 and 12, and false for an unknown id.
bool isReleaseFired(int id) {
  return isWeaponId(id) && kWeapons[id].firing == Firing::ReleaseFired;
}

}  // namespace game
