#include "engine/render/internal/mesh_pass.h"

#include <algorithm>

#include "engine/render/frame_view.h"
#include "engine/render/frustum.h"
#include "engine/render/shaders.h"
#include "engine/render/shape_mesh.h"

namespace engine::render {
namespace {

constexpr int kInstanceFloats = 20;  // model matrix, then colour

// Radius of a sphere around each shape's mesh, before scaling.
constexpr float kShapeRadius[kShapeCount] = {0.8661f, 0.5f, 1.0f, 1.1181f, 7.0711f, 0.7072f};

float boundingRadius(const MeshInstance& m) {
  float longest = 0;
  for (int c = 0; c < 3; ++c)
    longest = std::max(longest, Vec3{m.model.m[c][0], m.model.m[c][1], m.model.m[c][2]}.length());
  return kShapeRadius[static_cast<int>(m.shape)] * longest;
}

void appendInstance(std::vector<float>& out, const MeshInstance& m) {
  const float* f = m.model.data();
  out.insert(out.end(), f, f + 16);
  out.insert(out.end(), {m.color.r, m.color.g, m.color.b, m.color.a});
}

}  // namespace

bool MeshPass::init(std::string& error) {
  program_ = buildProgram("mesh", shaders::kLitVertex, shaders::kLitFragment, error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  ambient_ = glGetUniformLocation(program_, "uAmbient");
  lightCount_ = glGetUniformLocation(program_, "uLightCount");
  lightPosition_ = glGetUniformLocation(program_, "uLightPosition");
  lightDirection_ = glGetUniformLocation(program_, "uLightDirection");
  lightColour_ = glGetUniformLocation(program_, "uLightColour");
  for (int s = 0; s < kShapeCount; ++s) {
    ShapeMesh mesh = makeShapeMesh(static_cast<Shape>(s));
    auto buffers = std::make_unique<ShapeBuffers>();
    buffers->indexCount = static_cast<GLsizei>(mesh.indices.size());
    buffers->twoSided = mesh.twoSided;
    glBindVertexArray(buffers->gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers->gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    floatAttribute(0, 3, 6, 0);
    floatAttribute(1, 3, 6, 3);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers->gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers->gl.instances);
    for (int c = 0; c < 5; ++c) floatAttribute(2 + c, 4, kInstanceFloats, 4 * c, true);
    shapes_[s] = std::move(buffers);
  }
  glBindVertexArray(0);
  return true;
}

MeshPass::~MeshPass() {
  if (program_) glDeleteProgram(program_);
}

// Directional lights first, then the point and spot lights whose reach comes nearest the camera.
// Lights that reach nothing in view are left out: every light costs every pixel.
void MeshPass::uploadLights(const DrawList& list, const FrameView& view) {
  const Frustum frustum(view.viewProjection);
  std::vector<std::pair<float, const LightItem*>> chosen;
  for (const LightItem& l : list.lights) {
    if (l.intensity <= 0) continue;
    if (l.kind != LightKind::Directional && !frustum.mayContain(l.position, l.range)) continue;
    float rank =
        l.kind == LightKind::Directional ? -1e30f : distance(l.position, view.cameraPosition) - l.range;
    chosen.emplace_back(rank, &l);
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](auto& a, auto& b) { return a.first < b.first; });
  int count = std::min(static_cast<int>(chosen.size()), shaders::kMaxLights);
  float pos[shaders::kMaxLights * 4] = {}, dir[shaders::kMaxLights * 4] = {},
                                  col[shaders::kMaxLights * 4] = {};
  for (int i = 0; i < count; ++i) {
    const LightItem& l = *chosen[i].second;
    Vec3 d = l.direction.normalized();
    float kind = l.kind == LightKind::Directional ? 0.0f : (l.kind == LightKind::Point ? 1.0f : 2.0f);
    float cosHalf = std::cos(clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    float p[4] = {l.position.x, l.position.y, l.position.z, kind}, q[4] = {d.x, d.y, d.z, cosHalf},
          c[4] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, l.range};
    std::copy_n(p, 4, pos + 4 * i), std::copy_n(q, 4, dir + 4 * i), std::copy_n(c, 4, col + 4 * i);
  }
  lightsUsed_ = count;
  glUniform1i(lightCount_, count);
  glUniform4fv(lightPosition_, shaders::kMaxLights, pos);
  glUniform4fv(lightDirection_, shaders::kMaxLights, dir);
  glUniform4fv(lightColour_, shaders::kMaxLights, col);
  glUniform3f(ambient_, list.ambient.r, list.ambient.g, list.ambient.b);
}

void MeshPass::drawInstances(ShapeBuffers& shape, const std::vector<float>& instances) {
  if (instances.empty()) return;
  if (shape.twoSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  streamAndDraw(shape.gl, instances,
                {.floatsPerRecord = kInstanceFloats, .perInstance = true, .indices = shape.indexCount});
  ++drawCalls_;
}

void MeshPass::draw(const DrawList& list, const FrameView& view) {
  drawCalls_ = 0, drawn_ = 0, lightsUsed_ = 0;
  if (list.meshes.empty()) return;
  for (auto& v : opaque_) v.clear();
  seeThrough_.clear();
  const Frustum frustum(view.viewProjection);
  for (const MeshInstance& m : list.meshes) {
    if (m.color.a <= 0) continue;
    Vec3 centre{m.model.m[3][0], m.model.m[3][1], m.model.m[3][2]};
    if (!frustum.mayContain(centre, boundingRadius(m))) continue;
    ++drawn_;
    if (m.color.a >= 0.999f)
      appendInstance(opaque_[static_cast<int>(m.shape)], m);
    else
      seeThrough_.emplace_back(dot(centre - view.cameraPosition, view.cameraForward), &m);
  }
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.data());
  uploadLights(list, view);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // see shape_mesh.h
  glCullFace(GL_BACK);
  for (int s = 0; s < kShapeCount; ++s) drawInstances(*shapes_[s], opaque_[s]);

  if (!seeThrough_.empty()) {
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](auto& a, auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Runs of the same shape in far-to-near order share a draw call.
    for (size_t i = 0; i < seeThrough_.size();) {
      Shape shape = seeThrough_[i].second->shape;
      scratch_.clear();
      for (; i < seeThrough_.size() && seeThrough_[i].second->shape == shape; ++i)
        appendInstance(scratch_, *seeThrough_[i].second);
      drawInstances(*shapes_[static_cast<int>(shape)], scratch_);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine::render
