#pragma once
// The HUD's health bar: the player's health against what it started the level with, as a bar that
// empties from the right, green when whole, amber, then red when low, with the part just lost showing
// pale for a moment before it drains too. Presentation only: it reads `PlayerHealth.playerHealth` and
// changes nothing of the player's.
//
// Scene data: `playerHealth`; `fill`, an Image inside the bar's frame whose anchors the bar sets (from
// the frame's left edge to the health's share of it); optionally `trail`, an Image laid out like the
// fill, drawn under it; both span the frame less `padding`.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Image;
}

namespace game {

class PlayerHealth;

class HealthBar : public engine::Component {
  SHAMBLE_COMPONENT(HealthBar)

 public:
  engine::Ref<PlayerHealth> playerHealth;
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Image> trail;
  engine::Color fullColor{0.35f, 0.85f, 0.35f, 1};  ///< the fill at full health
  engine::Color halfColor{0.95f, 0.75f, 0.2f, 1};   ///< at half
  engine::Color lowColor{0.9f, 0.15f, 0.1f, 1};     ///< from `lowShare` down
  float lowShare = 0.3f;                            ///< health's share below which the bar is red, 0 to 1
  float padding = 0;        ///< reference pixels between the frame's edge and the fill
  float trailDelay = 0.5f;  ///< seconds of game time the lost part shows before it drains; >= 0
  float trailSpeed = 0.6f;  ///< shares of the whole bar a second it drains at; > 0

  /// Health now against the start, 0 to 1.
  float share() const;

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  float startHealth = 0;   // the player's health at the level's start
  float trailShare = 1;    // where the pale part ends
  double lastLoss = -1e9;  // game time health last fell
  float lastShare = 1;
};

}  // namespace game
