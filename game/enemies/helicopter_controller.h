#pragma once
// The helicopter at the far end of a level. Parked (its animation controller off) until the player
// comes within 40 units along the street, alive from then on; when the player walks into it, it takes
// the player aboard (the player's model disappears), flies off and ends the run as cleared, through the
// player's death path with the clear-all mark set.
#include <array>

#include "engine/core/component.h"

namespace engine {
class Animator;
}

namespace game {

class HelicopterController : public engine::Component {
  SHAMBLE_COMPONENT(HelicopterController)

 public:
  static constexpr float kTickInterval = 0.2f;
  static constexpr float kWakeDistance = 40;  // along x only, signed: helicopter x minus player x
  /// The player's visible model: direct children of the player object, hidden in this order.
  static constexpr std::array<const char*, 7> kPlayerModel = {
      "eyebrow004Mesh",   "Game_engine", "high-polyMesh", "male_casualsuit05Mesh",
      "male_genericMesh", "shoes05Mesh", "short03Mesh"};

 protected:
  void start() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::Transform> myTransform;
  float updateRate = 0;  // game time after which the next tick runs
};

}  // namespace game
