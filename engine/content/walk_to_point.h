#pragma once
// Sends the NavMeshAgent on its object to a fixed point once the scene runs: enough to see an agent
// walk in a grey-box scene without any game code.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class WalkToPoint final : public Component {
  SHAMBLE_COMPONENT(WalkToPoint)

 public:
  Vec3 point;  ///< world position to walk to

 protected:
  void update() override;

 private:
  bool sent_ = false;
};

}  // namespace engine
