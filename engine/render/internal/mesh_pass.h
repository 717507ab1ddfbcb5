#pragma once
// Lit meshes, instanced: one draw call per shape for the opaque ones, then the see-through ones
// sorted far to near.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/internal/gl_program.h"

namespace engine::render {

struct FrameView;

class MeshPass {
 public:
  bool init(std::string& error);
  ~MeshPass();
  void draw(const DrawList& list, const FrameView& view);
  int drawCalls() const { return drawCalls_; }
  /// Of the last frame: instances in view, and lights that reach into it.
  int drawn() const { return drawn_; }
  int lightsUsed() const { return lightsUsed_; }

 private:
  struct ShapeBuffers {
    GlBuffers gl;
    GLsizei indexCount = 0;
    bool twoSided = false;
  };
  void uploadLights(const DrawList& list, const FrameView& view);
  void drawInstances(ShapeBuffers& shape, const std::vector<float>& instances);

  GLuint program_ = 0;
  GLint viewProjection_ = -1, ambient_ = -1, lightCount_ = -1, lightPosition_ = -1, lightDirection_ = -1,
        lightColour_ = -1;
  std::array<std::unique_ptr<ShapeBuffers>, kShapeCount> shapes_;
  std::array<std::vector<float>, kShapeCount> opaque_;
  std::vector<std::pair<float, const MeshInstance*>> seeThrough_;
  std::vector<float> scratch_;
  int drawCalls_ = 0, drawn_ = 0, lightsUsed_ = 0;
};

}  // namespace engine::render
