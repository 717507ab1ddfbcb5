#pragma once
// PointerProbe: whenever the primary pointer goes down, casts the main camera's ray through the
// pointer and records what it struck, so that a scenario can check that a touch at a screen point
// reaches the collider it should (camera, input and physics queries together).
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

class PointerProbe final : public Component {
  SHAMBLE_COMPONENT(PointerProbe)

 public:
  float range = 100;  ///< world units along the ray; must be positive

 protected:
  void update() override;

 private:
  std::string hitName;         ///< name of the struck collider's object; "" after a press that hit nothing
  Vec3 hitPoint;               ///< where the last hit was, world units (kept through misses)
  Ref<SceneObject> hitObject;  ///< the struck collider's object; none after a miss
  int hits = 0;                ///< presses that struck a collider
  int presses = 0;             ///< presses seen, hits or not
};

/// Registers the probe components.
void registerProbeTypes();

}  // namespace engine
