// What content, scenarios and delayed calls may name on PlayerControll. The weapons' field blocks are
// declared under each weapon's own field names, in the order the blocks stand in the class.
#include <cmath>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"
#include "game/player/player_internal.h"
#include "game/progress/player_health.h"
#include "game/progress/ui_handler.h"

namespace game {
namespace {

using engine::Access;
using Builder = engine::TypeBuilder<PlayerControll>;

// The accessors hold the weapon index and the member pointer, not a player, so a single
// declaration serves whichever PlayerControll is passed in. The getter's deduced return type makes
// it hand back a copy. The setter takes its value by copy and moves it in, which spares a second
// reference count change for the shared_ptr members.
template <class M>
void blockField(Builder& t, const char* name, int id, M WeaponBlock::*member, Access access) {
  // A null name declares nothing. That lets reflectBlock run the same calls for every weapon
  // without asking which of the optional fields it has.
  if (!name) return;
  t.property(
      name, [id, member](const PlayerControll& p) { return p.weapons[id].*member; },
      [id, member](PlayerControll& p, M v) { p.weapons[id].*member = std::move(v); }, access);
}

// Overload for the members that are arrays, such as gunParticle and gunLine: the additional index
// argument selects it, and each element becomes a property of its own. With i = 1 and
// &WeaponBlock::gunLine the property reads and writes weapons[id].gunLine[1]. The index is not
// checked, so it must stay below N.
template <class M, size_t N>
void blockField(Builder& t, const char* name, int id, std::array<M, N> WeaponBlock::*member, size_t i,
                Access access) {
  if (!name) return;
  t.property(
      name, [id, member, i](const PlayerControll& p) { return (p.weapons[id].*member)[i]; },
      [id, member, i](PlayerControll& p, M v) { (p.weapons[id].*member)[i] = std::move(v); }, access);
}

// Members outside the blocks that stand among them (private ones are passed in by reflect).
struct BlockExtras {
  // bulletAudio is private, so the free function reflectBlock could not name it. Access is checked
  // where the member pointer is formed, which happens inside reflect, and the pointer can then be
  // used anywhere.
  engine::Ref<engine::AudioSource> PlayerControll::*bulletAudio;
  std::shared_ptr<const engine::ObjectTemplate> PlayerControll::*launcherExplosion;
};

// Declares one weapon's block under the names in its table row, mixing in the two members that
// live outside the blocks. The names differ per weapon while the storage is always weapons[id], so
// a new WeaponBlock member needs a name in WeaponFieldNames and a call here before content can
// reach it.
void reflectBlock(Builder& t, WeaponId id, const BlockExtras& extras) {
  const WeaponRow& row = weaponRow(id);
  const WeaponFieldNames& n = row.fields;
  const bool launcher = row.tracing == Tracing::Impact;
  blockField(t, n.damage, id, &WeaponBlock::damage, Access::Designer);
  blockField(t, n.throughPower, id, &WeaponBlock::throughPower, Access::Designer);
  // What is set by hand and what is found on start swaps between the branches. The other weapons
  // get their lines from the designer and have light and particles looked up from there; the
  // launcher has no line, so its particles are the starting point instead. Only the first particle
  // slot is declared for it.
  if (launcher) {
    // The launcher's muzzle particles are set by the scene; its flash light is found beside them.
    blockField(t, n.gunParticle[0], id, &WeaponBlock::gunParticle, 0, Access::Designer);
    blockField(t, n.flashLight, id, &WeaponBlock::flashLight, Access::Private);
    t.field("launcherExplosion", extras.launcherExplosion);
  } else {
    blockField(t, n.flashLight, id, &WeaponBlock::flashLight, Access::Private);
    blockField(t, n.gunParticle[0], id, &WeaponBlock::gunParticle, 0, Access::Private);
    blockField(t, n.gunParticle[1], id, &WeaponBlock::gunParticle, 1, Access::Private);
    blockField(t, n.gunLine[0], id, &WeaponBlock::gunLine, 0, Access::Designer);
    blockField(t, n.gunLine[1], id, &WeaponBlock::gunLine, 1, Access::Designer);
  }
  blockField(t, n.hasAmunition, id, &WeaponBlock::hasAmunition, Access::Designer);
  // There is one bulletAudio for the whole class, not one per block, so it is declared only while
  // the AWP's block passes. Without the test the same name would be declared again for each
  // weapon.
  if (id == kAWP) t.field("bulletAudio", extras.bulletAudio, Access::Private);
  blockField(t, n.totalAmunition, id, &WeaponBlock::totalAmunition, Access::Designer);
  blockField(t, n.currentAmunition, id, &WeaponBlock::currentAmunition, Access::Designer);
  blockField(t, n.bulletPack, id, &WeaponBlock::bulletPack, Access::Designer);
}

// Checks the blocks as the scene sets them. Light and particles of the line weapons are private
// and filled on start, so the objects they will be found on are examined rather than the
// references themselves. Each problem goes out under the weapon's own field name, and checking
// continues after a report so that one pass lists them all.
void validateWeapons(const PlayerControll& p, const engine::Problems& report) {
  for (int id = 0; id < kWeaponCount; ++id) {
    const WeaponRow& row = weaponRow(id);
    const WeaponBlock& w = p.weapons[id];
    const WeaponFieldNames& n = row.fields;
    // This splits by hasLine, whereas reflectBlock splits by tracing kind. The two must agree for
    // each row: a weapon without a line is treated as the launcher below, and its problems are
    // reported under the launcher's fields.
    if (row.hasLine()) {
      for (int i = 0; i < (row.twoLines() ? 2 : 1); ++i) {
        engine::LineRenderer* line = w.gunLine[i].get();
        if (!line) {
          report(n.gunLine[i], "every weapon needs its tracer line");
          // The remaining tests of this round go through the line, so a missing one has to end the
          // round here. The second line of a two-line weapon is still checked.
          continue;
        }
        if (!line->transform().parent()) report(n.gunLine[i], "the tracer's parent is the weapon's model");
        if (!line->object().getComponent<engine::ParticleSystem>())
          report(n.gunLine[i], "the tracer's object carries the muzzle particle system");
      }
      // A block has a single flash light, so only the first line is searched for it and a second
      // line needs none. The null test is for a first line that the loop has already reported.
      if (w.gunLine[0] && !w.gunLine[0]->object().getComponentInChildren<engine::Light>(true))
        report(n.gunLine[0], "a flash light must sit on the tracer's object or below it");
    } else {
      engine::ParticleSystem* muzzle = w.gunParticle[0].get();
      if (!muzzle)
        report(n.gunParticle[0], "the launcher needs its muzzle particle system");
      else if (!muzzle->object().getComponentInChildren<engine::Light>(true))
        report(n.gunParticle[0], "a flash light must sit on the muzzle's object or below it");
      // The explosion template belongs to the player, not to the block, hence p rather than w.
      if (!p.launcherExplosion) report("launcherExplosion", "the launcher needs its explosion template");
    }
    if (!w.hasAmunition) report(n.hasAmunition, "every weapon needs its fire sound");
    // Zero is valid: with magazine 0 and reserve 30, fireCycle starts a reload by itself. A
    // magazine of -1 would not, since that test is for exactly 0, while shoot treats anything up
    // to 0 as empty and only clicks. All three counts are reported under the reserve's name,
    // whichever is negative.
    if (w.totalAmunition < 0 || w.currentAmunition < 0 || w.bulletPack < 0)
      report(n.totalAmunition, "reserve, magazine and magazine size must not be negative");
  }
  if (auto* line = p.weapons[kAWP].gunLine[0].get();
      line && !line->object().getComponent<engine::AudioSource>())
    report("awpGunLine", "the AWP's tracer object carries the bullet sound source");
  // A length equal to the mark is reported too, because latchReleased asks for a playback time
  // strictly past it.
  if (auto* clip = p.weapons[kSG1].hasAmunition.get(); clip && clip->length <= kSoundLatchSeconds)
    report("sg1HasAmunition", "the SG1's fire sound must last longer than 0.6 s, or its latch never lets go");
}

// A touch marks the selected collider's parent, just above its top: every collider a touch can
// select must stand under an object at its own place, or the marker shows somewhere else.
constexpr float kMarkerReach = 1.5f;  // how far, across the street, the parent may stand from the collider

// Gives the centre in the collider's own local space; the caller must transform it. A shape other
// than these three yields zero, which stands for the object's origin.
engine::Vec3 colliderCenter(const engine::Collider& c) {
  if (const auto* b = dynamic_cast<const engine::BoxCollider*>(&c)) return b->center;
  if (const auto* s = dynamic_cast<const engine::SphereCollider*>(&c)) return s->center;
  if (const auto* k = dynamic_cast<const engine::CapsuleCollider*>(&c)) return k->center;
  return {};
}

// Covers the colliders of the whole world, not just the player's; p serves only to reach that
// world. The downcast in the loop relies on the query having asked for Collider components.
// touchSelects is the shared rule for which tags can become a target, so a change to it also
// changes which colliders are checked here.
void validateSelectableColliders(const PlayerControll& p, const engine::Problems& report) {
  for (engine::Component* c : p.world().findComponents(engine::typeOf<engine::Collider>(), true)) {
    const auto& collider = static_cast<const engine::Collider&>(*c);
    const engine::SceneObject& o = collider.object();
    if (!touchSelects(o.tag()) || o.layer() == engine::Physics::kIgnoreRaycastLayer) continue;
    // Trigger volumes (spawn and pickup areas) are areas, not things to aim at: not this rule's.
    if (collider.isTrigger) continue;
    const engine::Transform* parent = o.transform().parent();
    // The centre is taken to world space, so an offset inside the collider counts as distance. A
    // box centred at x = 2 on an unscaled, unrotated object standing exactly at its parent is 2
    // units away and gets reported.
    const engine::Vec3 at = o.transform().transformPoint(colliderCenter(collider));
    const char* field = "center";
    if (!parent) {
      report.about(
          collider, field,
          "a touch can select this collider, and the marker goes to its parent, but it has none: put it "
          "under an object at its own place (or on the ignore-raycast layer 2)");
      // Without a parent there is no position to measure from, and the code below would
      // dereference null.
      continue;
    }
    const engine::Vec3 p0 = parent->position();
    // Height is left out: a collider may sit far above its parent and still pass. Offsets of 1.0
    // in x and 1.2 in z give about 1.56 and are reported; 0.9 and 1.0 give about 1.35 and pass.
    const float across = engine::portable::hypot(at.x - p0.x, at.z - p0.z);
    if (across <= kMarkerReach) continue;
    char where[160];
    // snprintf cuts the text at 159 characters plus the terminator, so a very long parent name
    // costs the coordinates at the end but cannot overrun the buffer.
    std::snprintf(where, sizeof where, "its parent \"%s\" stands %.1f units away at (%.1f, %.1f, %.1f)",
                  parent->object().name().c_str(), static_cast<double>(across), static_cast<double>(p0.x),
                  static_cast<double>(p0.y), static_cast<double>(p0.z));
    report.about(collider, field,
                 std::string("a touch can select this collider and the marker goes to its parent, but ") +
                     where + ": put it under an object at its own place (or on the ignore-raycast layer 2)");
  }
}

}  // namespace

// Being a member, this can form pointers to the private fields and methods that the helpers above
// cannot name. The strings are what content and scenarios refer to: a C++ member may be renamed
// freely, but changing its string breaks whatever uses the old one.
void PlayerControll::reflect(Builder& t) {
  // Fields from the class's private section are marked Access::Private, and a new one should
  // follow suit. totalAmunition and needAmunition in this chain are copies that fireCycle
  // overwrites from the current block, so writing them does not change a weapon's ammunition; the
  // block's own fields do.
  t.field("buttonHandler", &PlayerControll::buttonHandler)
      .field("uiHandler", &PlayerControll::uiHandler)
      .field("showBlood", &PlayerControll::showBlood)
      .field("showImpact", &PlayerControll::showImpact)
      .field("circleSelected", &PlayerControll::circleSelected)
      .field("canvas", &PlayerControll::canvas)
      .field("spine", &PlayerControll::spine)
      .field("changeorReloadAudio", &PlayerControll::changeorReloadAudio)
      .field("gunAudio", &PlayerControll::gunAudio, Access::Private)
      .field("noAmunitionAudio", &PlayerControll::noAmunitionAudio)
      .field("reloadClip", &PlayerControll::reloadClip)
      .field("changeWeaponClip", &PlayerControll::changeWeaponClip)
      .field("playerHealth", &PlayerControll::playerHealth, Access::Private)
      .field("rb", &PlayerControll::rb, Access::Private)
      .field("anim", &PlayerControll::anim, Access::Private)
      .field("defaultTarget", &PlayerControll::defaultTarget)
      .field("objectTouchedPosition", &PlayerControll::objectTouchedPosition, Access::Private)
      .field("myTransform", &PlayerControll::myTransform, Access::Private)
      .field("ak47Transform", &PlayerControll::ak47Transform, Access::Private)
      .field("pistol1Transform", &PlayerControll::pistol1Transform, Access::Private)
      .field("eulerAngles", &PlayerControll::eulerAngles, Access::Private)
      .field("movement", &PlayerControll::movement, Access::Private)
      .field("runSpeed", &PlayerControll::runSpeed)
      .field("rangeGun", &PlayerControll::rangeGun)
      .field("touchRange", &PlayerControll::touchRange)
      .field("touchColliderTag", &PlayerControll::touchColliderTag, Access::Private)
      .field("enemyDamage", &PlayerControll::enemyDamage, Access::Private)
      .field("weaponCurrentId", &PlayerControll::weaponCurrentId, Access::Private)
      .field("totalAmunition", &PlayerControll::totalAmunition, Access::Private)
      .field("needAmunition", &PlayerControll::needAmunition, Access::Private)
      .field("nextFire", &PlayerControll::nextFire, Access::Private)
      .field("hMov", &PlayerControll::hMov, Access::Private)
      .field("delayAnim", &PlayerControll::delayAnim, Access::Private)
      .field("clicked", &PlayerControll::clicked, Access::Private)
      .field("touched", &PlayerControll::touched, Access::Private)
      .field("changeWeapon", &PlayerControll::changeWeapon, Access::Private)
      .field("selected", &PlayerControll::selected, Access::Private)
      .field("isReload", &PlayerControll::isReload, Access::Private)
      .field("isGameOver", &PlayerControll::isGameOver, Access::Private);
  const BlockExtras extras{&PlayerControll::bulletAudio, &PlayerControll::launcherExplosion};
  // Only weapons listed in kBlockOrder get their fields declared, while validateWeapons walks
  // every id below kWeaponCount. A new weapon therefore has to be added to that list as well as to
  // the table.
  for (WeaponId id : kBlockOrder) reflectBlock(t, id, extras);
  t.field("canMove", &PlayerControll::canMove);

  // The per-weapon operations act on the weapon they name, not on the one in hand. M4A1Shooting
  // called with a pistol out spends M4A1 rounds, yet still goes through the shared nextFire and
  // clicked, so it can delay or block the pistol's next shot.
  t.op("EnemyGone", &PlayerControll::EnemyGone)
      .op("GiftAmunition", &PlayerControll::GiftAmunition)
      .op("PauseOnGameOver", &PlayerControll::PauseOnGameOver)
      .op("Dead", &PlayerControll::Dead)
      .op("HorizontalMove", &PlayerControll::HorizontalMove)
      .op("Direction", &PlayerControll::Direction)
      .op("TouchToWorldPoint", &PlayerControll::TouchToWorldPoint)
      .op("LookAtTouchPosition", &PlayerControll::LookAtTouchPosition)
      .op("WhatIsSelected", &PlayerControll::WhatIsSelected)
      .op("ReleaseSelected", &PlayerControll::ReleaseSelected)
      .op("CheckWeapon", &PlayerControll::CheckWeapon)
      .op("Reload", &PlayerControll::Reload)
      .op("Pistol1Shooting", &PlayerControll::Pistol1Shooting)
      .op("M4A1Shooting", &PlayerControll::M4A1Shooting)
      .op("SG1Shooting", &PlayerControll::SG1Shooting)
      .op("AK47Shooting", &PlayerControll::AK47Shooting)
      .op("SkorpionShooting", &PlayerControll::SkorpionShooting)
      .op("Ump45Shooting", &PlayerControll::Ump45Shooting)
      .op("SG2Shooting", &PlayerControll::SG2Shooting)
      .op("AWPShooting", &PlayerControll::AWPShooting)
      .op("SG553Shooting", &PlayerControll::SG553Shooting)
      .op("DeagleShooting", &PlayerControll::DeagleShooting)
      .op("G36CShooting", &PlayerControll::G36CShooting)
      .op("SG3Shooting", &PlayerControll::SG3Shooting)
      .op("LauncherShooting", &PlayerControll::LauncherShooting)
      .op("Pistol1LineInitialize", &PlayerControll::Pistol1LineInitialize)
      .op("M4A1GunLineInitialize", &PlayerControll::M4A1GunLineInitialize)
      .op("SG1GunLineInitialize", &PlayerControll::SG1GunLineInitialize)
      .op("AK47GunLineInitialize", &PlayerControll::AK47GunLineInitialize)
      .op("skorpionGunLineInitialize", &PlayerControll::skorpionGunLineInitialize)
      .op("Ump45GunLineInitialize", &PlayerControll::Ump45GunLineInitialize)
      .op("SG2GunLineInitialize", &PlayerControll::SG2GunLineInitialize)
      .op("AWPGunLineInitialize", &PlayerControll::AWPGunLineInitialize)
      .op("SG553GunLineInitialize", &PlayerControll::SG553GunLineInitialize)
      .op("DeagleLineInitialize", &PlayerControll::DeagleLineInitialize)
      .op("G36CGunLineInitialize", &PlayerControll::G36CGunLineInitialize)
      .op("SG3GunLineInitialize", &PlayerControll::SG3GunLineInitialize)
      .op("launcherLineInitialize", &PlayerControll::launcherLineInitialize);

  // showImpact and noAmunitionAudio are absent from these checks because they are optional:
  // makeImpact returns without a template and clickEmpty stays silent without a clip.
  t.validate([](const PlayerControll& p, const engine::Problems& report) {
    // fireCycle and latchReleased dereference this reference without a test, so a level cannot run
    // without it.
    if (!p.buttonHandler) report("buttonHandler", "must name the level's ButtonHandler");
    if (!p.uiHandler) report("uiHandler", "must name the level's UIHandler");
    if (!p.showBlood) report("showBlood", "must name the blood template");
    if (!p.circleSelected) report("circleSelected", "must name the selection marker");
    if (!p.canvas) report("canvas", "must name the level's interface");
    if (!p.spine) report("spine", "must name the spine bone");
    if (!p.changeorReloadAudio) report("changeorReloadAudio", "must name the change and reload sound source");
    if (!p.reloadClip) report("reloadClip", "must name the reload sound");
    if (!p.changeWeaponClip) report("changeWeaponClip", "must name the weapon-change sound");
    if (!p.defaultTarget) report("defaultTarget", "must name the aim point used while nothing is selected");
    const engine::SceneObject& self = p.object();
    // These four are looked for on the player's object because the matching references, such as rb
    // and anim, are private and not the designer's to set.
    if (!self.getComponent<PlayerHealth>()) report("", "the player object needs a PlayerHealth");
    if (!self.getComponent<engine::Rigidbody>()) report("", "the player object needs a Rigidbody");
    if (!self.getComponent<engine::Animator>()) report("", "the player object needs an Animator");
    if (!self.getComponent<engine::AudioSource>())
      report("", "the player object needs a sound source for gunfire");
    validateWeapons(p, report);
    validateSelectableColliders(p, report);
  });
}

}  // namespace game
