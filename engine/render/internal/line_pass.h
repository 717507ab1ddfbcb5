#pragma once
// Tracer lines: each polyline becomes a ribbon turned toward the camera, unlit.
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/internal/gl_program.h"

namespace engine::render {

struct FrameView;

class LinePass {
 public:
  bool init(std::string* error);
  ~LinePass();
  void draw(const std::vector<LineItem>& lines, const FrameView& view);

 private:
  GLuint program_ = 0;
  GLint viewProjection_ = -1;
  GlBuffers gl_;
  std::vector<float> vertices_;
};

}  // namespace engine::render
