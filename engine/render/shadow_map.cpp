#include "engine/render/internal/shadow_map.h"

#include <algorithm>
#include <cmath>

#include "engine/render/frame_view.h"
#include "engine/render/shaders.h"

namespace engine::render {
namespace {

// A light nearer the horizon than this (the sine of its height) throws no shadows: they would run
// on without end.
constexpr float kLowestLight = 0.08f;
// Shadows are followed down to this height (world units) and at most this far from their caster.
constexpr float kLowestGround = -1;
constexpr float kLongestShadow = 20;
// The map's texels grow to at most this many times kTexel when the casters spread far.
constexpr float kCoarsest = 16;

}  // namespace

bool ShadowMap::init(std::string* error) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  // Compared, and the four nearest comparisons blended: a soft edge a texel wide.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &frameBuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    if (error) *error = "this GL cannot draw depth into a texture";
    return false;
  }
  program_ = buildProgram("shadow map", shaders::kShadowMapVertex, shaders::kShadowMapFragment, error);
  if (!program_) return false;
  lightViewProjectionAt_ = glGetUniformLocation(program_, "uLightViewProjection");
  return true;
}

ShadowMap::~ShadowMap() {
  if (program_) glDeleteProgram(program_);
  if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::begin(Vec3 direction, const FrameView& view) {
  active_ = false;
  casters_.clear();
  largestRadius_ = 0;
  if (!program_ || direction.lengthSquared() <= 0) return false;
  direction_ = direction.normalized();
  if (direction_.y > -kLowestLight) return false;
  // Across the map runs the street (world x) as far as the light allows, so that a long street fits.
  Vec3 across = Vec3{1, 0, 0} - direction_ * direction_.x;
  if (across.length() < 0.1f) across = Vec3{0, 0, 1} - direction_ * direction_.z;
  right_ = across.normalized();
  up_ = cross(direction_, right_);
  cameraPosition_ = view.cameraPosition, cameraForward_ = view.cameraForward;
  view_ = Frustum(view.viewProjection);
  return true;
}

bool ShadowMap::addCaster(Vec3 centre, float radius) {
  if (dot(centre - cameraPosition_, cameraForward_) - radius > kReach) return false;
  // Its shadow: the sphere swept along the light down to the lowest ground, boxed.
  const float length = std::clamp((centre.y + radius - kLowestGround) / -direction_.y, 0.0f, kLongestShadow);
  const Vec3 tip = centre + direction_ * length;
  const Vec3 lo{std::min(centre.x, tip.x) - radius, std::min(centre.y, tip.y) - radius,
                std::min(centre.z, tip.z) - radius};
  const Vec3 hi{std::max(centre.x, tip.x) + radius, std::max(centre.y, tip.y) + radius,
                std::max(centre.z, tip.z) + radius};
  const Vec3 half[3] = {
      {(hi.x - lo.x) * 0.5f, 0, 0}, {0, (hi.y - lo.y) * 0.5f, 0}, {0, 0, (hi.z - lo.z) * 0.5f}};
  if (!view_.mayContainBox((lo + hi) * 0.5f, half)) return false;
  const Vec3 p = toLight(centre);
  casters_.push_back({p.x, p.y, p.z, radius});
  largestRadius_ = std::max(largestRadius_, radius);
  return true;
}

bool ShadowMap::fit() {
  active_ = false;
  if (casters_.empty()) return false;
  std::sort(casters_.begin(), casters_.end(), [](const Caster& a, const Caster& b) { return a.x < b.x; });
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
  for (const Caster& c : casters_) {
    x0 = std::min(x0, c.x - c.radius), x1 = std::max(x1, c.x + c.radius);
    y0 = std::min(y0, c.y - c.radius), y1 = std::max(y1, c.y + c.radius);
    z0 = std::min(z0, c.z - c.radius), z1 = std::max(z1, c.z + c.radius);
  }
  const auto inner = static_cast<float>(kSize - 2);
  texel_ = kTexel;
  while ((x1 - x0 > inner * texel_ || y1 - y0 > inner * texel_) && texel_ < kTexel * kCoarsest) texel_ *= 2;
  // Still too wide: what lies nearest the middle of the view is kept.
  const Vec3 middle = toLight(cameraPosition_ + cameraForward_ * (kReach * 0.25f));
  if (x1 - x0 > inner * texel_) x0 = std::max(x0, middle.x - inner * texel_ * 0.5f);
  if (y1 - y0 > inner * texel_) y0 = std::max(y0, middle.y - inner * texel_ * 0.5f);
  // The corner on whole texels, so that the texels stay where they are on the world from frame to frame.
  x0 = std::floor(x0 / texel_) * texel_, y0 = std::floor(y0 / texel_) * texel_;
  usedWidth_ = std::min(kSize, static_cast<int>(std::ceil((x1 - x0) / texel_)) + 2);
  usedHeight_ = std::min(kSize, static_cast<int>(std::ceil((y1 - y0) / texel_)) + 2);
  const float nearZ = z0 - 0.5f, farZ = z1 + kLongestShadow;
  Mat4 lightView;
  const Vec3 axes[3] = {right_, up_, direction_};
  for (int row = 0; row < 3; ++row) {
    lightView.m[0][row] = axes[row].x, lightView.m[1][row] = axes[row].y, lightView.m[2][row] = axes[row].z;
    lightView.m[3][row] = 0;
  }
  // The casters are drawn inside the clear ring: a lookup past the map's edge reads a clear texel.
  const float w = static_cast<float>(usedWidth_ - 2) * texel_,
              h = static_cast<float>(usedHeight_ - 2) * texel_;
  lightViewProjection_ = Mat4::orthographic(x0, x0 + w, y0, y0 + h, nearZ, farZ) * lightView;
  Mat4 toMap;
  const auto size = static_cast<float>(kSize);
  toMap.m[0][0] = 1 / (texel_ * size), toMap.m[3][0] = (1 - x0 / texel_) / size;
  toMap.m[1][1] = 1 / (texel_ * size), toMap.m[3][1] = (1 - y0 / texel_) / size;
  // Compared a little nearer the light than the surface lies, against acne.
  toMap.m[2][2] = 1 / (farZ - nearZ), toMap.m[3][2] = (-nearZ - 2 * texel_) / (farZ - nearZ);
  worldToMap_ = toMap * lightView;
  active_ = true;
  return true;
}

bool ShadowMap::mayShade(Vec3 centre, float radius) const {
  if (!active_) return false;
  const Vec3 p = toLight(centre);
  const float from = p.x - radius - largestRadius_, to = p.x + radius + largestRadius_;
  auto c = std::lower_bound(casters_.begin(), casters_.end(), from,
                            [](const Caster& k, float x) { return k.x < x; });
  for (; c != casters_.end() && c->x <= to; ++c) {
    const float reach = c->radius + radius, dx = c->x - p.x, dy = c->y - p.y;
    if (dx * dx + dy * dy < reach * reach && c->z - c->radius < p.z + radius) return true;
  }
  return false;
}

void ShadowMap::bindForCasters() {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);  // never read while it is drawn into
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, usedWidth_, usedHeight_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glViewport(1, 1, usedWidth_ - 2, usedHeight_ - 2);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2);
  glUseProgram(program_);
  glUniformMatrix4fv(lightViewProjectionAt_, 1, GL_FALSE, lightViewProjection_.data());
}

void ShadowMap::end() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::render
