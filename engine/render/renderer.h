#pragma once
// Draws a DrawList with OpenGL 3.3 core into the current context's default framebuffer.
//
// Order in a frame: the whole drawable is cleared black (the bars around the picture); the camera's
// part of the picture gets its background; opaque meshes, see-through meshes, lines, particles;
// then the UI over the whole picture.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/png_io.h"

namespace engine::render {

/// The passes of a frame, in the order they are drawn.
enum class RenderPass {
  Clear,
  ShadowMap,
  Opaque,
  Sky,
  Shadows,
  SeeThrough,
  Lines,
  Particles,
  Stretch,
  Interface
};
constexpr int kRenderPassCount = 10;
/// A pass's name as the statistics print it ("opaque", "see-through", ...).
const char* renderPassName(RenderPass pass);

struct RenderStats {
  int meshes = 0, lights = 0, lines = 0, particles = 0, uiItems = 0;  ///< in the list
  int meshesInView = 0, lightsInView = 0;  ///< drawn after culling to the camera's view
  int drawCalls = 0;
  int lightsDropped = 0;  ///< in view but over what a frame affords
  /// Things drawn into the main light's shadow map, and things drawn that looked in it (0 and 0: the
  /// frame's shadows were blobs, or it had no main light).
  int shadowCasters = 0, shadowReceivers = 0;
  float worldScale = 1;  ///< of the picture's resolution the world was drawn at
  /// Seconds each pass took, GPU work included (only while `setPassTiming` is on; zeros otherwise).
  std::array<float, kRenderPassCount> passSeconds{};
};

/// How the shadows of the frame's main light (its first directional light) are drawn: from a shadow map,
/// where characters, cars and props cast real shadows onto everything; or as the list's blob shadows
/// (`ShadowItem`), the cheapest, which the map replaces.
enum class ShadowQuality : std::uint8_t { Blobs, Map };

class Renderer {
 public:
  /// Needs a current GL 3.3 context (a Display). `fontFile` may be empty (no text then; see fontError).
  static std::unique_ptr<Renderer> create(const std::filesystem::path& fontFile, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// A PNG as a texture, once per path. 0 and `error` (naming the file) when it cannot be read.
  TextureId loadTexture(const std::filesystem::path& path, std::string* error);
  /// `repeating`: wraps and is mipmapped (world surfaces); otherwise clamped (pictures). All textures
  /// together hold at most picture::kMaxBytes: past that, 0 and `error` (when given).
  TextureId addTexture(const RgbaImage& image, bool repeating = false, std::string* error = nullptr);
  /// A mesh to draw by id in MeshInstance::mesh; its surfaces' textures must already be added.
  MeshId addMesh(const MeshData& mesh);
  /// The world is drawn at this share of the picture's resolution (0.25 to 1) and stretched over
  /// it; the interface always at full resolution. Hosts lower it when frames run long.
  void setWorldScale(float scale);
  float worldScale() const { return worldScale_; }
  /// Map unless asked otherwise. A GL that cannot draw depth into a texture gets blobs whatever is asked.
  void setShadowQuality(ShadowQuality quality);
  ShadowQuality shadowQuality() const;
  void textureSize(TextureId id, int& width, int& height) const;

  /// `picture` is the game's picture inside the drawable (pixels, top-left origin), as fitPicture gives.
  void render(const DrawList& list, const Rect& picture, int drawableWidth, int drawableHeight);
  const RenderStats& stats() const { return stats_; }
  /// Why text cannot be drawn, or empty.
  std::string fontError() const;
  /// Why this GL has no shadow map (the shadows are blobs then); empty when it has one.
  std::string shadowMapError() const;

  /// The drawable as it is now (call before presenting), top row first.
  RgbaImage readPixels(int drawableWidth, int drawableHeight) const;
  /// Waits until the GPU has drawn everything asked of it (for timing).
  void finish() const;
  /// Times each pass (RenderStats::passSeconds) by waiting for the GPU after it. The waits cost a
  /// little themselves, so the frame as a whole runs slower than it does without them.
  void setPassTiming(bool on) { passTiming_ = on; }

 private:
  struct Passes;
  Renderer();
  void drawWorld(const DrawList& list, int x, int y, int w, int h);
  /// Whether the interface item hides the whole picture (opaque, over all of it).
  bool coversPicture(const UiItem& item, const Rect& picture) const;
  void passDone(RenderPass pass);
  std::unique_ptr<Passes> passes_;
  RenderStats stats_;
  float worldScale_ = 1;
  ShadowQuality shadowQuality_ = ShadowQuality::Map;
  bool passTiming_ = false;
  double passStart_ = 0;
};

}  // namespace engine::render
