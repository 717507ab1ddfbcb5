/*
 * Both timers ask once, in start, for their whole object to be destroyed after kLifetime, and they
 * reflect no fields.
 */
#include "game/ambience/effect_timers.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void BloodTimer::start() {
  world().destroy(&object(), kLifetime);
}
void PointTimer::start() {
  world().destroy(&object(), kLifetime);
}

void BloodTimer::reflect(engine::TypeBuilder<BloodTimer>&) {}
void PointTimer::reflect(engine::TypeBuilder<PointTimer>&) {}

}  // namespace game
