#pragma once
// A particle effect (smoke or fire by a wreck) that plays only while the player is within 30 units of
// it, checked on the enemies' 0.2-second tick. At exactly 30 nothing changes.
#include "engine/core/component.h"

namespace game {

class ParticleAI : public engine::Component {
  SHAMBLE_COMPONENT(ParticleAI)

 public:
  static constexpr float kTickInterval = 0.2f;
  static constexpr float kRange = 30;

 protected:
  void start() override;
  void update() override;

 private:
  engine::Ref<engine::Transform> playerTransform;
  float updateRate = 0;  // game time after which the next tick runs
};

}  // namespace game
