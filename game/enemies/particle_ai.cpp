/*
 * Switches a particle effect on and off by the player's distance. start finds the player once, and
 * update compares positions on a timed tick.
 */
#include "game/enemies/particle_ai.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/visual/particle_system.h"

namespace game {

void ParticleAI::start() {
  // If no player is found, the reference stays empty; update then only moves its timer on, with no
  // new search.
  if (engine::SceneObject* player = world().findWithTag("Player")) playerTransform = &player->transform();
}

void ParticleAI::update() {
  const float now = float(world().time().time);
  if (!(updateRate < now)) return;
  engine::ParticleSystem* effect = getComponent<engine::ParticleSystem>();
  if (engine::Transform* player = playerTransform.get(); player && effect) {
    const float distance = (player->position() - transform().position()).length();
    // The isPlaying tests make each call only on a change: at 29 a stopped effect starts, at 31 a
    // playing one stops.
    if (distance < kRange && !effect->isPlaying()) effect->play();
    if (distance > kRange && effect->isPlaying()) effect->stop();
  }
  updateRate = now + kTickInterval;
}

void ParticleAI::reflect(engine::TypeBuilder<ParticleAI>& t) {
  using engine::Access;
  t.field("playerTransform", &ParticleAI::playerTransform, Access::Private)
      .field("updateRate", &ParticleAI::updateRate, Access::Private)
      .validate([](const ParticleAI& p, const engine::Problems& report) {
        if (!p.getComponent<engine::ParticleSystem>())
          report("", "the object needs the ParticleSystem that plays near the player");
      });
}

}  // namespace game
