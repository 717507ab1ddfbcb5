#include "engine/render/internal/sky_pass.h"

#include "engine/render/frame_view.h"
#include "engine/render/shaders.h"

namespace engine::render {

bool SkyPass::init(std::string* error) {
  program_ = buildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!program_) return false;
  inverse_ = glGetUniformLocation(program_, "uInverseViewProjection");
  camera_ = glGetUniformLocation(program_, "uCamera");
  top_ = glGetUniformLocation(program_, "uTop");
  horizon_ = glGetUniformLocation(program_, "uHorizon");
  bottom_ = glGetUniformLocation(program_, "uBottom");
  moon_ = glGetUniformLocation(program_, "uMoon");
  fog_ = glGetUniformLocation(program_, "uFogColour");
  const float corners[] = {-1, -1, 3, -1, -1, 3};  // one triangle over the whole view
  glBindVertexArray(gl_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_.vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  floatAttribute(0, 2, 2, 0);
  glBindVertexArray(0);
  return true;
}

SkyPass::~SkyPass() {
  if (program_) glDeleteProgram(program_);
}

void SkyPass::draw(const Environment& env, const FrameView& view) {
  if (!env.sky) return;
  glUseProgram(program_);
  glUniformMatrix4fv(inverse_, 1, GL_FALSE, view.viewProjection.inverse().data());
  glUniform3f(camera_, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
  glUniform3f(top_, env.skyTop.r, env.skyTop.g, env.skyTop.b);
  glUniform3f(horizon_, env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
  glUniform3f(bottom_, env.skyBottom.r, env.skyBottom.g, env.skyBottom.b);
  Vec3 moon = env.moonDirection.length() > 0 ? env.moonDirection.normalized() : Vec3{};
  glUniform3f(moon_, moon.x, moon.y, moon.z);
  glUniform4f(fog_, env.fogColour.r, env.fogColour.g, env.fogColour.b, env.fog ? 1.0f : 0.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(gl_.vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

bool ShadowPass::init(std::string* error) {
  program_ = buildProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  bindUnitQuad(gl_);
  glBindBuffer(GL_ARRAY_BUFFER, gl_.instances);
  floatAttribute(1, 4, 5, 0, true);
  floatAttribute(2, 1, 5, 4, true);
  glBindVertexArray(0);
  return true;
}

ShadowPass::~ShadowPass() {
  if (program_) glDeleteProgram(program_);
}

void ShadowPass::draw(const std::vector<ShadowItem>& shadows, const FrameView& view) {
  if (shadows.empty()) return;
  instances_.clear();
  for (const ShadowItem& s : shadows)
    instances_.insert(instances_.end(),
                      {s.position.x, s.position.y, s.position.z, s.radius, clamp01(s.strength)});
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.data());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // multiplies what is there
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -4);
  glBindVertexArray(gl_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
               GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, kUnitQuadVertices, static_cast<GLsizei>(shadows.size()));
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace engine::render
