/*
 * Turns an explosion into a short wobble of the drawn view. A blast is offered to each active
 * shake in the world, which keeps only a start time and a strength. Each late update works the
 * offset out afresh from those two and the game clock and puts it on the camera, so nothing
 * accumulates from frame to frame.
 */
#include "game/combat/camera_shake.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/camera.h"

namespace game {

void CameraShake::blast(engine::World& world, engine::Vec3 at) {
  for (engine::Component* c : world.findComponents(engine::typeOf<CameraShake>()))
    if (c->isActiveAndEnabled()) static_cast<CameraShake*>(c)->shakeFrom(at);
}

void CameraShake::shakeFrom(engine::Vec3 at) {
  const float distance = std::abs(at.x - transform().position().x);
  // Linear fall-off: with amplitude 0.125 and reach 45, a blast 9 units away gives 0.125 * 0.8 =
  // 0.1. From 45 on the result is 0 or less, and a shake already running carries on.
  const float strength = amplitude * (1 - distance / reach);
  if (strength <= 0) return;
  const double now = world().time().time;
  if (now == shakeStart && strength <= shakeStrength) return;  // a nearer blast in this frame wins
  shakeStart = now;
  shakeStrength = strength;
}

// A quick shake that dies away over its duration, the same in every run.
engine::Vec3 CameraShake::offset() const {
  const double t = world().time().time - shakeStart;
  if (t < 0 || t >= duration || shakeStrength <= 0) return {};
  const float fade = 1 - static_cast<float>(t / duration);
  const auto s = static_cast<float>(t);
  return engine::Vec3{engine::portable::sin(s * 71.0f), engine::portable::sin(s * 53.0f + 1.3f), 0} *
         (shakeStrength * fade * fade);
}

void CameraShake::start() {
  camera = getComponent<engine::Camera>();
}

void CameraShake::lateUpdate() {
  // Written even when the offset is zero, which is what brings the view back to rest after a
  // shake.
  if (engine::Camera* c = camera.get()) c->viewOffset = offset();
}

void CameraShake::reflect(engine::TypeBuilder<CameraShake>& t) {
  t.field("amplitude", &CameraShake::amplitude)
      .field("duration", &CameraShake::duration)
      .field("reach", &CameraShake::reach)
      .field("camera", &CameraShake::camera, engine::Access::Private)
      .field("shakeStart", &CameraShake::shakeStart, engine::Access::Private)
      .field("shakeStrength", &CameraShake::shakeStrength, engine::Access::Private)
      .validate([](const CameraShake& c, const engine::Problems& report) {
        // The negated comparisons also refuse NaN.
        if (!(c.amplitude >= 0)) report("amplitude", "must not be negative");
        if (!(c.duration > 0)) report("duration", "must be positive");
        if (!(c.reach > 0)) report("reach", "must be positive");
      });
}

}  // namespace game
