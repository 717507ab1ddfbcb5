#pragma once
// Cameras: a perspective view of the world from a scene object, looking along its forward (+z) axis.
// Screen points are pixels of the game picture with the origin at its top-left corner and y down, as
// the input reports them; the viewport is the part of the picture the camera fills, normalised, with
// its origin at the bottom-left corner.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflected.h"
#include "engine/physics/ray.h"

namespace engine {

class World;

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
  constexpr bool operator==(const ViewportRect&) const = default;
};

/// Viewports read and write as [x, y, width, height].
template <>
struct Codec<ViewportRect> {
  static std::string typeName() { return "rectangle"; }
  static Value get(ViewportRect r);
  static std::string set(const Value& v, ViewportRect& out);
};

class Camera final : public Component {
  SHAMBLE_COMPONENT(Camera)

 public:
  float fieldOfView = 60;  ///< vertical, degrees, in (0, 180)
  float nearPlane = 0.3f;  ///< world units ("near" in scene files)
  float farPlane = 1000;   ///< world units ("far" in scene files)
  ViewportRect viewport;
  /// World units the picture is drawn from away from the camera object, for a shake: only the drawing
  /// adds it; rays through the screen, screen points and everything else use the object's own place.
  Vec3 viewOffset;

  /// The enabled camera on the first active object tagged "MainCamera"; nullptr when there is none.
  static Camera* main(World& world);

  /// The screen's size in pixels (the app's screen; 1280 × 720 without an app).
  int pixelWidth() const;
  int pixelHeight() const;
  /// Width over height of the part of the screen the viewport covers.
  float aspect() const;

  /// The ray from the near plane through a screen point, pointing away from the camera.
  Ray screenPointToRay(Vec2 screenPixels) const;
  /// The screen point of a world point: x and y in pixels, z its depth in front of the camera in world
  /// units (negative behind it).
  Vec3 worldToScreenPoint(Vec3 world) const;
};

}  // namespace engine
