#pragma once
// Particles as round camera-facing sprites: the covering ones first, then the glowing ones added on top.
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/internal/gl_program.h"

namespace engine::render {

struct FrameView;

class ParticlePass {
 public:
  bool init(std::string* error);
  ~ParticlePass();
  void draw(const std::vector<ParticleItem>& particles, const FrameView& view);

 private:
  void drawBatch(const std::vector<float>& instances);

  GLuint program_ = 0;
  GLint viewProjection_ = -1, right_ = -1, up_ = -1;
  GlBuffers gl_;
  std::vector<std::pair<float, const ParticleItem*>> covering_;
  std::vector<float> instances_;
};

}  // namespace engine::render
