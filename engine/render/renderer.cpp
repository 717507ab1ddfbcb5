/*
 * Draws one frame from a DrawList by running the passes held in Passes, which share one texture
 * store and one glyph atlas. render() clears the drawable, decides whether the world can be seen
 * at all, hands the camera's part of the picture to drawWorld(), and lays the interface over the
 * result. drawWorld() works out the view, lets the mesh pass prepare its lights and shadow map,
 * then draws from opaque to blended, directly or through a smaller frame buffer. Each stage adds
 * to stats_, which starts afresh with every frame. create() must have succeeded first, and the GL
 * context must stay current until the renderer is destroyed.
 */
#include "engine/render/renderer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/render/frame_view.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/line_pass.h"
#include "engine/render/internal/mesh_pass.h"
#include "engine/render/internal/particle_pass.h"
#include "engine/render/internal/sky_pass.h"
#include "engine/render/internal/texture_store.h"
#include "engine/render/internal/ui_pass.h"
#include "engine/render/shaders.h"

namespace engine::render {

// Members are built in the order they are declared and destroyed in reverse, so the textures and
// the atlas have to stand above the mesh and interface passes that are constructed from them.
struct Renderer::Passes {
  explicit Passes(const std::filesystem::path& font) : atlas(font), meshes(textures), ui(atlas, textures) {}
  TextureStore textures;
  GlyphAtlas atlas;
  MeshPass meshes;
  SkyPass sky;
  ShadowPass shadows;
  LinePass lines;
  ParticlePass particles;
  UiPass ui;
  // The smaller world: a frame buffer with a colour texture (grown, never shrunk) and its depth,
  // and the program that stretches it over the picture.
  GLuint frameBuffer = 0, colourTexture = 0, depthBuffer = 0, stretchProgram = 0, stretchArray = 0,
         stretchVertices = 0;
  GLint stretchScale = -1;
  // The size allocated, not the size in use: a frame may fill only the lower left part. Zero makes
  // the first scaled frame allocate.
  int bufferWidth = 0, bufferHeight = 0;
  // Each handle is tested because create() can give up before the stretch program exists, and the
  // frame buffer is only made once a frame is drawn scaled.
  ~Passes() {
    if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
    if (colourTexture) glDeleteTextures(1, &colourTexture);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    if (stretchProgram) glDeleteProgram(stretchProgram);
    if (stretchVertices) glDeleteBuffers(1, &stretchVertices);
    if (stretchArray) glDeleteVertexArrays(1, &stretchArray);
  }
};

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* renderPassName(RenderPass pass) {
  // Indexed by the enum's value, so the names must keep the order of RenderPass. A name left out
  // would leave a null pointer at the end, not a compile error.
  static const char* const kNames[kRenderPassCount] = {"clear",   "shadow map",  "opaque", "sky",
                                                       "shadows", "see-through", "lines",  "particles",
                                                       "stretch", "interface"};
  const auto i = static_cast<int>(pass);
  return i >= 0 && i < kRenderPassCount ? kNames[i] : "?";
}

Renderer::Renderer() = default;

// Charges the time since the last mark to this pass and moves the mark. Passes that drew nothing
// must still report, or their share falls to the next one. It adds rather than assigns because
// Clear reports twice in a frame with a world: once for the drawable, once for the camera's
// background.
void Renderer::passDone(RenderPass pass) {
  if (!passTiming_) return;
  glFinish();
  const double t = now();
  stats_.passSeconds[static_cast<int>(pass)] += static_cast<float>(t - passStart_);
  passStart_ = t;
}

Renderer::~Renderer() {
  // The atlas has to go while the font library is still running, so the passes are dropped before
  // TTF_Quit.
  passes_.reset();
  TTF_Quit();
}

std::unique_ptr<Renderer> Renderer::create(const std::filesystem::path& fontFile, std::string* error) {
  if (TTF_Init() != 0) {
    if (error) *error = std::string("cannot start the font library: ") + TTF_GetError();
    return nullptr;
  }
  // The constructor is private, out of make_unique's reach. From here on a failed step just
  // returns null: destroying r frees what was made and balances TTF_Init.
  std::unique_ptr<Renderer> r(new Renderer());
  r->passes_ = std::make_unique<Passes>(fontFile);
  Passes& p = *r->passes_;
  if (!p.meshes.init(error) || !p.sky.init(error) || !p.shadows.init(error) || !p.lines.init(error) ||
      !p.particles.init(error) || !p.ui.init(error))
    return nullptr;
  p.stretchProgram = buildProgram("stretch", shaders::kStretchVertex, shaders::kStretchFragment, error);
  if (!p.stretchProgram) return nullptr;
  p.stretchScale = glGetUniformLocation(p.stretchProgram, "uScale");
  glGenVertexArrays(1, &p.stretchArray);
  glGenBuffers(1, &p.stretchVertices);
  // One triangle larger than the screen: its corners at 3 lie outside and are clipped. The vertex
  // shader turns -1 to 1 into texture coordinates 0 to 1, so the visible part reads exactly the
  // picture, with no diagonal seam.
  const float corners[] = {-1, -1, 3, -1, -1, 3};
  glBindVertexArray(p.stretchArray);
  glBindBuffer(GL_ARRAY_BUFFER, p.stretchVertices);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  floatAttribute(0, 2, 2, 0);
  glBindVertexArray(0);
  return r;
}

TextureId Renderer::loadTexture(const std::filesystem::path& path, std::string* error) {
  return passes_->textures.load(path, error);
}

TextureId Renderer::addTexture(const RgbaImage& image, bool repeating, std::string* error) {
  return passes_->textures.add(image, repeating, error);
}

MeshId Renderer::addMesh(const MeshData& mesh) {
  return passes_->meshes.addMesh(mesh);
}

void Renderer::setWorldScale(float scale) {
  worldScale_ = clamp(scale, 0.25f, 1.0f);
}

void Renderer::setShadowQuality(ShadowQuality quality) {
  shadowQuality_ = quality;
}

// Gives what is really drawn, not what was asked: the request stays stored, but without a shadow
// map the answer is Blobs.
ShadowQuality Renderer::shadowQuality() const {
  return passes_->meshes.hasShadowMap() ? shadowQuality_ : ShadowQuality::Blobs;
}

void Renderer::textureSize(TextureId id, int& width, int& height) const {
  passes_->textures.size(id, width, height);
}

std::string Renderer::fontError() const {
  return passes_->atlas.error();
}

std::string Renderer::shadowMapError() const {
  return passes_->meshes.shadowMapError();
}

// Item rectangles are measured from the picture's own corner, so they are held against 0 and its
// size, never against picture.x or picture.y. For a 1280 by 720 picture, an item 1279 wide does
// not cover it. Texture 0 means plain colour, so only the alpha counts.
bool Renderer::coversPicture(const UiItem& item, const Rect& picture) const {
  return item.text.empty() && item.color.a >= 1 && item.rect.x <= 0 && item.rect.y <= 0 &&
         item.rect.x + item.rect.w >= picture.w && item.rect.y + item.rect.h >= picture.h &&
         (item.texture == 0 || passes_->textures.opaque(item.texture));
}

void Renderer::render(const DrawList& list, const Rect& picture, int drawableWidth, int drawableHeight) {
  Passes& p = *passes_;
  stats_ = RenderStats{};
  stats_.meshes = static_cast<int>(list.meshes.size()), stats_.lights = static_cast<int>(list.lights.size());
  stats_.lines = static_cast<int>(list.lines.size()),
  stats_.particles = static_cast<int>(list.particles.size());
  stats_.uiItems = static_cast<int>(list.ui.size());
  if (passTiming_) {
    glFinish();  // what came before the frame is not its passes'
    passStart_ = now();
  }
  // glClear obeys the scissor rectangle, so one left on would keep the bars from being cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth, drawableHeight);
  // The bars around the picture are black. A camera that fills a picture that fills the drawable
  // clears (or, drawn smaller, covers) all of it itself, so there is nothing to clear here.
  // A picture over the whole of it, opaque (a splash, a loading screen) hides the world and the
  // interface under it: they are not drawn.
  size_t firstSeen = 0;
  bool hidden = false;
  // Runs from the topmost item down and stops at the first that covers. With five items of which 1
  // and 3 cover, firstSeen is 3 and items 0 to 2 are skipped. The test comes before the decrement,
  // so an empty list never wraps the unsigned index.
  for (size_t i = list.ui.size(); i-- > 0 && !hidden;)
    if (coversPicture(list.ui[i], picture)) firstSeen = i, hidden = true;
  const bool worldSeen = list.hasCamera && !hidden;
  const bool covered =
      worldSeen && picture.x <= 0 && picture.y <= 0 && picture.w >= static_cast<float>(drawableWidth) &&
      picture.h >= static_cast<float>(drawableHeight) && list.camera.viewport == Rect{0, 0, 1, 1};
  if (!covered) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  passDone(RenderPass::Clear);
  if (picture.w <= 0 || picture.h <= 0) return;
  // GL counts rows from the bottom.
  const float pictureBottom = static_cast<float>(drawableHeight) - (picture.y + picture.h);

  if (worldSeen) {
    const CameraView& cam = list.camera;
    Rect vp{clamp01(cam.viewport.x), clamp01(cam.viewport.y), 0, 0};
    // The size is cut to what is left beyond the corner: x 0.75 with width 0.5 becomes width 0.25.
    // The viewport's y counts upwards from the picture's bottom edge.
    vp.w = clamp(cam.viewport.w, 0.0f, 1.0f - vp.x), vp.h = clamp(cam.viewport.h, 0.0f, 1.0f - vp.y);
    auto x = static_cast<GLint>(std::lround(picture.x + vp.x * picture.w));
    auto y = static_cast<GLint>(std::lround(pictureBottom + vp.y * picture.h));
    auto w = static_cast<GLsizei>(std::lround(vp.w * picture.w)),
         h = static_cast<GLsizei>(std::lround(vp.h * picture.h));
    // A sliver can round to no pixels at all; drawWorld() divides by h, so it must not be called
    // then.
    if (w > 0 && h > 0) drawWorld(list, x, y, w, h);
  }

  glViewport(static_cast<GLint>(picture.x), static_cast<GLint>(pictureBottom),
             static_cast<GLsizei>(picture.w), static_cast<GLsizei>(picture.h));
  p.ui.draw(list.ui, firstSeen, picture.w, picture.h);
  stats_.drawCalls += p.ui.drawCalls();
  passDone(RenderPass::Interface);
}

// The camera's part of the picture: straight into the window at full scale, or drawn smaller into
// a frame buffer of our own and stretched over it.
void Renderer::drawWorld(const DrawList& list, int x, int y, int w, int h) {
  Passes& p = *passes_;
  const CameraView& cam = list.camera;
  int sw = w, sh = h;
  bool scaled = worldScale_ < 0.999f;
  if (scaled) {
    // At least one pixel a side: a width of 1 at scale 0.25 would round to 0. A part of 1280 by
    // 720 at 0.5 is drawn at 640 by 360.
    sw = std::max(1, static_cast<int>(std::lround(w * worldScale_)));
    sh = std::max(1, static_cast<int>(std::lround(h * worldScale_)));
  }
  FrameView view;
  Mat4 cameraToWorld = Mat4::trs(cam.position, cam.rotation, Vec3::one());
  // The projection needs 0 < near < far. Both given as 0 become 0.001 and 0.002.
  float nearPlane = std::max(cam.nearPlane, 1e-3f), farPlane = std::max(cam.farPlane, nearPlane + 1e-3f);
  // The aspect comes from the full size, because that is the shape finally seen. 101 by 50 at 0.25
  // is drawn as 25 by 13, whose own ratio is 1.92 instead of 2.02.
  const Mat4 projection =
      Mat4::perspective(clamp(cam.fieldOfView, 1.0f, 179.0f), static_cast<float>(w) / static_cast<float>(h),
                        nearPlane, farPlane);
  view.viewProjection = projection * cameraToWorld.inverse();
  // The camera's position is left out, since the sky depends only on where it looks.
  view.rotationProjection = projection * Mat4::trs({}, cam.rotation, Vec3::one()).inverse();
  view.cameraPosition = cam.position;
  view.cameraForward = cam.rotation * Vec3::forward();
  view.cameraRight = cam.rotation * Vec3::right();
  view.cameraUp = cam.rotation * Vec3::up();
  // The height of one drawn row at distance 1; multiply by the distance for others. At 90 degrees
  // and 720 rows it is 2 / 720, about 0.0028, and twice that at half scale.
  view.unitsPerPixel =
      2 * std::tan(clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad) / static_cast<float>(sh);
  // The lights, and the main light's shadow map (drawn into a frame buffer of its own).
  p.meshes.setShadowMap(shadowQuality_ == ShadowQuality::Map);
  // Must run before our frame buffer is bound, as it binds another for the shadow map. At full
  // scale nothing below binds the window again, so it has to leave the window bound.
  p.meshes.prepare(list, view);
  passDone(RenderPass::ShadowMap);
  if (scaled) {
    if (!p.frameBuffer) {
      glGenFramebuffers(1, &p.frameBuffer);
      glGenTextures(1, &p.colourTexture);
      glGenRenderbuffers(1, &p.depthBuffer);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, p.frameBuffer);
    if (sw > p.bufferWidth ||
        sh > p.bufferHeight) {  // grown to the largest asked for, so scaling never reallocates
      // Sized by the full w and h although only sw and sh are needed now. 1280 by 720 at 0.5
      // allocates all of it, so a later 0.75 (960 by 540) fits.
      p.bufferWidth = std::max(p.bufferWidth, w), p.bufferHeight = std::max(p.bufferHeight, h);
      glBindTexture(GL_TEXTURE_2D, p.colourTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.bufferWidth, p.bufferHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      // The default filter expects mipmaps, which this texture lacks; without this line it could
      // not be sampled.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindRenderbuffer(GL_RENDERBUFFER, p.depthBuffer);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, p.bufferWidth, p.bufferHeight);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.colourTexture, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, p.depthBuffer);
      glBindTexture(GL_TEXTURE_2D, 0);  // never bound while the world draws into it (see below)
    }
    // If the driver refuses the buffer, this frame goes straight into the window at full size, and
    // the statistics report scale 1.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      scaled = false, sw = w, sh = h;
    }
  }
  const int ox = scaled ? 0 : x, oy = scaled ? 0 : y;
  glViewport(ox, oy, sw, sh);
  // The viewport does not limit glClear, but the scissor does: it keeps the background colour
  // inside the camera's part.
  glScissor(ox, oy, sw, sh);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  passDone(RenderPass::Clear);
  p.meshes.drawOpaque(list, view);
  passDone(RenderPass::Opaque);
  p.sky.draw(list.environment, view, ox, oy, sw, sh);
  passDone(RenderPass::Sky);
  // The blob shadows stand in where the main light's shadows are not drawn from the map.
  const bool blobs = !p.meshes.shadowMapDrawn() && !list.shadows.empty();
  if (blobs) p.shadows.draw(list.shadows, view);
  passDone(RenderPass::Shadows);
  // Takes no list, so it relies on what the mesh pass kept from earlier in this frame. It follows
  // the sky and blob shadows so that it blends over both.
  p.meshes.drawSeeThrough();
  passDone(RenderPass::SeeThrough);
  p.lines.draw(list.lines, view);
  passDone(RenderPass::Lines);
  p.particles.draw(list.particles, view);
  passDone(RenderPass::Particles);
  stats_.meshesInView = p.meshes.drawn(), stats_.lightsInView = p.meshes.lightsUsed();
  stats_.lightsDropped = p.meshes.lightsDropped();
  stats_.worldScale = scaled ? worldScale_ : 1.0f;
  stats_.shadowCasters = p.meshes.shadowCasters(), stats_.shadowReceivers = p.meshes.shadowReceivers();
  stats_.drawCalls += p.meshes.drawCalls() + (list.environment.sky ? 1 : 0) + (blobs ? 1 : 0) +
                      (list.lines.empty() ? 0 : 1) + (list.particles.empty() ? 0 : 2);
  // The scissor still has the smaller size and would cut off the stretched picture, and the
  // interface after it.
  glDisable(GL_SCISSOR_TEST);
  if (scaled) {  // a textured triangle is much cheaper than a stretching blit in software GL
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(x, y, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(p.stretchProgram);
    // The used share of the texture: 640 of 1280 gives 0.5, so the shader reads only its lower
    // left part.
    glUniform2f(p.stretchScale, static_cast<float>(sw) / static_cast<float>(p.bufferWidth),
                static_cast<float>(sh) / static_cast<float>(p.bufferHeight));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p.colourTexture);
    glBindVertexArray(p.stretchArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Left bound, the next frame's world would sample the texture it draws into: WebGL refuses such
    // a draw (a feedback loop), even where no pixel reads it.
    glBindTexture(GL_TEXTURE_2D, 0);
    passDone(RenderPass::Stretch);
  }
}

void Renderer::finish() const {
  glFinish();
}

RgbaImage Renderer::readPixels(int drawableWidth, int drawableHeight) const {
  RgbaImage image;
  if (drawableWidth <= 0 || drawableHeight <= 0) return image;
  image.width = drawableWidth, image.height = drawableHeight;
  const size_t rowBytes = static_cast<size_t>(drawableWidth) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * drawableHeight);
  // Rows must come tightly packed, whatever was set before: under an alignment of 8, a row of 3
  // pixels (12 bytes) would be padded to 16 and shift those after it.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, drawableWidth, drawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  for (int y = 0; y < drawableHeight; ++y) {
    // GL hands over the bottom row first. With a height of 3, row 0 of the image is taken from row
    // 2.
    const std::uint8_t* src = &bottomUp[rowBytes * (drawableHeight - 1 - y)];
    std::uint8_t* dst = &image.pixels[rowBytes * y];
    std::copy_n(src, rowBytes, dst);
    for (size_t x = 3; x < rowBytes; x += 4)
      dst[x] = 255;  // the window is opaque whatever blending left there
  }
  return image;
}

}  // namespace engine::render
