#pragma once
// The camera of the frame being drawn, as every world pass needs it.
#include "engine/core/math.h"

namespace engine::render {

struct FrameView {
  Mat4 viewProjection;
  /// The same camera's projection of directions alone, as if it stood at the origin.
  Mat4 rotationProjection;
  Vec3 cameraPosition;
  Vec3 cameraForward, cameraRight, cameraUp;
  /// World units that one pixel of the picture spans one unit in front of the camera.
  float unitsPerPixel = 0.001f;
};

}  // namespace engine::render
