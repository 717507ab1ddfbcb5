#pragma once
// The shadow map of the frame's main light (its first directional light): the depth, seen from the
// light, of what casts a shadow into view, in an orthographic picture fitted around those casters each
// frame. Its texels keep a fixed size on the world (doubled only when the casters spread too far for
// the map) and its corner moves in whole texels, so that shadows stand still while the camera moves.
// The mesh pass draws the casters into it; the lit programs look it up for the objects that a caster's
// shadow may reach (`mayShade`), the others pay nothing for it.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frustum.h"
#include "engine/render/internal/gl_program.h"

namespace engine::render {

struct FrameView;

class ShadowMap {
 public:
  /// Texels across the map, both ways; of them, the outermost ring stays clear (nothing casts there).
  static constexpr int kSize = 2048;
  /// World units a texel spans when the casters fit at that size.
  static constexpr float kTexel = 0.05f;
  /// How far in front of the camera a shadow is still drawn, in world units.
  static constexpr float kReach = 35;

  /// false (and `error`) when this GL cannot draw depth into a texture; blob shadows then.
  bool init(std::string* error);
  ~ShadowMap();

  /// A new frame with the main light travelling along `direction`. false: no shadow this frame (a
  /// light from the horizon or below).
  bool begin(Vec3 direction, const FrameView& view);
  /// Whether a caster bounded by this sphere may throw its shadow into view; if so it is counted in.
  bool addCaster(Vec3 centre, float radius);
  /// Fits the map around the casters counted in. false: none.
  bool fit();
  /// Whether the shadow of any caster counted in may fall on the sphere (after `fit`).
  bool mayShade(Vec3 centre, float radius) const;

  /// Binds the map's frame buffer, clears what is used of it and leaves it ready for the casters: the
  /// depth program in use, `uLightViewProjection` set. `end` binds the window's frame buffer again and
  /// the map on texture unit 1, where the lit programs read it.
  void bindForCasters();
  void end();

  bool active() const { return active_; }
  int casters() const { return static_cast<int>(casters_.size()); }
  /// World to the map's texture coordinates and compared depth (biased a little towards the light).
  const Mat4& worldToMap() const { return worldToMap_; }
  /// How far (world units) a surface's lookup is moved along its normal, against acne.
  float normalOffset() const { return texel_ * 1.5f; }

 private:
  struct Caster {
    float x, y, z, radius;  // in the light's frame: across, up, along its travel
  };
  Vec3 toLight(Vec3 p) const { return {dot(p, right_), dot(p, up_), dot(p, direction_)}; }

  GLuint texture_ = 0, frameBuffer_ = 0, program_ = 0;
  GLint lightViewProjectionAt_ = -1;
  bool active_ = false;
  Vec3 direction_, right_, up_;
  Vec3 cameraPosition_, cameraForward_;
  Frustum view_{Mat4{}};
  std::vector<Caster> casters_;  // sorted by x after fit
  float largestRadius_ = 0;
  float texel_ = kTexel;
  int usedWidth_ = 0, usedHeight_ = 0;  // texels, the clear ring included
  Mat4 lightViewProjection_, worldToMap_;
};

}  // namespace engine::render
