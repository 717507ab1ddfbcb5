#pragma once
// The picture shakes for a moment when an explosion goes off near the camera: for `duration` seconds of
// game time the view it is drawn from wobbles, by up to `amplitude` for a blast at the camera's x, less
// the farther along the street, and not at all from `reach` on. Only the picture moves: the shake is
// the Camera's viewOffset, which the drawing alone adds, so the camera object (which follows the player
// and which touches are cast from) stays where it is. On the level camera, beside its Camera.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace game {

class CameraShake : public engine::Component {
  SHAMBLE_COMPONENT(CameraShake)

 public:
  float amplitude = 0.125f;  ///< world units of shake for a blast at the camera's x; >= 0 (about 9 pixels of
                             ///< 720 on the level camera)
  float duration = 0.45f;    ///< seconds of game time a shake lasts; > 0
  float reach = 45;          ///< blasts this far along x or farther do not shake it; > 0

  /// An explosion at `at`: each camera shake in the world starts over as strongly as the blast is near
  /// (of the blasts in one frame, the nearest).
  static void blast(engine::World& world, engine::Vec3 at);
  /// How far the picture is drawn off the camera's place now.
  engine::Vec3 offset() const;

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  void shakeFrom(engine::Vec3 at);
  engine::Ref<engine::Camera> camera;
  double shakeStart = -1e9;  // game time the last shake began
  float shakeStrength = 0;   // its amplitude
};

}  // namespace game
