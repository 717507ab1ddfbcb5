#pragma once
// The sky and the air of a scene: a sky graded from the horizon up, a moon, fog toward the far end
// and the ambient light. State only, the desktop player draws with it; the first shown one counts.
// Without one a scene has the camera's flat background, no fog and a plain grey ambient.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Environment : public Component {
  SHAMBLE_COMPONENT(Environment)

 public:
  Color skyTop{0.05f, 0.06f, 0.14f, 1};      ///< straight up
  Color skyHorizon{0.45f, 0.30f, 0.32f, 1};  ///< at the horizon
  Color skyBottom{0.08f, 0.07f, 0.09f, 1};   ///< below it
  Vec3 moonDirection{0.3f, 0.35f, 1};        ///< towards the moon; [0, 0, 0] for none
  Color ambient{0.25f, 0.25f, 0.28f, 1};     ///< light everything gets
  bool fog = true;
  Color fogColor{0.25f, 0.2f, 0.24f, 1};
  float fogStart = 20;  ///< world units from the camera where fog begins; >= 0
  float fogEnd = 120;   ///< where it hides everything; > fogStart
};

/// A soft round shadow on the ground below its object (a character), found by a ray down.
class BlobShadow : public Component {
  SHAMBLE_COMPONENT(BlobShadow)

 public:
  float radius = 0.45f;    ///< world units; > 0
  float strength = 0.55f;  ///< darkening at the centre, 0 to 1
};

}  // namespace engine
