#include "engine/render/internal/mesh_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/frame_view.h"
#include "engine/render/frustum.h"
#include "engine/render/internal/texture_store.h"
#include "engine/render/shape_mesh.h"

namespace engine::render {
namespace {

constexpr int kInstanceFloats = 28;  // model matrix, colour, extra (texture scale), light indices
// Radius of a sphere around each shape's mesh, before scaling.
constexpr float kShapeRadius[kShapeCount] = {0.8661f, 0.5f, 1.0f, 1.1181f, 7.0711f, 0.7072f};
// Pieces of a box's face reach this far (world units) past their edges, so that no crack opens between them.
constexpr float kPieceOverlap = 1e-3f;
// At most this many pieces along one axis (a box longer than that gets longer pieces).
constexpr int kMaxPieces = 512;

// The per-frame uniform block, as std140 lays it out (every member a whole number of vec4s).
struct FrameBlock {
  float viewProjection[16];
  float camera[4], ambient[4], fogColour[4], fogRange[4];
  float directional[shaders::kMaxDirectional][4], directionalColour[shaders::kMaxDirectional][4];
  float lightPosition[shaders::kMaxLights][4], lightColour[shaders::kMaxLights][4],
      lightDirection[shaders::kMaxLights][4];
  float shadowMatrix[16], shadowParams[4];
};

Vec3 column(const Mat4& m, int c) {
  return {m.m[c][0], m.m[c][1], m.m[c][2]};
}

float longestAxis(const Mat4& model) {
  float longest = 0;
  for (int c = 0; c < 3; ++c) longest = std::max(longest, column(model, c).length());
  return longest;
}

// Whether the three axes stand at right angles to each other (no shear), so that a box along them
// can be measured as one.
bool rightAngled(const Vec3 (&axes)[3]) {
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3;
    const float la = axes[a].length(), lb = axes[b].length();
    if (la <= 0 || lb <= 0 || std::abs(dot(axes[a], axes[b])) > 1e-3f * la * lb) return false;
  }
  return true;
}

// Distance from `p` to the box around `centre` with right-angled half axes.
float boxDistance(Vec3 p, Vec3 centre, const Vec3 (&halfAxes)[3]) {
  const Vec3 v = p - centre;
  float outside = 0;
  for (const Vec3& h : halfAxes) {
    const float length = h.length();
    const float excess = std::max(std::abs(dot(v, h)) / length - length, 0.0f);
    outside += excess * excess;
  }
  return std::sqrt(outside);
}

// The frame's main light: of its directional lights that shine, the first of the highest priority
// (the one the programs hold first, and the one whose shadows are drawn).
const LightItem* mainLight(const DrawList& list) {
  const LightItem* main = nullptr;
  for (const LightItem& l : list.lights)
    if (l.kind == LightKind::Directional && l.intensity > 0 && (!main || l.priority > main->priority))
      main = &l;
  return main;
}

Mat4 modelOf(const Vec3 (&axes)[3], Vec3 centre) {
  Mat4 m;
  for (int c = 0; c < 3; ++c)
    m.m[c][0] = axes[c].x, m.m[c][1] = axes[c].y, m.m[c][2] = axes[c].z, m.m[c][3] = 0;
  m.m[3][0] = centre.x, m.m[3][1] = centre.y, m.m[3][2] = centre.z, m.m[3][3] = 1;
  return m;
}

}  // namespace

// A one-sided unit square in its own x-y plane, facing -z, wound as the shapes are: a piece of a box's face.
std::unique_ptr<MeshPass::Buffers> MeshPass::makeFace() {
  auto buffers = std::make_unique<Buffers>();
  const float h = 0.5f;
  const float vertices[] = {-h, -h, 0, 0, 0, -1, -h, h, 0, 0, 0, -1, h, h, 0, 0, 0, -1, h, -h, 0, 0, 0, -1};
  const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  buffers->indexCount = 6;
  buffers->flatFaces = true;
  buffers->radius = 0.7072f;
  glBindVertexArray(buffers->gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers->gl.vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
  floatAttribute(0, 3, 6, 0);
  floatAttribute(1, 3, 6, 3);
  glDisableVertexAttribArray(7);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers->gl.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, buffers->gl.instances);
  for (int c = 0; c < 5; ++c) floatAttribute(2 + c, 4, kInstanceFloats, 4 * c, true);
  floatAttribute(8, 4, kInstanceFloats, 20, true);
  floatAttribute(9, 4, kInstanceFloats, 24, true);
  return buffers;
}

bool MeshPass::init(std::string* error) {
  for (const Variant& v : shaders::litVariants()) {
    const std::string vs = shaders::litSource(shaders::kLitVertex, v),
                      fs = shaders::litSource(shaders::kLitFragment, v);
    Program& p = programs_[indexOf(v)];
    p.name = buildProgram("mesh", vs.c_str(), fs.c_str(), error);
    if (!p.name) return false;
    glUniformBlockBinding(p.name, glGetUniformBlockIndex(p.name, "Frame"), 0);
    p.base = glGetUniformLocation(p.name, "uBase");
    p.twoSided = glGetUniformLocation(p.name, "uTwoSided");
    glUseProgram(p.name);
    glUniform1i(glGetUniformLocation(p.name, "uTexture"), 0);
    if (v.shadow) glUniform1i(glGetUniformLocation(p.name, "uShadowMap"), 1);
  }
  // Without a shadow map the blob shadows stand in.
  shadowMapReady_ = shadowMap_.init(&shadowMapError_);
  if (shadowMapReady_) shadowMapError_.clear();
  glUseProgram(0);
  glGenBuffers(1, &frameBlock_);
  glBindBuffer(GL_UNIFORM_BUFFER, frameBlock_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  for (int s = 0; s < kShapeCount; ++s)
    for (int level = 0; level < kShapeDetailLevels; ++level) {
      const auto shape = static_cast<Shape>(s);
      const bool round = shape == Shape::Sphere || shape == Shape::Capsule || shape == Shape::Cylinder;
      if (level > 0 && !round) continue;  // the same at every level: drawn from level 0
      ShapeMesh mesh = makeShapeMesh(shape, level);
      auto buffers = std::make_unique<Buffers>();
      buffers->indexCount = static_cast<GLsizei>(mesh.indices.size());
      buffers->twoSided = mesh.twoSided;
      buffers->flatFaces = !round;
      buffers->round = round;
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
      shapes_[s][level] = std::move(buffers);
    }
  face_ = makeFace();
  glBindVertexArray(0);
  return true;
}

MeshPass::~MeshPass() {
  for (const Program& p : programs_)
    if (p.name) glDeleteProgram(p.name);
  if (frameBlock_) glDeleteBuffers(1, &frameBlock_);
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

MeshPass::Buffers* MeshPass::buffersOf(std::uint32_t what) {
  if (what < kFace) {
    const auto& levels = shapes_[what / kShapeDetailLevels];
    return levels[what % kShapeDetailLevels] ? levels[what % kShapeDetailLevels].get() : levels[0].get();
  }
  if (what == kFace) return face_.get();
  return what - kFace <= meshes_.size() ? meshes_[what - kFace - 1].get() : nullptr;
}

MeshPass::Buffers* MeshPass::buffersOf(const MeshInstance& m) {
  if (m.mesh == 0) return shapes_[static_cast<int>(m.shape)][0].get();
  return m.mesh <= meshes_.size() ? meshes_[m.mesh - 1].get() : nullptr;
}

// The frame's point and spot lights: those whose reach is in view, at most kMaxLights of them,
// higher priorities first, then those whose reach comes nearest the camera. Directional lights
// light everything. All of it goes into the frame block that every program reads.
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
  const int count = std::min(static_cast<int>(chosen.size()), shaders::kMaxLights);
  lightsDropped_ = static_cast<int>(chosen.size()) - count;
  FrameBlock block{};
  std::copy_n(view.viewProjection.data(), 16, block.viewProjection);
  const Vec3 cam = view.cameraPosition;
  block.camera[0] = cam.x, block.camera[1] = cam.y, block.camera[2] = cam.z;
  block.ambient[0] = list.ambient.r, block.ambient[1] = list.ambient.g, block.ambient[2] = list.ambient.b;
  const Environment& env = list.environment;
  block.fogColour[0] = env.fogColour.r, block.fogColour[1] = env.fogColour.g,
  block.fogColour[2] = env.fogColour.b;
  block.fogColour[3] = env.fog ? 1.0f : 0.0f;
  fog_ = env.fog;
  block.fogRange[0] = env.fogStart, block.fogRange[1] = 1.0f / std::max(env.fogEnd - env.fogStart, 1e-3f);
  frameLights_.clear();
  for (int i = 0; i < count; ++i) {
    const LightItem& l = *chosen[i].second;
    const Vec3 d = l.direction.normalized();
    const bool spot = l.kind == LightKind::Spot;
    const float range = std::max(l.range, 1e-4f);
    const float cosHalf = spot ? std::cos(clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad) : -2.0f;
    const float p[4] = {l.position.x, l.position.y, l.position.z, 1.0f / (range * range)},
                q[4] = {d.x, d.y, d.z, 0},
                c[4] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, cosHalf};
    std::copy_n(p, 4, block.lightPosition[i]), std::copy_n(q, 4, block.lightDirection[i]);
    std::copy_n(c, 4, block.lightColour[i]);
    frameLights_.push_back(
        {l.position, l.range, l.intensity * std::max({l.color.r, l.color.g, l.color.b}), l.priority, spot});
  }
  const int dcount = std::min(static_cast<int>(directional.size()), shaders::kMaxDirectional);
  for (int i = 0; i < dcount; ++i) {
    const LightItem& l = *directional[i].second;
    const Vec3 d = l.direction.normalized();
    const float q[4] = {d.x, d.y, d.z, 0},
                c[4] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 0};
    std::copy_n(q, 4, block.directional[i]), std::copy_n(c, 4, block.directionalColour[i]);
  }
  lightsUsed_ = count + dcount;
  if (shadowMap_.active()) {
    std::copy_n(shadowMap_.worldToMap().data(), 16, block.shadowMatrix);
    block.shadowParams[0] = shadowMap_.normalOffset();
  }
  glBindBuffer(GL_UNIFORM_BUFFER, frameBlock_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), &block, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameBlock_);
}

int MeshPass::listLights(float* lights, Vec3 centre, float radius, const Vec3 (*box)[3], bool& spots) {
  candidates_.clear();
  for (size_t i = 0; i < frameLights_.size(); ++i) {
    const FrameLight& l = frameLights_[i];
    const float d =
        box ? boxDistance(l.position, centre, *box) : std::max(0.0f, distance(l.position, centre) - radius);
    if (d >= l.range) continue;
    const float near = d / l.range;
    candidates_.emplace_back(-1e4f * static_cast<float>(l.priority) - l.intensity * (1 - near * near),
                             static_cast<int>(i));
  }
  const auto most = std::min(candidates_.size(), static_cast<size_t>(shaders::kLightsPerObject));
  std::partial_sort(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(most),
                    candidates_.end());
  int count = static_cast<int>(most);
  auto anySpot = [&](int n) {
    for (int k = 0; k < n; ++k)
      if (frameLights_[candidates_[k].second].spot) return true;
    return false;
  };
  spots = anySpot(count);
  if (spots && count > shaders::kLightsPerObjectWithSpots) {
    count = shaders::kLightsPerObjectWithSpots;
    spots = anySpot(count);
  }
  for (int k = 0; k < shaders::kLightsPerObject; ++k)
    lights[k] = k < count ? static_cast<float>(candidates_[k].second) : -1.0f;
  return count;
}

void MeshPass::addItem(std::vector<Item>& out, const MeshInstance& m, std::uint32_t what, const Mat4& model,
                       Vec3 centre, float radius, const Vec3 (*box)[3], float depth) {
  Item& item = out.emplace_back();
  item.depth = depth;
  float* r = item.record.data();
  std::copy_n(model.data(), 16, r);
  const float extra[8] = {
      m.color.r, m.color.g, m.color.b, m.color.a, m.textureScale > 0 ? m.textureScale : 1.0f, 0, 0, 0};
  std::copy_n(extra, 8, r + 16);
  Variant v;
  v.lights = listLights(r + 24, centre, radius, box, v.spots);
  v.fogPerVertex = !fog_ || radius <= kVertexFogRadius;
  v.shadow = receivesShadow(m, radius) && shadowMap_.mayShade(centre, radius);
  shadowReceivers_ += v.shadow ? 1 : 0;
  TextureId texture = 0;
  // A mesh's surfaces choose their own texturing when drawn; a shape's world texture is laid on by
  // face where its faces are flat.
  if (isShape(what) && m.texture && textures_.name(m.texture))
    texture = m.texture, v.texture = buffersOf(what)->flatFaces ? 2 : 3;
  item.key = keyOf(v, what, texture);
}

// A long opaque box that lights reach is drawn as its faces that look towards the camera, each in
// pieces of at most kPieceLength a side, those in view only, each with the lights that reach it.
// World textures run on across the pieces unbroken.
void MeshPass::addBoxFaces(std::vector<Item>& out, const MeshInstance& m, const FrameView& view) {
  const Frustum frustum(view.viewProjection);
  Vec3 axes[3], half[3];
  for (int a = 0; a < 3; ++a) axes[a] = column(m.model, a), half[a] = axes[a] * 0.5f;
  const Vec3 centre = column(m.model, 3);
  const float radius = std::sqrt(dot(half[0], half[0]) + dot(half[1], half[1]) + dot(half[2], half[2]));
  const float depth = dot(centre - view.cameraPosition, view.cameraForward);
  const auto box = static_cast<std::uint32_t>(Shape::Box) * kShapeDetailLevels;
  if (!rightAngled(axes)) {
    addItem(out, m, box, m.model, centre, radius, nullptr, depth);
    return;
  }
  // Neither lights nor shadows reach it: the box as it is will do.
  float lights[shaders::kLightsPerObject];
  bool spots = false;
  if (listLights(lights, centre, radius, &half, spots) == 0 &&
      !(receivesShadow(m, radius) && shadowMap_.mayShade(centre, radius))) {
    addItem(out, m, box, m.model, centre, radius, &half, depth);
    return;
  }
  const std::uint32_t face = kFace;
  for (int a = 0; a < 3; ++a)
    for (float side : {1.0f, -1.0f}) {
      const Vec3 normal = axes[a].normalized() * side, faceCentre = centre + half[a] * side;
      if (dot(normal, view.cameraPosition - faceCentre) <= 0) continue;  // faces away
      // The face's own axes, in the order that keeps the piece's matrix right-handed (see face_).
      Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      if (dot(cross(u, v), normal) > 0) std::swap(u, v);
      const int nu = std::clamp(static_cast<int>(std::ceil(u.length() / kPieceLength)), 1, kMaxPieces),
                nv = std::clamp(static_cast<int>(std::ceil(v.length() / kPieceLength)), 1, kMaxPieces);
      // Each piece reaches a hair past its edges, so that no crack opens between neighbours.
      const Vec3 pu = u / static_cast<float>(nu), pv = v / static_cast<float>(nv);
      const Vec3 su = pu * (1 + 2 * kPieceOverlap / pu.length()),
                 sv = pv * (1 + 2 * kPieceOverlap / pv.length());
      const Vec3 pieceHalf[3] = {su * 0.5f, sv * 0.5f, normal * 1e-4f};
      const float pieceRadius = std::sqrt(dot(pieceHalf[0], pieceHalf[0]) + dot(pieceHalf[1], pieceHalf[1]));
      const Vec3 origin = faceCentre - u * 0.5f - v * 0.5f;
      for (int i = 0; i < nu; ++i) {
        // A strip across the face first: most of a long face's strips are out of view.
        const Vec3 strip[3] = {su * 0.5f, v * 0.5f, normal * 1e-4f};
        if (nv > 1 && !frustum.mayContainBox(origin + pu * (static_cast<float>(i) + 0.5f) + v * 0.5f, strip))
          continue;
        for (int j = 0; j < nv; ++j) {
          const Vec3 pieceCentre =
              origin + pu * (static_cast<float>(i) + 0.5f) + pv * (static_cast<float>(j) + 0.5f);
          if (!frustum.mayContainBox(pieceCentre, pieceHalf)) continue;
          const Vec3 pieceAxes[3] = {su, sv, normal * -1.0f};
          addItem(out, m, face, modelOf(pieceAxes, pieceCentre), pieceCentre, pieceRadius, &pieceHalf,
                  dot(pieceCentre - view.cameraPosition, view.cameraForward));
        }
      }
    }
}

void MeshPass::drawRun(std::uint64_t key, const std::vector<float>& instances) {
  if (instances.empty()) return;
  Variant v = variantOf(key);
  const auto what = static_cast<std::uint32_t>((key >> 32) & 0xffffffu);
  const auto texture = static_cast<TextureId>(key & 0xffffffffu);
  Buffers* b = buffersOf(what);
  if (!b) return;
  if (b->twoSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  streamFloats(b->gl, instances, true);
  const auto count = static_cast<GLsizei>(instances.size() / kInstanceFloats);
  if (isShape(what)) {
    const Program& p = program(v);
    glUseProgram(p.name);
    glVertexAttrib2f(7, 0, 0);
    glUniform4f(p.base, 1, 1, 1, 1);
    glUniform1i(p.twoSided, b->twoSided ? 1 : 0);
    if (v.texture) glBindTexture(GL_TEXTURE_2D, textures_.name(texture));
    glDrawElementsInstanced(GL_TRIANGLES, b->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++drawCalls_;
    return;
  }
  for (const MeshData::Surface& s : b->surfaces) {
    const GLuint name = s.texture ? textures_.name(s.texture) : 0;
    v.texture = name ? 1 : 0;
    const Program& p = program(v);
    glUseProgram(p.name);
    glUniform4f(p.base, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    glUniform1i(p.twoSided, 0);
    if (name) glBindTexture(GL_TEXTURE_2D, name);
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(s.firstIndex) * sizeof(std::uint32_t)),
        count);
    ++drawCalls_;
  }
}

bool MeshPass::receivesShadow(const MeshInstance& m, float radius) {
  if (!m.receivesShadow) return false;
  // A shape by its own longest side (a piece of a long box is as the box).
  return m.mesh ? radius > kSmallestReceiver
                : m.shape == Shape::Plane || longestAxis(m.model) > kSmallestReceiver;
}

bool MeshPass::castsShadow(const MeshInstance& m) {
  if (!m.castsShadow || m.color.a < 0.999f) return false;
  return m.mesh != 0 || (m.shape != Shape::Plane && longestAxis(m.model) <= kLargestCaster);
}

void MeshPass::prepare(const DrawList& list, const FrameView& view) {
  drawCalls_ = 0, drawn_ = 0, lightsUsed_ = 0, lightsDropped_ = 0, shadowReceivers_ = 0;
  bounds_.assign(list.meshes.size(), Bounds{});
  for (size_t i = 0; i < list.meshes.size(); ++i) {
    const MeshInstance& m = list.meshes[i];
    const Buffers* b = m.color.a > 0 ? buffersOf(m) : nullptr;
    if (b)
      bounds_[i] = {m.model.transformPoint(b->centre), std::max(b->radius * longestAxis(m.model), 1e-6f)};
  }
  const LightItem* main = mainLight(list);
  if (shadowMapWanted_ && shadowMapReady_ && main && shadowMap_.begin(main->direction, view))
    drawShadowMap(list);
  else
    shadowMap_.begin({}, view);  // none this frame
  chooseLights(list, view);
}

void MeshPass::drawShadowMap(const DrawList& list) {
  casterRuns_.clear();
  for (size_t i = 0; i < list.meshes.size(); ++i) {
    const MeshInstance& m = list.meshes[i];
    const Bounds& k = bounds_[i];
    if (k.radius <= 0) continue;
    Buffers* b = buffersOf(m);
    if (!castsShadow(m) || !shadowMap_.addCaster(k.centre, k.radius)) continue;
    // Round shapes at the middle level of detail: a shadow's outline is soft anyway.
    const std::uint32_t what =
        m.mesh ? kFace + m.mesh
               : static_cast<std::uint32_t>(m.shape) * kShapeDetailLevels + (b->round ? 1 : 0);
    std::vector<float>& run = casterRuns_[what];
    run.insert(run.end(), m.model.data(), m.model.data() + 16);
    run.insert(run.end(), kInstanceFloats - 16, 0.0f);
  }
  if (!shadowMap_.fit()) return;
  shadowMap_.bindForCasters();
  glFrontFace(GL_CW);
  // The faces turned away from the light: the lit faces then lie in front of what they are compared
  // with, and do not shadow themselves.
  glCullFace(GL_FRONT);
  for (const auto& [what, run] : casterRuns_) {
    Buffers* b = buffersOf(what);
    if (!b) continue;
    if (b->twoSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    streamFloats(b->gl, run, true);
    glDrawElementsInstanced(GL_TRIANGLES, b->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.size() / kInstanceFloats));
    ++drawCalls_;
  }
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glBindVertexArray(0);
  shadowMap_.end();
}

void MeshPass::drawOpaque(const DrawList& list, const FrameView& view) {
  opaque_.clear(), seeThrough_.clear();
  if (list.meshes.empty() || bounds_.size() != list.meshes.size()) return;
  const Frustum frustum(view.viewProjection);
  for (size_t i = 0; i < list.meshes.size(); ++i) {
    const MeshInstance& m = list.meshes[i];
    const Vec3 centre = bounds_[i].centre;
    const float radius = bounds_[i].radius;
    if (radius <= 0 || !frustum.mayContain(centre, radius)) continue;
    Buffers* b = buffersOf(m);
    ++drawn_;
    const float depth = dot(centre - view.cameraPosition, view.cameraForward);
    // Round shapes at the coarsest level whose outline still looks round at their size on screen.
    std::uint32_t what = m.mesh ? kFace + m.mesh : static_cast<std::uint32_t>(m.shape) * kShapeDetailLevels;
    if (b->round)
      what +=
          static_cast<std::uint32_t>(shapeDetailFor(radius / (std::max(depth, 0.1f) * view.unitsPerPixel)));
    if (m.color.a < 0.999f)
      addItem(seeThrough_, m, what, m.model, centre, radius, nullptr, depth);
    else if (m.mesh == 0 && m.shape == Shape::Box && longestAxis(m.model) > kPieceLength)
      addBoxFaces(opaque_, m, view);
    else
      addItem(opaque_, m, what, m.model, centre, radius, nullptr, depth);
  }
  // Near to far: each group (a draw call) in the order of its nearest item, and its items in their
  // own order, so that what stands behind is mostly found hidden before it is shaded.
  groups_.clear();
  for (size_t i = 0; i < opaque_.size(); ++i) groups_[opaque_[i].key].push_back(static_cast<int>(i));
  std::vector<std::pair<float, std::uint64_t>> order;
  order.reserve(groups_.size());
  for (auto& [key, items] : groups_) {
    std::stable_sort(items.begin(), items.end(),
                     [&](int a, int b) { return opaque_[a].depth < opaque_[b].depth; });
    order.emplace_back(opaque_[items.front()].depth, key);
  }
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // see shape_mesh.h
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);
  for (const auto& [depth, key] : order) {
    scratch_.clear();
    for (int i : groups_[key])
      scratch_.insert(scratch_.end(), opaque_[i].record.begin(), opaque_[i].record.end());
    drawRun(key, scratch_);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void MeshPass::drawSeeThrough() {
  if (seeThrough_.empty()) return;
  std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                   [](auto& a, auto& b) { return a.depth > b.depth; });
  glEnable(GL_DEPTH_TEST);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Runs of the same key in far-to-near order share a draw call.
  for (size_t i = 0; i < seeThrough_.size();) {
    const std::uint64_t key = seeThrough_[i].key;
    scratch_.clear();
    for (; i < seeThrough_.size() && seeThrough_[i].key == key; ++i)
      scratch_.insert(scratch_.end(), seeThrough_[i].record.begin(), seeThrough_[i].record.end());
    drawRun(key, scratch_);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine::render
