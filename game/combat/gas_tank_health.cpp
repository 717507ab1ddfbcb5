#include "game/combat/gas_tank_health.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

// Copies of the template "Explosion" are named so; a tank tidies one of them up after its lifetime.
constexpr const char* kExplosionCopyName = "Explosion(Clone)";
constexpr double kExplosionCleanup = 6;

void GasTankHealth::start() {
  gasHealth = kStartHealth;
}

void GasTankHealth::TakeDamageShoot(int damage) {
  // Once exploded the tank is out of the game, even though its removal waits for the end of the frame:
  // two blasts whose damage passes run in the same frame must not set it off twice.
  if (exploded) return;
  gasHealth -= damage;
  if (gasHealth > 0) {
    if (auto* audio = getComponent<engine::AudioSource>()) audio->play();
    return;
  }
  explode();
}

void GasTankHealth::explode() {
  exploded = true;
  if (auto* audio = getComponent<engine::AudioSource>()) audio->stop();
  engine::Transform& tank = transform();
  if (explosion) world().instantiate(*explosion, tank.position(), tank.rotation());
  world().destroy(&object());
  if (engine::SceneObject* copy = world().find(kExplosionCopyName)) world().destroy(copy, kExplosionCleanup);
}

void GasTankHealth::reflect(engine::TypeBuilder<GasTankHealth>& t) {
  t.field("explosion", &GasTankHealth::explosion)
      .field("gasHealth", &GasTankHealth::gasHealth, engine::Access::Private)
      .field("exploded", &GasTankHealth::exploded, engine::Access::Private)
      .op("TakeDamageShoot", &GasTankHealth::TakeDamageShoot)
      .validate([](const GasTankHealth& g, const engine::Problems& report) {
        if (!g.explosion) report("explosion", "must name the explosion template");
        if (!g.getComponent<engine::Collider>())
          report("", "shots and blasts find a tank through its own collider");
        if (!g.getComponent<engine::AudioSource>()) report("", "a tank needs a sound source for its hits");
      });
}

}  // namespace game
