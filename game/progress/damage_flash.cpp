/*
 * Detects a blow by comparing the player's health with its value a frame earlier. On a drop,
 * lateUpdate stores the time, the strength and the side of the blow; every frame it derives the
 * pictures' alpha from those stored values. No timer runs, so a new blow during a flash simply
 * overwrites them and starts the fade again.
 */
#include "game/progress/damage_flash.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/raw_image.h"
#include "game/progress/player_health.h"

namespace game {
namespace {

// A living enemy: a component under "Game" that takes shots and is not dead.
bool livingEnemy(const engine::SceneObject& o) {
  for (const auto& c : o.components()) {
    const engine::TypeInfo& type = c->typeInfo();
    const engine::FieldInfo* dead = type.field("isDead");
    // The first component with both members settles the answer; later ones are not looked at.
    if (type.op("TakeDamageShoot") && dead) return !(dead->get(c.get()) == true);
  }
  return false;
}

}  // namespace

void DamageFlash::start() {
  // The health at this moment counts as whole in every later strength calculation.
  if (const PlayerHealth* h = playerHealth.get()) startHealth = lastHealth = h->playerHealth;
  show(edges.get(), 0);
  show(left.get(), 0);
  show(right.get(), 0);
}

float DamageFlash::flashAlpha() const {
  const double since = world().time().time - hitTime;
  if (since < 0 || since >= duration) return 0;
  const float fade = 1 - float(since) / duration;
  return hitStrength * fade * fade;
}

int DamageFlash::sideOfBlow() const {
  const PlayerHealth* h = playerHealth.get();
  const engine::SceneObject* camera = world().findWithTag("MainCamera");
  if (!h || !camera) return 0;
  const engine::Vec3 me = h->transform().position(), across = camera->transform().right();
  // A blast going off this frame, else the nearest enemy within biting reach.
  float best = blastReach;
  std::optional<engine::Vec3> from;
  world().forEachObject([&](engine::SceneObject& o) {
    if (o.name() != "Explosion(Clone)" || o.isBeingDestroyed()) return;
    const float d = (o.transform().position() - me).length();
    if (d < best) best = d, from = o.transform().position();
  });
  // Enemies are searched only when no blast was found, so a blast 10 units off outranks an enemy 1
  // unit away.
  if (!from) {
    best = biteReach;
    if (engine::SceneObject* game = world().findWithTag("Game"))
      for (engine::Transform* t : game->getComponentsInChildren<engine::Transform>()) {
        const engine::SceneObject& o = t->object();
        const float d = (o.transform().position() - me).length();
        // The distance is tested first, so components are searched only on objects nearer than the
        // best so far.
        if (d < best && !o.isBeingDestroyed() && livingEnemy(o)) best = d, from = o.transform().position();
      }
  }
  if (!from) return 0;
  // Only the offset along the camera's right axis counts; within 0.4 units of the player the blow
  // has no side.
  const float along = engine::dot(*from - me, across);
  return along > 0.4f ? 1 : along < -0.4f ? -1 : 0;
}

void DamageFlash::show(engine::RawImage* image, float alpha) const {
  if (!image) return;
  image->color.a = alpha;
  // Off while it shows nothing: no drawing for an invisible picture.
  image->setEnabled(alpha > 0.005f);
}

void DamageFlash::lateUpdate() {
  const PlayerHealth* h = playerHealth.get();
  if (!h) return;
  if (h->playerHealth < lastHealth) {
    // The share of health left, hiding the picture of the same name in this block. With 25 of 100
    // left, the strength is 0.95 + (0.5 - 0.95) * 0.25, about 0.84.
    const float left = startHealth > 0 ? std::clamp(h->playerHealth / startHealth, 0.f, 1.f) : 0;
    hitTime = world().time().time;
    hitStrength = engine::lerp(lowHealthStrength, strength, left);
    lastSide = sideOfBlow();
  }
  // Updated after the comparison and also when health rises, so a later drop is measured from the
  // healed value.
  lastHealth = h->playerHealth;
  const float a = flashAlpha();
  // A blow from one side lights that side's edge most; the edges all round carry a little of it.
  show(edges.get(), lastSide == 0 || !left || !right ? a : a * 0.45f);
  show(left.get(), lastSide < 0 ? a : 0);
  show(right.get(), lastSide > 0 ? a : 0);
}

void DamageFlash::reflect(engine::TypeBuilder<DamageFlash>& t) {
  t.field("playerHealth", &DamageFlash::playerHealth)
      .field("edges", &DamageFlash::edges)
      .field("left", &DamageFlash::left)
      .field("right", &DamageFlash::right)
      .field("duration", &DamageFlash::duration)
      .field("strength", &DamageFlash::strength)
      .field("lowHealthStrength", &DamageFlash::lowHealthStrength)
      .field("biteReach", &DamageFlash::biteReach)
      .field("blastReach", &DamageFlash::blastReach)
      .property("side", [](const DamageFlash& f) { return f.side(); })
      .property("flashAlpha", [](const DamageFlash& f) { return f.flashAlpha(); })
      .validate([](const DamageFlash& f, const engine::Problems& report) {
        if (!f.playerHealth) report("playerHealth", "must be set");
        if (!f.edges) report("edges", "must be set");
        // Written as a negated test so that NaN is rejected too.
        if (!(f.duration > 0)) report("duration", "must be more than 0");
        for (auto [name, v] : {std::pair{"strength", f.strength}, {"lowHealthStrength", f.lowHealthStrength}})
          if (!(v >= 0 && v <= 1)) report(name, "must lie in [0, 1]");
      });
}

}  // namespace game
