#include "engine/render/renderer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/frame_view.h"
#include "engine/render/internal/gl.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/internal/line_pass.h"
#include "engine/render/internal/mesh_pass.h"
#include "engine/render/internal/particle_pass.h"
#include "engine/render/internal/texture_store.h"
#include "engine/render/internal/ui_pass.h"

namespace engine::render {

struct Renderer::Passes {
  explicit Passes(const std::filesystem::path& font) : atlas(font), ui(atlas, textures) {}
  TextureStore textures;
  GlyphAtlas atlas;
  MeshPass meshes;
  LinePass lines;
  ParticlePass particles;
  UiPass ui;
};

Renderer::Renderer() = default;

Renderer::~Renderer() {
  passes_.reset();
  TTF_Quit();
}

std::unique_ptr<Renderer> Renderer::create(const std::filesystem::path& fontFile, std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  r->passes_ = std::make_unique<Passes>(fontFile);
  Passes& p = *r->passes_;
  if (!p.meshes.init(error) || !p.lines.init(error) || !p.particles.init(error) || !p.ui.init(error))
    return nullptr;
  return r;
}

TextureId Renderer::loadTexture(const std::filesystem::path& path, std::string& error) {
  return passes_->textures.load(path, error);
}

TextureId Renderer::addTexture(const RgbaImage& image) {
  return passes_->textures.add(image);
}

void Renderer::textureSize(TextureId id, int& width, int& height) const {
  passes_->textures.size(id, width, height);
}

std::string Renderer::fontError() const {
  return passes_->atlas.error();
}

void Renderer::render(const DrawList& list, const Rect& picture, int drawableWidth, int drawableHeight) {
  Passes& p = *passes_;
  stats_ = {static_cast<int>(list.meshes.size()),
            static_cast<int>(list.lights.size()),
            static_cast<int>(list.lines.size()),
            static_cast<int>(list.particles.size()),
            static_cast<int>(list.ui.size()),
            0,
            0,
            0};
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (picture.w <= 0 || picture.h <= 0) return;
  // GL counts rows from the bottom.
  const float pictureBottom = static_cast<float>(drawableHeight) - (picture.y + picture.h);

  if (list.hasCamera) {
    const CameraView& cam = list.camera;
    Rect vp{clamp01(cam.viewport.x), clamp01(cam.viewport.y), 0, 0};
    vp.w = clamp(cam.viewport.w, 0.0f, 1.0f - vp.x), vp.h = clamp(cam.viewport.h, 0.0f, 1.0f - vp.y);
    auto x = static_cast<GLint>(std::lround(picture.x + vp.x * picture.w));
    auto y = static_cast<GLint>(std::lround(pictureBottom + vp.y * picture.h));
    auto w = static_cast<GLsizei>(std::lround(vp.w * picture.w)),
         h = static_cast<GLsizei>(std::lround(vp.h * picture.h));
    if (w > 0 && h > 0) {
      glViewport(x, y, w, h);
      glScissor(x, y, w, h);
      glEnable(GL_SCISSOR_TEST);
      glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      FrameView view;
      Mat4 cameraToWorld = Mat4::trs(cam.position, cam.rotation, Vec3::one());
      float nearPlane = std::max(cam.nearPlane, 1e-3f), farPlane = std::max(cam.farPlane, nearPlane + 1e-3f);
      view.viewProjection =
          Mat4::perspective(clamp(cam.fieldOfView, 1.0f, 179.0f),
                            static_cast<float>(w) / static_cast<float>(h), nearPlane, farPlane) *
          cameraToWorld.inverse();
      view.cameraPosition = cam.position;
      view.cameraForward = cam.rotation * Vec3::forward();
      view.cameraRight = cam.rotation * Vec3::right();
      view.cameraUp = cam.rotation * Vec3::up();
      view.unitsPerPixel =
          2 * std::tan(clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad) / static_cast<float>(h);
      p.meshes.draw(list, view);
      p.lines.draw(list.lines, view);
      p.particles.draw(list.particles, view);
      stats_.meshesInView = p.meshes.drawn(), stats_.lightsInView = p.meshes.lightsUsed();
      stats_.drawCalls +=
          p.meshes.drawCalls() + (list.lines.empty() ? 0 : 1) + (list.particles.empty() ? 0 : 2);
      glDisable(GL_SCISSOR_TEST);
    }
  }

  glViewport(static_cast<GLint>(picture.x), static_cast<GLint>(pictureBottom),
             static_cast<GLsizei>(picture.w), static_cast<GLsizei>(picture.h));
  p.ui.draw(list.ui, picture.w, picture.h);
  stats_.drawCalls += p.ui.drawCalls();
}

void Renderer::finish() const { glFinish(); }

RgbaImage Renderer::readPixels(int drawableWidth, int drawableHeight) const {
  RgbaImage image;
  if (drawableWidth <= 0 || drawableHeight <= 0) return image;
  image.width = drawableWidth, image.height = drawableHeight;
  const size_t rowBytes = static_cast<size_t>(drawableWidth) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * drawableHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, drawableWidth, drawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  for (int y = 0; y < drawableHeight; ++y) {
    const std::uint8_t* src = &bottomUp[rowBytes * (drawableHeight - 1 - y)];
    std::uint8_t* dst = &image.pixels[rowBytes * y];
    std::copy_n(src, rowBytes, dst);
    for (size_t x = 3; x < rowBytes; x += 4)
      dst[x] = 255;  // the window is opaque whatever blending left there
  }
  return image;
}

}  // namespace engine::render
