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
  /// After the opaque world: fills only what is still at the far plane of the view, which has
  /// `width` x `height` pixels from (`x`, `y`) of the current target.
  void draw(const Environment& env, const FrameView& view, int x, int y, int width, int height);
  /// Whether the last draw had to paint the sky afresh (the view turned, or the sky changed).
  bool repainted() const { return repainted_; }

 private:
  /// What the sky's picture depends on: the view's turn and projection, its size and the sky.
  struct Key {
    float rotationProjection[16] = {};
    int width = 0, height = 0;
    float sky[16] = {};
    bool operator==(const Key&) const = default;
  };
  void paint(const Environment& env, const FrameView& view, int width, int height);
  GlBuffers gl_;
  GLuint program_ = 0, copyProgram_ = 0;
  GLint inverse_ = -1, top_ = -1, horizon_ = -1, bottom_ = -1, moon_ = -1, fog_ = -1, origin_ = -1;
  GLuint frameBuffer_ = 0, picture_ = 0;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  Key key_;
  bool painted_ = false, repainted_ = false;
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
