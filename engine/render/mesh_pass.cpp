#include "engine/render/internal/mesh_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/frame_view.h"
#include "engine/render/frustum.h"
#include "engine/render/internal/texture_store.h"
#include "engine/render/shaders.h"
#include "engine/render/shape_mesh.h"

namespace engine::render {
namespace {

constexpr int kInstanceFloats = 28;  // model matrix, colour, extra (texture scale), light indices

// Radius of a sphere around each shape's mesh, before scaling.
constexpr float kShapeRadius[kShapeCount] = {0.8661f, 0.5f, 1.0f, 1.1181f, 7.0711f, 0.7072f};

float longestAxis(const Mat4& model) {
  float longest = 0;
  for (int c = 0; c < 3; ++c)
    longest = std::max(longest, Vec3{model.m[c][0], model.m[c][1], model.m[c][2]}.length());
  return longest;
}

// Group keys: the shape or mesh in the high half, the texture in the low half.
std::uint64_t keyOf(const MeshInstance& m) {
  std::uint64_t what =
      m.mesh ? kShapeCount + static_cast<std::uint64_t>(m.mesh) : static_cast<std::uint64_t>(m.shape);
  return (what << 32) | (m.mesh ? 0 : m.texture);
}

}  // namespace

bool MeshPass::init(std::string* error) {
  program_ = buildProgram("mesh", shaders::kLitVertex, shaders::kLitFragment, error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  ambient_ = glGetUniformLocation(program_, "uAmbient");
  directionalCount_ = glGetUniformLocation(program_, "uDirectionalCount");
  directional_ = glGetUniformLocation(program_, "uDirectional");
  directionalColour_ = glGetUniformLocation(program_, "uDirectionalColour");
  lightPosition_ = glGetUniformLocation(program_, "uLightPosition");
  lightDirection_ = glGetUniformLocation(program_, "uLightDirection");
  lightColour_ = glGetUniformLocation(program_, "uLightColour");
  base_ = glGetUniformLocation(program_, "uBase");
  textureMode_ = glGetUniformLocation(program_, "uTextureMode");
  texture_ = glGetUniformLocation(program_, "uTexture");
  camera_ = glGetUniformLocation(program_, "uCamera");
  fogColour_ = glGetUniformLocation(program_, "uFogColour");
  fogRange_ = glGetUniformLocation(program_, "uFogRange");
  for (int s = 0; s < kShapeCount; ++s) {
    ShapeMesh mesh = makeShapeMesh(static_cast<Shape>(s));
    auto buffers = std::make_unique<Buffers>();
    buffers->indexCount = static_cast<GLsizei>(mesh.indices.size());
    buffers->twoSided = mesh.twoSided;
    buffers->radius = kShapeRadius[s];
    glBindVertexArray(buffers->gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers->gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    floatAttribute(0, 3, 6, 0);
    floatAttribute(1, 3, 6, 3);
    glDisableVertexAttribArray(7);  // shapes have no texture coordinates
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers->gl.ibo);
    std::vector<std::uint32_t> wide(mesh.indices.begin(), mesh.indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(wide.size() * sizeof(std::uint32_t)),
                 wide.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers->gl.instances);
    for (int c = 0; c < 5; ++c) floatAttribute(2 + c, 4, kInstanceFloats, 4 * c, true);
    floatAttribute(8, 4, kInstanceFloats, 20, true);
    floatAttribute(9, 4, kInstanceFloats, 24, true);
    shapes_[s] = std::move(buffers);
  }
  glBindVertexArray(0);
  return true;
}

MeshPass::~MeshPass() {
  if (program_) glDeleteProgram(program_);
}

MeshId MeshPass::addMesh(const MeshData& mesh) {
  auto buffers = std::make_unique<Buffers>();
  buffers->indexCount = static_cast<GLsizei>(mesh.indices.size());
  buffers->surfaces = mesh.surfaces;
  buffers->centre = mesh.centre;
  buffers->radius = mesh.radius;
  std::vector<float> vertices;
  vertices.reserve(mesh.vertices.size() * 8);
  for (const MeshData::Vertex& v : mesh.vertices)
    vertices.insert(vertices.end(),
                    {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.u, v.v});
  glBindVertexArray(buffers->gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers->gl.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  floatAttribute(0, 3, 8, 0);
  floatAttribute(1, 3, 8, 3);
  floatAttribute(7, 2, 8, 6);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers->gl.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, buffers->gl.instances);
  for (int c = 0; c < 5; ++c) floatAttribute(2 + c, 4, kInstanceFloats, 4 * c, true);
  floatAttribute(8, 4, kInstanceFloats, 20, true);
  floatAttribute(9, 4, kInstanceFloats, 24, true);
  glBindVertexArray(0);
  meshes_.push_back(std::move(buffers));
  return static_cast<MeshId>(meshes_.size());
}

MeshPass::Buffers* MeshPass::buffersOf(const MeshInstance& m) {
  if (m.mesh == 0) return shapes_[static_cast<int>(m.shape)].get();
  return m.mesh <= meshes_.size() ? meshes_[m.mesh - 1].get() : nullptr;
}

// The frame's point and spot lights: those whose reach is in view, at most kMaxLights of them,
// higher priorities first, then those whose reach comes nearest the camera. Directional lights
// light everything.
void MeshPass::chooseLights(const DrawList& list, const FrameView& view) {
  const Frustum frustum(view.viewProjection);
  std::vector<std::pair<float, const LightItem*>> chosen, directional;
  for (const LightItem& l : list.lights) {
    if (l.intensity <= 0) continue;
    if (l.kind == LightKind::Directional) {
      directional.emplace_back(-static_cast<float>(l.priority), &l);
      continue;
    }
    if (!frustum.mayContain(l.position, l.range)) continue;
    chosen.emplace_back(
        -1e4f * static_cast<float>(l.priority) + distance(l.position, view.cameraPosition) - l.range, &l);
  }
  auto byRank = [](auto& a, auto& b) { return a.first < b.first; };
  std::stable_sort(chosen.begin(), chosen.end(), byRank);
  std::stable_sort(directional.begin(), directional.end(), byRank);
  int count = std::min(static_cast<int>(chosen.size()), shaders::kMaxLights);
  lightsDropped_ = static_cast<int>(chosen.size()) - count;
  float pos[shaders::kMaxLights * 4] = {}, dir[shaders::kMaxLights * 4] = {},
                                  col[shaders::kMaxLights * 4] = {};
  frameLights_.clear();
  for (int i = 0; i < count; ++i) {
    const LightItem& l = *chosen[i].second;
    Vec3 d = l.direction.normalized();
    float kind = l.kind == LightKind::Point ? 1.0f : 2.0f;
    float cosHalf = std::cos(clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    float p[4] = {l.position.x, l.position.y, l.position.z, kind}, q[4] = {d.x, d.y, d.z, cosHalf},
          c[4] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, l.range};
    std::copy_n(p, 4, pos + 4 * i), std::copy_n(q, 4, dir + 4 * i), std::copy_n(c, 4, col + 4 * i);
    frameLights_.push_back(
        {l.position, l.range, l.intensity * std::max({l.color.r, l.color.g, l.color.b}), l.priority});
  }
  int dcount = std::min(static_cast<int>(directional.size()), shaders::kMaxDirectional);
  float ddir[shaders::kMaxDirectional * 4] = {}, dcol[shaders::kMaxDirectional * 4] = {};
  for (int i = 0; i < dcount; ++i) {
    const LightItem& l = *directional[i].second;
    Vec3 d = l.direction.normalized();
    float q[4] = {d.x, d.y, d.z, 0},
          c[4] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 0};
    std::copy_n(q, 4, ddir + 4 * i), std::copy_n(c, 4, dcol + 4 * i);
  }
  lightsUsed_ = count + dcount;
  glUniform1i(directionalCount_, dcount);
  glUniform4fv(directional_, shaders::kMaxDirectional, ddir);
  glUniform4fv(directionalColour_, shaders::kMaxDirectional, dcol);
  glUniform4fv(lightPosition_, shaders::kMaxLights, pos);
  glUniform4fv(lightDirection_, shaders::kMaxLights, dir);
  glUniform4fv(lightColour_, shaders::kMaxLights, col);
  glUniform3f(ambient_, list.ambient.r, list.ambient.g, list.ambient.b);
}

// An instance's record; its light list holds the frame lights whose reach touches its bounding
// sphere, higher priorities first, then the brightest where it stands.
void MeshPass::appendInstance(std::vector<float>& out, const MeshInstance& m, Vec3 centre, float radius) {
  const float* f = m.model.data();
  out.insert(out.end(), f, f + 16);
  out.insert(out.end(), {m.color.r, m.color.g, m.color.b, m.color.a,
                         m.textureScale > 0 ? m.textureScale : 1.0f, 0, 0, 0});
  candidates_.clear();
  for (size_t i = 0; i < frameLights_.size(); ++i) {
    const FrameLight& l = frameLights_[i];
    float d = distance(l.position, centre);
    if (d >= l.range + radius) continue;
    float near = std::max(0.0f, d - radius) / l.range;
    candidates_.emplace_back(-1e4f * static_cast<float>(l.priority) - l.intensity * (1 - near * near),
                             static_cast<int>(i));
  }
  if (candidates_.size() > static_cast<size_t>(shaders::kLightsPerObject))
    std::partial_sort(candidates_.begin(), candidates_.begin() + shaders::kLightsPerObject,
                      candidates_.end());
  for (int k = 0; k < shaders::kLightsPerObject; ++k)
    out.push_back(k < static_cast<int>(candidates_.size()) ? static_cast<float>(candidates_[k].second)
                                                           : -1.0f);
}

void MeshPass::drawGroup(std::uint64_t key, const std::vector<float>& instances) {
  if (instances.empty()) return;
  const auto what = static_cast<std::uint32_t>(key >> 32);
  const auto texture = static_cast<TextureId>(key & 0xffffffffu);
  Buffers* b = what < static_cast<std::uint32_t>(kShapeCount) ? shapes_[what].get()
               : what - kShapeCount <= meshes_.size()         ? meshes_[what - kShapeCount - 1].get()
                                                              : nullptr;
  if (!b) return;
  if (b->twoSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  streamFloats(b->gl, instances, true);
  const auto count = static_cast<GLsizei>(instances.size() / kInstanceFloats);
  if (what < static_cast<std::uint32_t>(kShapeCount)) {
    glVertexAttrib2f(7, 0, 0);
    GLuint name = texture ? textures_.name(texture) : 0;
    glUniform4f(base_, 1, 1, 1, 1);
    glUniform1i(textureMode_, name ? 2 : 0);
    if (name) glBindTexture(GL_TEXTURE_2D, name);
    glDrawElementsInstanced(GL_TRIANGLES, b->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++drawCalls_;
    return;
  }
  for (const MeshData::Surface& s : b->surfaces) {
    GLuint name = s.texture ? textures_.name(s.texture) : 0;
    glUniform4f(base_, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    glUniform1i(textureMode_, name ? 1 : 0);
    if (name) glBindTexture(GL_TEXTURE_2D, name);
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(s.firstIndex) * sizeof(std::uint32_t)),
        count);
    ++drawCalls_;
  }
}

void MeshPass::draw(const DrawList& list, const FrameView& view) {
  drawCalls_ = 0, drawn_ = 0, lightsUsed_ = 0, lightsDropped_ = 0;
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.data());
  chooseLights(list, view);
  if (list.meshes.empty()) return;
  const Environment& env = list.environment;
  glUniform3f(camera_, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
  glUniform4f(fogColour_, env.fogColour.r, env.fogColour.g, env.fogColour.b, env.fog ? 1.0f : 0.0f);
  glUniform2f(fogRange_, env.fogStart, env.fogEnd);
  glUniform1i(texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  for (auto& [key, v] : opaque_) v.clear();
  seeThrough_.clear();
  const Frustum frustum(view.viewProjection);
  for (const MeshInstance& m : list.meshes) {
    if (m.color.a <= 0) continue;
    Buffers* b = buffersOf(m);
    if (!b) continue;
    Vec3 centre = m.model.transformPoint(b->centre);
    float radius = b->radius * longestAxis(m.model);
    if (!frustum.mayContain(centre, radius)) continue;
    ++drawn_;
    if (m.color.a >= 0.999f)
      appendInstance(opaque_[keyOf(m)], m, centre, radius);
    else
      seeThrough_.emplace_back(dot(centre - view.cameraPosition, view.cameraForward), &m);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // see shape_mesh.h
  glCullFace(GL_BACK);
  for (auto& [key, v] : opaque_) drawGroup(key, v);

  if (!seeThrough_.empty()) {
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](auto& a, auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Runs of the same shape in far-to-near order share a draw call.
    for (size_t i = 0; i < seeThrough_.size();) {
      std::uint64_t key = keyOf(*seeThrough_[i].second);
      scratch_.clear();
      for (; i < seeThrough_.size() && keyOf(*seeThrough_[i].second) == key; ++i) {
        const MeshInstance& m = *seeThrough_[i].second;
        Buffers* b = buffersOf(m);
        appendInstance(scratch_, m, m.model.transformPoint(b->centre), b->radius * longestAxis(m.model));
      }
      drawGroup(key, scratch_);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine::render
