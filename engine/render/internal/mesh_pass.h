#pragma once
// Lit meshes, instanced: one draw call per shape or mesh surface and texture for the opaque ones,
// then the see-through ones sorted far to near. Each object carries its own short list of the point
// and spot lights that reach it, so a pixel pays only for those.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/internal/gl_program.h"

namespace engine::render {

struct FrameView;
class TextureStore;

class MeshPass {
 public:
  explicit MeshPass(const TextureStore& textures) : textures_(textures) {}
  bool init(std::string* error);
  ~MeshPass();
  MeshId addMesh(const MeshData& mesh);
  void draw(const DrawList& list, const FrameView& view);
  int drawCalls() const { return drawCalls_; }
  /// Of the last frame: instances in view, lights that reach into it (after the cap), and the
  /// lights in view that the cap left out.
  int drawn() const { return drawn_; }
  int lightsUsed() const { return lightsUsed_; }
  int lightsDropped() const { return lightsDropped_; }

 private:
  struct Buffers {
    GlBuffers gl;
    GLsizei indexCount = 0;
    bool twoSided = false;
    std::vector<MeshData::Surface> surfaces;  ///< meshes only
    Vec3 centre;
    float radius = 0;
  };
  struct FrameLight {
    Vec3 position;
    float range = 0, intensity = 0;
    int priority = 0;
  };
  void chooseLights(const DrawList& list, const FrameView& view);
  void appendInstance(std::vector<float>& out, const MeshInstance& m, Vec3 centre, float radius);
  void drawGroup(std::uint64_t key, const std::vector<float>& instances);
  Buffers* buffersOf(const MeshInstance& m);

  const TextureStore& textures_;
  GLuint program_ = 0;
  GLint viewProjection_ = -1, ambient_ = -1, directionalCount_ = -1, directional_ = -1,
        directionalColour_ = -1, lightPosition_ = -1, lightDirection_ = -1, lightColour_ = -1, base_ = -1,
        textureMode_ = -1, texture_ = -1, camera_ = -1, fogColour_ = -1, fogRange_ = -1;
  std::array<std::unique_ptr<Buffers>, kShapeCount> shapes_;
  std::vector<std::unique_ptr<Buffers>> meshes_;
  std::vector<FrameLight> frameLights_;
  std::map<std::uint64_t, std::vector<float>> opaque_;
  std::vector<std::pair<float, const MeshInstance*>> seeThrough_;
  std::vector<float> scratch_;
  std::vector<std::pair<float, int>> candidates_;
  int drawCalls_ = 0, drawn_ = 0, lightsUsed_ = 0, lightsDropped_ = 0;
};

}  // namespace engine::render
