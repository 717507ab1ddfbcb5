#pragma once
// An enemy's head zone (on the head collider's object, tagged "Head", with a rigid body): the first
// hit turns it into an ordinary zone tagged "Untagged" and leaves blood fixed to the head.
#include <memory>

#include "engine/core/component.h"

namespace engine {
class ObjectTemplate;
}

namespace game {

class HeadShoot : public engine::Component {
  SHAMBLE_COMPONENT(HeadShoot)

 public:
  std::shared_ptr<const engine::ObjectTemplate> headBlood;    ///< stays on the head after the first hit
  std::shared_ptr<const engine::ObjectTemplate> splashBlood;  ///< a short splash at the first hit

  /// The effects of the first head hit; later calls do nothing.
  void TakeHeadShoot();
  bool hasBeenHit() const { return hasHeadshoot; }

 private:
  bool hasHeadshoot = false;
};

}  // namespace game
