#include "game/combat/explosion_timer.h"

#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/visual/light.h"
#include "game/combat/camera_shake.h"
#include "game/combat/enemy_kinds.h"
#include "game/combat/gas_tank_health.h"
#include "game/progress/player_health.h"

namespace game {

// The push is computed as if the centre lay this much lower, which throws bodies upwards.
constexpr float kUpwardsModifier = 3;
// The light's fade factor per second of game time since the game started (not since the blast).
constexpr float kFadePerSecond = 0.01f;

void ExplosionTimer::start() {
  lightExplosion = getComponent<engine::Light>();
  damagePass();
  CameraShake::blast(world(), transform().position());
}

void ExplosionTimer::damagePass() {
  const engine::Vec3 centre = transform().position();
  std::vector<engine::Ref<engine::Collider>> found;
  for (engine::Collider* c : engine::Physics::overlapSphere(world(), centre, radius)) found.push_back(c);

  // Every collider counts by itself: an enemy with three colliders inside takes the damage three times.
  for (const engine::Ref<engine::Collider>& ref : found) {
    engine::Collider* coll = ref.get();
    if (!coll) continue;
    engine::SceneObject& struck = coll->object();
    if (auto* body = struck.getComponent<engine::Rigidbody>())
      body->addExplosionForce(power, centre, radius, kUpwardsModifier, engine::ForceMode::Impulse);
    if (struck.compareTag("Player"))
      if (engine::SceneObject* player = world().findWithTag("Player"))
        if (auto* health = player->getComponent<PlayerHealth>()) health->TakeDamage(damage);
    if (auto* tank = struck.getComponent<GasTankHealth>()) tank->TakeDamageShoot(damage);
    damageEnemyKinds(struck, damage);
  }
}

void ExplosionTimer::update() {
  if (engine::Light* light = lightExplosion.get()) {
    float t = engine::clamp01(static_cast<float>(world().time().time) * kFadePerSecond);
    light->intensity = light->intensity + (0 - light->intensity) * t;
  }
  // Removed a fixed time after the first frame. (Asking again every frame would change nothing: the
  // earliest request is the one that counts.)
  if (!removalAsked) {
    world().destroy(&object(), kLifetime);
    removalAsked = true;
  }
}

void ExplosionTimer::reflect(engine::TypeBuilder<ExplosionTimer>& t) {
  t.field("lightExplosion", &ExplosionTimer::lightExplosion, engine::Access::Private)
      .field("radius", &ExplosionTimer::radius)
      .field("power", &ExplosionTimer::power)
      .field("damage", &ExplosionTimer::damage)
      .validate([](const ExplosionTimer& e, const engine::Problems& report) {
        if (e.radius < 0) report("radius", "must not be negative");
        if (!e.getComponent<engine::Light>()) report("", "an explosion carries its light");
      });
}

}  // namespace game
