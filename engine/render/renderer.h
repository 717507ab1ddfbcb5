#pragma once
// Draws a DrawList with OpenGL 3.3 core into the current context's default framebuffer.
//
// Order in a frame: the whole drawable is cleared black (the bars around the picture); the camera's
// part of the picture gets its background; opaque meshes, see-through meshes, lines, particles;
// then the UI over the whole picture.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/png_io.h"

namespace engine::render {

struct RenderStats {
  int meshes = 0, lights = 0, lines = 0, particles = 0, uiItems = 0;  ///< in the list
  int meshesInView = 0, lightsInView = 0;  ///< drawn after culling to the camera's view
  int drawCalls = 0;
};

class Renderer {
 public:
  /// Needs a current GL 3.3 context (a Display). `fontFile` may be empty (no text then; see fontError).
  static std::unique_ptr<Renderer> create(const std::filesystem::path& fontFile, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// A PNG as a texture, once per path. 0 and `error` (naming the file) when it cannot be read.
  TextureId loadTexture(const std::filesystem::path& path, std::string& error);
  TextureId addTexture(const RgbaImage& image);
  void textureSize(TextureId id, int& width, int& height) const;

  /// `picture` is the game's picture inside the drawable (pixels, top-left origin), as fitPicture gives.
  void render(const DrawList& list, const Rect& picture, int drawableWidth, int drawableHeight);
  const RenderStats& stats() const { return stats_; }
  /// Why text cannot be drawn, or empty.
  std::string fontError() const;

  /// The drawable as it is now (call before presenting), top row first.
  RgbaImage readPixels(int drawableWidth, int drawableHeight) const;
  /// Waits until the GPU has drawn everything asked of it (for timing).
  void finish() const;

 private:
  struct Passes;
  Renderer();
  std::unique_ptr<Passes> passes_;
  RenderStats stats_;
};

}  // namespace engine::render
