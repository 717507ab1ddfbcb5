#pragma once
// An explosion (the launcher's round, a gas tank): on start it deals its damage once to every collider
// inside its radius, throws loose bodies away and shakes the picture (CameraShake); then its light fades
// and it removes itself.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Light;
}

namespace game {

class ExplosionTimer : public engine::Component {
  SHAMBLE_COMPONENT(ExplosionTimer)

 public:
  float radius = 15;  ///< of the damage sphere and of the push, world units
  float power = 5;    ///< strength of the push
  int damage = 2000;  ///< taken by each struck target, per collider

  /// How long an explosion stays in the scene after its first frame.
  static constexpr double kLifetime = 6;

 protected:
  void start() override;
  void update() override;

 private:
  void damagePass();
  engine::Ref<engine::Light> lightExplosion;
  bool removalAsked = false;
};

}  // namespace game
