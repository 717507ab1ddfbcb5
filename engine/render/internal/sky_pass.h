#pragma once
// The sky behind the world (where nothing was drawn) and the soft shadows on the ground.
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/internal/gl_program.h"

namespace engine::render {

struct FrameView;

class SkyPass {
 public:
  bool init(std::string* error);
  ~SkyPass();
  /// After the opaque world: fills only what is still at the far plane.
  void draw(const Environment& env, const FrameView& view);

 private:
  GlBuffers gl_;
  GLuint program_ = 0;
  GLint inverse_ = -1, camera_ = -1, top_ = -1, horizon_ = -1, bottom_ = -1, moon_ = -1, fog_ = -1;
};

class ShadowPass {
 public:
  bool init(std::string* error);
  ~ShadowPass();
  /// After the opaque world, before what is see-through.
  void draw(const std::vector<ShadowItem>& shadows, const FrameView& view);

 private:
  GlBuffers gl_;
  GLuint program_ = 0;
  GLint viewProjection_ = -1;
  std::vector<float> instances_;
};

}  // namespace engine::render
