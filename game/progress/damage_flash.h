#pragma once
// A short red flash at the screen's edges each time a bite or a blast hurts the player: stronger the
// lower the player's health, and brightest on the side of the screen the blow came from when that can
// be told (the nearest enemy within biting reach, or a blast going off), all round when not. It fades
// in game time, so a pause holds it. Presentation only: it reads `PlayerHealth.playerHealth`.
//
// Scene data: `playerHealth`; `edges`, a full-screen picture red at its borders; optionally `left` and
// `right`, pictures along those edges. The flash switches them on while they show and off again.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class RawImage;
}

namespace game {

class PlayerHealth;

class DamageFlash : public engine::Component {
  SHAMBLE_COMPONENT(DamageFlash)

 public:
  engine::Ref<PlayerHealth> playerHealth;
  engine::Ref<engine::RawImage> edges;
  engine::Ref<engine::RawImage> left;
  engine::Ref<engine::RawImage> right;
  float duration = 0.6f;            ///< seconds of game time a flash lasts; > 0
  float strength = 0.5f;            ///< its alpha at the start when the player's health is whole, 0 to 1
  float lowHealthStrength = 0.95f;  ///< and when it is nearly gone
  float biteReach = 3.5f;           ///< an enemy this near (world units) is taken for the biter
  float blastReach = 12;            ///< a blast this near is taken for the blow

  /// -1 the last blow came from the left of the screen, 1 from the right, 0 unknown or straight on.
  int side() const { return lastSide; }
  /// The edges' alpha now.
  float flashAlpha() const;

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  int sideOfBlow() const;
  void show(engine::RawImage* image, float alpha) const;

  float startHealth = 0;
  float lastHealth = 0;
  double hitTime = -1e9;  // game time of the last blow
  float hitStrength = 0;
  int lastSide = 0;
};

}  // namespace game
