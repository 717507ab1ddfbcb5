#pragma once
// A level camera that stays rigidly at a fixed x offset from the player after every update, and
// pauses the game when the back key goes down. When an explosion goes off it shakes for a moment,
// less the farther off the blast, and comes back to its place.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class CameraMan2 : public engine::Component {
  SHAMBLE_COMPONENT(CameraMan2)

 public:
  engine::Ref<engine::SceneObject> player;
  engine::Ref<engine::SceneObject> pauseMenu;
  float cameraToRight = 0;       ///< how far the camera stays on the -x side of the player
  float shakeAmplitude = 0.25f;  ///< world units of shake for a blast at the camera's x; >= 0
  float shakeDuration = 0.45f;   ///< seconds of game time a shake lasts; > 0
  float shakeReach = 45;         ///< blasts this far along x or farther do not shake it; > 0

 protected:
  void awake() override;
  void start() override;
  void lateUpdate() override;

 private:
  engine::Ref<engine::Transform> playerTransform;
  float restY = 0;           // the height it stands at between shakes
  int blastsSeen = 0;        // explosions in the scene at the last update
  double shakeStart = -1e9;  // game time the last shake began
  float shakeStrength = 0;   // its amplitude
  engine::Vec3 shakeOffset() const;
};

}  // namespace game
