/*
 * Checks a camera's settings and converts between screen pixels and the world. Both conversions
 * cut the viewport to the picture and pass through camera space, where z is the depth, scaled by
 * the tangent of half the field of view and the viewport's aspect. Pixels count y downwards and
 * the viewport counts it upwards, so each conversion flips y once. The picture's size comes from
 * the app, or from fixed defaults when there is none.
 */
#include "engine/physics/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Value Codec<ViewportRect>::get(ViewportRect r) {
  return Value::array({r.x, r.y, r.width, r.height});
}
std::string Codec<ViewportRect>::set(const Value& v, ViewportRect& out) {
  // Four floats are written starting at x, so x, y, width and height must stay next to each other
  // in this order.
  return setFloats(v, &out.x, 4, "[x, y, width, height]");
}

namespace {

constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

/// The viewport as drawing uses it: inside the picture.
ViewportRect clamped(ViewportRect v) {
  ViewportRect r;
  r.x = clamp01(v.x);
  r.y = clamp01(v.y);
  // Limited by the x already clamped, so the right edge stays within 1: x 0.75 with width 0.5 is
  // cut to width 0.25.
  r.width = clamp(v.width, 0.0f, 1.0f - r.x);
  r.height = clamp(v.height, 0.0f, 1.0f - r.y);
  return r;
}

float tanHalfFov(float fieldOfView) {
  // The clamp keeps the angle off 0 and 180 degrees, where the tangent is zero or runs away. A
  // field of view of 90 gives 1.
  return portable::tan(clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
}

}  // namespace

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("near", &Camera::nearPlane)
      .field("far", &Camera::farPlane)
      .field("viewport", &Camera::viewport)
      .field("viewOffset", &Camera::viewOffset, Access::Private)
      .validate([](const Camera& c, const Problems& report) {
        // These tests are negated so that a NaN is reported too.
        if (!(c.fieldOfView > 0 && c.fieldOfView < 180))
          report("fieldOfView", "must be between 0 and 180 degrees");
        if (!(c.nearPlane > 0)) report("near", "must be above 0");
        if (!(c.farPlane > c.nearPlane)) report("far", "must be beyond near");
        if (!(c.viewport.width > 0 && c.viewport.height > 0))
          report("viewport", "must have a width and a height");
      });
}

Camera* Camera::main(World& world) {
  for (SceneObject* o : world.findObjectsWithTag("MainCamera"))
    for (Camera* c : o->getComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

int Camera::pixelWidth() const {
  App* app = object().world() ? object().world()->app() : nullptr;
  return app ? app->screenWidth() : kDefaultWidth;
}

int Camera::pixelHeight() const {
  App* app = object().world() ? object().world()->app() : nullptr;
  return app ? app->screenHeight() : kDefaultHeight;
}

float Camera::aspect() const {
  ViewportRect v = clamped(viewport);
  float w = v.width * float(pixelWidth()), h = v.height * float(pixelHeight());
  // An empty viewport or picture counts as square, which keeps callers from dividing by zero. The
  // left half of 1280 by 720 gives 640 / 720, about 0.89.
  return w > 0 && h > 0 ? w / h : 1.0f;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
  ViewportRect v = clamped(viewport);
  float width = float(std::max(pixelWidth(), 1)), height = float(std::max(pixelHeight(), 1));
  // To the viewport's own [-1, 1] square, y up.
  float u = v.width > 0 ? (screen.x / width - v.x) / v.width : 0.5f;
  // With a full viewport 720 high, a screen y of 180 gives 0.75, halfway from the middle to the
  // top. A viewport without height counts each point as its middle.
  float w = v.height > 0 ? ((height - screen.y) / height - v.y) / v.height : 0.5f;
  float t = tanHalfFov(fieldOfView);
  Vec3 local{(2 * u - 1) * t * aspect(), (2 * w - 1) * t, 1};
  Quat rotation = transform().rotation();
  Vec3 position = transform().position();
  // local has depth 1, so scaling it by the near distance starts the ray on the near plane rather
  // than at the camera.
  return Ray(position + rotation * (local * std::max(nearPlane, 1e-3f)), rotation * local);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  ViewportRect v = clamped(viewport);
  float width = float(pixelWidth()), height = float(pixelHeight());
  Vec3 local = transform().rotation().inverse() * (world - transform().position());
  // Keeps the divisions below away from zero for a point level with the camera.
  float depth = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
  float t = tanHalfFov(fieldOfView);
  float nx = local.x / (depth * t * aspect()), ny = local.y / (depth * t);
  float x = (v.x + (nx + 1) * 0.5f * v.width) * width;
  float yUp = (v.y + (ny + 1) * 0.5f * v.height) * height;
  // z is the real depth, not the adjusted one: below zero the point is behind the camera, and its
  // x and y come out mirrored.
  return {x, height - yUp, local.z};
}

}  // namespace engine
