#pragma once
// Lit meshes, instanced. Opaque ones are drawn near to far (what is hidden costs little), one draw
// call per shape or mesh surface, texture and lighting program; see-through ones after them, far to
// near. Each object carries its own short list of the point and spot lights that reach it and is
// drawn by the program made for that many, so a pixel pays only for those; long boxes (the ground,
// kerbs, walls) are drawn as pieces of the faces the camera sees, so that each piece carries only the
// lights that reach it.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/internal/gl_program.h"
#include "engine/render/internal/shadow_map.h"
#include "engine/render/shaders.h"
#include "engine/render/shape_mesh.h"

namespace engine::render {

struct FrameView;
class TextureStore;

class MeshPass {
 public:
  explicit MeshPass(const TextureStore& textures) : textures_(textures) {}
  bool init(std::string* error);
  ~MeshPass();
  MeshId addMesh(const MeshData& mesh);
  /// Before the world's frame buffer is bound: the frame's lights, and the main light's shadow map
  /// drawn (when shadows are wanted and the frame has a main light that throws them).
  void prepare(const DrawList& list, const FrameView& view);
  /// The opaque meshes of the list `prepare` was given; then, after the sky and the blob shadows, the
  /// see-through ones.
  void drawOpaque(const DrawList& list, const FrameView& view);
  void drawSeeThrough();
  int drawCalls() const { return drawCalls_; }
  /// Of the last frame: instances in view, lights that reach into it (after the cap), and the
  /// lights in view that the cap left out.
  int drawn() const { return drawn_; }
  int lightsUsed() const { return lightsUsed_; }
  int lightsDropped() const { return lightsDropped_; }
  /// Whether the main light's shadows are drawn from a shadow map (false: this GL has none).
  void setShadowMap(bool on) { shadowMapWanted_ = on; }
  bool hasShadowMap() const { return shadowMapReady_; }
  const std::string& shadowMapError() const { return shadowMapError_; }
  /// Of the last frame: whether its shadows came from the map, the casters drawn into it, and the
  /// things drawn that looked in it.
  bool shadowMapDrawn() const { return shadowMap_.active(); }
  int shadowCasters() const { return shadowMap_.active() ? shadowMap_.casters() : 0; }
  int shadowReceivers() const { return shadowReceivers_; }
  /// The longest a box is drawn in one piece, in world units.
  static constexpr float kPieceLength = 8;

 private:
  struct Buffers {
    GlBuffers gl;
    GLsizei indexCount = 0;
    bool twoSided = false;
    bool flatFaces = false;                   ///< every face flat: world textures placed per vertex
    bool round = false;                       ///< a round shape, drawn at a level of detail
    std::vector<MeshData::Surface> surfaces;  ///< meshes only
    Vec3 centre;
    float radius = 0;
  };
  struct FrameLight {
    Vec3 position;
    float range = 0, intensity = 0;
    int priority = 0;
    bool spot = false;
  };
  /// One of the lit programs: for LIGHTS point and spot lights, with or without spots among them,
  /// one of the four ways of texturing, fog per vertex or per pixel (see shaders.cpp).
  struct Program {
    GLuint name = 0;
    GLint base = -1, twoSided = -1;
  };
  using Variant = shaders::LitVariant;
  static int indexOf(const Variant& v) {
    return ((((v.lights * 2 + (v.spots ? 1 : 0)) * kTextureModes + v.texture) * 2) +
            (v.fogPerVertex ? 1 : 0)) *
               2 +
           (v.shadow ? 1 : 0);
  }
  static constexpr int kTextureModes = 4;
  static constexpr int kPrograms = (shaders::kLightsPerObject + 1) * 2 * kTextureModes * 2 * 2;
  /// Things up to this bounding radius have their fog worked out per vertex (pieces of long boxes
  /// are no bigger); the difference from per pixel is under a hundredth of the fog.
  static constexpr float kVertexFogRadius = 8;
  /// Group keys: the program's variant in the top byte, the shape or mesh in the next three, the
  /// texture (of a shape) in the low half.
  static std::uint64_t keyOf(const Variant& v, std::uint32_t what, TextureId texture) {
    const auto variant = static_cast<std::uint64_t>(v.lights * 32 + (v.spots ? 16 : 0) + v.texture * 4 +
                                                    (v.fogPerVertex ? 2 : 0) + (v.shadow ? 1 : 0));
    return (variant << 56) | (static_cast<std::uint64_t>(what & 0xffffffu) << 32) | texture;
  }
  static Variant variantOf(std::uint64_t key) {
    const auto v = static_cast<int>(key >> 56);
    return {v / 32, (v & 16) != 0, (v / 4) % 4, (v & 2) != 0, (v & 1) != 0};
  }
  /// A thing to draw: an instance, or a piece of a long box. `key` groups what shares a draw call.
  struct Item {
    std::uint64_t key = 0;
    float depth = 0;
    std::array<float, 28> record{};
  };

  void chooseLights(const DrawList& list, const FrameView& view);
  /// The casters of the main light's shadow, drawn into its map.
  void drawShadowMap(const DrawList& list);
  /// Whether an opaque instance casts a shadow: models do, and shapes but planes up to kLargestCaster
  /// along their longest side (not the ground, the kerbs or the house fronts).
  static bool castsShadow(const MeshInstance& m);
  /// Whether an instance shows the shadows that fall on it: the large ones do (the ground, the house
  /// fronts, awnings; a shape by its longest side, a model by its bounding `radius`), the characters,
  /// cars and props not, which spares their pixels the lookup.
  static bool receivesShadow(const MeshInstance& m, float radius);
  static constexpr float kSmallestReceiver = 3;  ///< world units (a lamp post's or a car's radius is below)
  static constexpr float kLargestCaster = 12;
  /// The record's light list: the frame lights that reach the sphere (or, with `box`, the box of
  /// those axes around `centre`), higher priorities first, then the brightest where it stands.
  /// Returns the light count and whether a spot light is among them.
  int listLights(float* lights, Vec3 centre, float radius, const Vec3 (*box)[3], bool& spots);
  void addItem(std::vector<Item>& out, const MeshInstance& m, std::uint32_t what, const Mat4& model,
               Vec3 centre, float radius, const Vec3 (*box)[3], float depth);
  void addBoxFaces(std::vector<Item>& out, const MeshInstance& m, const FrameView& view);
  /// What is drawn: a shape at a level of detail (shape * kShapeDetailLevels + level), a piece of a
  /// box's face (kFace), or a mesh (kFace + its id).
  static constexpr auto kFace = static_cast<std::uint32_t>(kShapeCount * kShapeDetailLevels);
  static bool isShape(std::uint32_t what) { return what <= kFace; }
  static std::unique_ptr<Buffers> makeFace();
  void drawRun(std::uint64_t key, const std::vector<float>& instances);
  Buffers* buffersOf(const MeshInstance& m);
  Buffers* buffersOf(std::uint32_t what);
  const Program& program(const Variant& v) const { return programs_[indexOf(v)]; }

  const TextureStore& textures_;
  std::array<Program, kPrograms> programs_{};
  bool fog_ = false;       ///< this frame has fog
  GLuint frameBlock_ = 0;  ///< the uniform buffer all the programs share
  std::array<std::array<std::unique_ptr<Buffers>, kShapeDetailLevels>, kShapeCount> shapes_;
  std::unique_ptr<Buffers> face_;
  std::vector<std::unique_ptr<Buffers>> meshes_;
  std::vector<FrameLight> frameLights_;
  /// Of this frame's list, each instance's bounding sphere (radius 0: not drawn).
  struct Bounds {
    Vec3 centre;
    float radius = 0;
  };
  std::vector<Bounds> bounds_;
  ShadowMap shadowMap_;
  bool shadowMapReady_ = false, shadowMapWanted_ = true;
  int shadowReceivers_ = 0;
  std::string shadowMapError_;
  std::vector<Item> opaque_, seeThrough_;
  std::vector<std::pair<float, int>> candidates_;
  std::map<std::uint64_t, std::vector<int>> groups_;
  std::vector<float> scratch_;
  int drawCalls_ = 0, drawn_ = 0, lightsUsed_ = 0, lightsDropped_ = 0;
  std::map<std::uint32_t, std::vector<float>> casterRuns_;
};

}  // namespace engine::render
