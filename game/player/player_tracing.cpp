// Shot tracing: every shot is resolved at once along one ray from its muzzle. Four kinds share the
// ray: single-hit (the nearest collider), piercing (the first colliders of an all-hits ray, up to the
// pierce count), two-line piercing (drawn from two muzzles) and the launcher's impact.
#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "game/player/player_controll.h"

namespace game {
namespace {

struct ShotRay {
  engine::Ray ray;
  engine::Vec3 farEnd;  // where a shot that meets nothing ends
};

ShotRay rayFrom(const engine::Transform& muzzle, float range) {
  engine::Ray ray(muzzle.position(), muzzle.forward());
  return {ray, ray.getPoint(range)};
}

}  // namespace

void PlayerControll::Pistol1LineInitialize() {
  traceShot(kPistol1);
}
void PlayerControll::M4A1GunLineInitialize() {
  traceShot(kM4A1);
}
void PlayerControll::SG1GunLineInitialize() {
  traceShot(kSG1);
}
void PlayerControll::AK47GunLineInitialize() {
  traceShot(kAK47);
}
void PlayerControll::skorpionGunLineInitialize() {
  traceShot(kSkorpion);
}
void PlayerControll::Ump45GunLineInitialize() {
  traceShot(kUmp45);
}
void PlayerControll::SG2GunLineInitialize() {
  traceShot(kSG2);
}
void PlayerControll::AWPGunLineInitialize() {
  traceShot(kAWP);
}
void PlayerControll::SG553GunLineInitialize() {
  traceShot(kSG553);
}
void PlayerControll::DeagleLineInitialize() {
  traceShot(kDeagle);
}
void PlayerControll::G36CGunLineInitialize() {
  traceShot(kG36C);
}
void PlayerControll::SG3GunLineInitialize() {
  traceShot(kSG3);
}
void PlayerControll::launcherLineInitialize() {
  traceShot(kLauncher);
}

void PlayerControll::traceShot(WeaponId id) {
  const WeaponRow& row = weaponRow(id);
  WeaponBlock& w = weapons[id];
  switch (row.tracing) {
    case Tracing::SingleHit:
      traceSingleHit(w);
      break;
    case Tracing::Piercing:
    case Tracing::TwoLinePiercing:
      tracePiercing(row, w);
      break;
    case Tracing::Impact:
      traceImpact(w);
      break;
  }
}

void PlayerControll::traceSingleHit(WeaponBlock& w) {
  engine::LineRenderer* line = w.gunLine[0].get();
  if (!line) return;
  ShotRay ray = rayFrom(line->transform(), rangeGun);
  line->setPosition(0, ray.ray.origin);
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(world(), ray.ray, &hit, rangeGun)) {
    line->setPosition(1, ray.farEnd);
    return;
  }
  // The shot ends at the first collider, whatever it belongs to.
  line->setPosition(1, hit.point);
  if (engine::Collider* struck = hit.collider.get()) {
    CheckShootCollision(*struck, hit.point);
    if (hit.collider) makeImpact(*hit.collider, hit.point, hit.normal);
  }
}

void PlayerControll::tracePiercing(const WeaponRow& row, WeaponBlock& w) {
  engine::LineRenderer* first = w.gunLine[0].get();
  engine::LineRenderer* second = row.twoLines() ? w.gunLine[1].get() : nullptr;
  if (!first) return;
  first->setPosition(0, first->transform().position());
  if (second) second->setPosition(0, second->transform().position());
  // One ray from the first muzzle; a second barrel only draws, meeting the first at the far end.
  ShotRay ray = rayFrom(first->transform(), rangeGun);
  first->setPosition(1, ray.farEnd);
  if (second) second->setPosition(1, ray.farEnd);

  std::vector<engine::RaycastHit> hits = engine::Physics::raycastAll(world(), ray.ray, rangeGun);
  // Colliders, not enemies, use the pierce count up: ground and walls count like bodies do.
  int n = std::min<int>(w.throughPower, static_cast<int>(hits.size()));
  for (int i = 0; i < n; ++i) {
    const engine::RaycastHit& hit = hits[size_t(i)];
    if (engine::Collider* struck = hit.collider.get()) {
      CheckShootCollision(*struck, hit.point);
      if (hit.collider) makeImpact(*hit.collider, hit.point, hit.normal);
    }
  }
}

void PlayerControll::traceImpact(WeaponBlock& w) {
  engine::ParticleSystem* muzzle = w.gunParticle[0].get();
  if (!muzzle) return;
  ShotRay ray = rayFrom(muzzle->transform(), rangeGun);
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(world(), ray.ray, &hit, rangeGun)) return;  // spent in empty space
  engine::Collider* struck = hit.collider.get();
  if (!struck) return;
  // The direct hit first, then the blast where the round landed.
  CheckShootCollision(*struck, hit.point);
  if (!launcherExplosion || !hit.collider) return;
  // The explosion takes the rotation of the struck body's object (or of the collider's own object).
  engine::Rigidbody* body = struck->attachedRigidbody();
  engine::Quat rotation = body ? body->transform().rotation() : struck->transform().rotation();
  world().instantiate(*launcherExplosion, hit.point, rotation);
}

}  // namespace game
