#pragma once
// The camera of the frame being drawn, as every world pass needs it.
#include "engine/core/math.h"

namespace engine::render {

struct FrameView {
  Mat4 viewProjection;
  Vec3 cameraPosition;
  Vec3 cameraForward, cameraRight, cameraUp;
};

}  // namespace engine::render
