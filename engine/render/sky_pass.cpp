/*
 * Draws the sky behind a frame and soft dark patches over it. The sky is painted into a texture,
 * repainted only when the view's rotation, its size or a sky setting differs from the last
 * painting; each draw then copies that picture into the frame's own target under the depth test.
 * The patches go out as instanced quads that multiply the colours already there, so the surfaces
 * they darken must be drawn first. Both passes need a successful init before draw, and both turn
 * depth writes back on when they finish.
 */
#include "engine/render/internal/sky_pass.h"

#include <algorithm>

#include "engine/render/frame_view.h"
#include "engine/render/shaders.h"

namespace engine::render {

bool SkyPass::init(std::string* error) {
  program_ = buildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  // The second program is built only if the first one was, so error keeps telling of the first
  // failure. Whatever was built before a failure is freed by the destructor.
  copyProgram_ =
      program_ ? buildProgram("sky copy", shaders::kSkyCopyVertex, shaders::kSkyCopyFragment, error) : 0;
  if (!program_ || !copyProgram_) return false;
  inverse_ = glGetUniformLocation(program_, "uInverseRotationProjection");
  top_ = glGetUniformLocation(program_, "uTop");
  horizon_ = glGetUniformLocation(program_, "uHorizon");
  bottom_ = glGetUniformLocation(program_, "uBottom");
  moon_ = glGetUniformLocation(program_, "uMoon");
  fog_ = glGetUniformLocation(program_, "uFogColour");
  origin_ = glGetUniformLocation(copyProgram_, "uOrigin");
  glUseProgram(copyProgram_);
  // The sampler's unit is kept by the program, so it is set once here; draw has to bind the
  // picture to that same unit 0.
  glUniform1i(glGetUniformLocation(copyProgram_, "uSky"), 0);
  glUseProgram(0);
  // The long edge runs from (3, -1) to (-1, 3), along x + y = 2, and so just touches the view's
  // far corner (1, 1).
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
  if (copyProgram_) glDeleteProgram(copyProgram_);
  if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
  if (picture_) glDeleteTextures(1, &picture_);
}

// The sky's own picture, the size of the view, painted with the frame's target put back afterwards.
void SkyPass::paint(const Environment& env, const FrameView& view, int width, int height) {
  // The frame may be drawn into a framebuffer other than 0, so the one bound now is remembered
  // instead of assuming the default.
  GLint target = 0, viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (!frameBuffer_) glGenFramebuffers(1, &frameBuffer_), glGenTextures(1, &picture_);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  // Storage is made anew only when the size changes; the same step attaches the texture to the
  // framebuffer.
  if (width != pictureWidth_ || height != pictureHeight_) {
    glBindTexture(GL_TEXTURE_2D, picture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, and GL's default minifying filter would leave it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    pictureWidth_ = width, pictureHeight_ = height;
  }
  glViewport(0, 0, width, height);
  // The picture starts at its own corner (0, 0); a scissor box set for the frame would cut parts
  // of it away.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(program_);
  glUniformMatrix4fv(inverse_, 1, GL_FALSE, view.rotationProjection.inverse().data());
  glUniform3f(top_, env.skyTop.r, env.skyTop.g, env.skyTop.b);
  glUniform3f(horizon_, env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
  glUniform3f(bottom_, env.skyBottom.r, env.skyBottom.g, env.skyBottom.b);
  // A direction without length cannot be normalised, so it is handed over as Vec3{}.
  const Vec3 moon = env.moonDirection.length() > 0 ? env.moonDirection.normalized() : Vec3{};
  glUniform3f(moon_, moon.x, moon.y, moon.z);
  // The fourth number is the fog's switch: 1 on, 0 off.
  glUniform4f(fog_, env.fogColour.r, env.fogColour.g, env.fogColour.b, env.fog ? 1.0f : 0.0f);
  glBindVertexArray(gl_.vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void SkyPass::draw(const Environment& env, const FrameView& view, int x, int y, int width, int height) {
  // Cleared before the early return, so that a frame without sky does not still report the last
  // repaint.
  repainted_ = false;
  if (!env.sky) return;
  Key key;
  std::copy_n(view.rotationProjection.data(), 16, key.rotationProjection);
  // x and y stay out of the key: they only move the copy, so shifting the view on screen needs no
  // repaint.
  key.width = width, key.height = height;
  const float sky[16] = {env.skyTop.r,     env.skyTop.g,        env.skyTop.b,        env.skyHorizon.r,
                         env.skyHorizon.g, env.skyHorizon.b,    env.skyBottom.r,     env.skyBottom.g,
                         env.skyBottom.b,  env.moonDirection.x, env.moonDirection.y, env.moonDirection.z,
                         env.fogColour.r,  env.fogColour.g,     env.fogColour.b,     env.fog ? 1.0f : 0.0f};
  std::copy_n(sky, 16, key.sky);
  // Before the first painting key_ describes no picture, so painted_ forces one whatever the keys
  // say.
  if (!painted_ || !(key == key_)) {
    paint(env, view, width, height);
    key_ = key, painted_ = true, repainted_ = true;
  }
  glUseProgram(copyProgram_);
  glUniform2i(origin_, x, y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a sky at the far plane shows where the depth buffer still holds its
  // cleared value of 1; GL_LESS would refuse it there.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(gl_.vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  // glClear obeys this mask too: left off, the next clear of the depth buffer would do nothing.
  glDepthMask(GL_TRUE);
}

bool ShadowPass::init(std::string* error) {
  program_ = buildProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  bindUnitQuad(gl_);
  // An attribute remembers the buffer bound when it is set up, so the instance buffer is bound
  // before the two calls below.
  glBindBuffer(GL_ARRAY_BUFFER, gl_.instances);
  // Five floats an instance: position and radius in the first four, strength at offset 4. draw
  // must pack them in this order.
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
  // Tested against depth but not written, so overlapping patches do not hide one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The result is the old colour times the shader's: 0.5 under an output of 0.6 becomes 0.3, and
  // an output of 1 changes nothing.
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // multiplies what is there
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulled towards the viewer, so that a patch lying on a surface wins the depth test against it
  // instead of flickering.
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
