/*
 * Draws camera-facing particles as instanced quads in two blended passes. init must succeed before
 * draw, since it builds the program and records the instance layout in the vertex array. Each draw
 * splits the particles by their additive flag and packs each group into one shared float buffer,
 * which is streamed and drawn before the next group refills it.
 */
#include "engine/render/internal/particle_pass.h"

#include <algorithm>

#include "engine/render/frame_view.h"
#include "engine/render/shaders.h"

namespace engine::render {
namespace {

constexpr int kInstanceFloats = 8;  // centre, size, colour

// The order here must match the attributes set in init: floats 0 to 3 are position and size,
// floats 4 to 7 are colour.
void append(std::vector<float>& out, const ParticleItem& p) {
  out.insert(out.end(),
             {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
}

}  // namespace

bool ParticlePass::init(std::string* error) {
  program_ = buildProgram("particle", shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  right_ = glGetUniformLocation(program_, "uRight");
  up_ = glGetUniformLocation(program_, "uUp");
  bindUnitQuad(gl_);
  glBindBuffer(GL_ARRAY_BUFFER, gl_.instances);
  floatAttribute(1, 4, kInstanceFloats, 0, true);
  floatAttribute(2, 4, kInstanceFloats, 4, true);
  glBindVertexArray(0);
  return true;
}

ParticlePass::~ParticlePass() {
  if (program_) glDeleteProgram(program_);
}

void ParticlePass::drawBatch(const std::vector<float>& instances) {
  streamAndDraw(gl_, instances,
                {.floatsPerRecord = kInstanceFloats, .perInstance = true, .vertices = kUnitQuadVertices});
}

void ParticlePass::draw(const std::vector<ParticleItem>& particles, const FrameView& view) {
  if (particles.empty()) return;
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.data());
  glUniform3f(right_, view.cameraRight.x, view.cameraRight.y, view.cameraRight.z);
  glUniform3f(up_, view.cameraUp.x, view.cameraUp.y, view.cameraUp.z);
  glBindVertexArray(gl_.vao);
  glEnable(GL_DEPTH_TEST);
  // Particles are still tested against the depth already drawn but write none, so they cannot hide
  // one another. The mask must go back on afterwards, because it also blocks depth clears.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);

  // Covering particles blend in order, far to near; added light needs no order.
  covering_.clear();
  // The pointers refer into the caller's vector, so they hold only during this call.
  for (const ParticleItem& p : particles)
    if (!p.additive) covering_.emplace_back(dot(p.position - view.cameraPosition, view.cameraForward), &p);
  // Depth is measured along the view direction, so a particle at 10 is drawn before one at 3.
  // Equal depths keep their input order.
  std::stable_sort(covering_.begin(), covering_.end(), [](auto& a, auto& b) { return a.first > b.first; });
  instances_.clear();
  for (auto& [depth, p] : covering_) append(instances_, *p);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawBatch(instances_);

  instances_.clear();
  for (const ParticleItem& p : particles)
    if (p.additive) append(instances_, p);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  drawBatch(instances_);

  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine::render
