#pragma once
// Short-lived effects (blood, impact points) that remove their own object a fixed time after start.
#include "engine/core/component.h"

namespace game {

class BloodTimer : public engine::Component {
  SHAMBLE_COMPONENT(BloodTimer)

 public:
  static constexpr double kLifetime = 1.5;

 protected:
  void start() override;
};

class PointTimer : public engine::Component {
  SHAMBLE_COMPONENT(PointTimer)

 public:
  static constexpr double kLifetime = 0.6;

 protected:
  void start() override;
};

}  // namespace game
