#pragma once
// What the renderer draws in one frame: plain data, filled by the host from the scene each frame.
// World items are in world units (y up, left-handed, as engine/core/math.h); UI items in screen pixels
// of the game picture with the origin at its top-left corner and y down.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::render {

/// A mesh for Renderer::addMesh: triangles in runs, each run in one material (a colour, times a
/// picture when it has one). Positions in the object's space; triangles wound clockwise seen from
/// outside (cross(b - a, c - a) points out), as the shapes are.
struct MeshData {
  struct Vertex {
    Vec3 position, normal;
    float u = 0, v = 0;
  };
  struct Surface {
    std::uint32_t firstIndex = 0, indexCount = 0;
    Color colour;
    std::uint32_t texture = 0;  ///< a TextureId, or 0
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Surface> surfaces;
  Vec3 centre;  ///< a sphere around every vertex, for culling
  float radius = 0;
};

/// The generated meshes, sized as engines usually size their primitives:
/// box 1 x 1 x 1; sphere diameter 1; capsule and cylinder radius 0.5 and height 2 along y;
/// plane 10 x 10 in xz facing +y; quad 1 x 1 in xy facing -z. All centred on the origin.
enum class Shape : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad };
constexpr int kShapeCount = 6;

/// 0 is no mesh (the instance's shape); other ids come from Renderer::addMesh and stay valid as long
/// as the renderer lives.
using MeshId = std::uint32_t;
/// 0 is no texture (a plain colour); other ids come from Renderer::loadTexture or addTexture and stay
/// valid as long as the renderer lives.
using TextureId = std::uint32_t;

struct MeshInstance {
  Shape shape = Shape::Box;
  Mat4 model;                  ///< object to world
  Color color;                 ///< alpha below 1 draws it see-through, after the opaque ones
  MeshId mesh = 0;             ///< drawn instead of the shape when not 0
  TextureId texture = 0;       ///< on a shape: laid on in world space (repeating textures only)
  float textureScale = 1;      ///< world units per repeat of that texture
  bool castsShadow = true;     ///< into the main light's shadow map (opaque ones only)
  bool receivesShadow = true;  ///< looks in that map
};

/// A soft round shadow lying on the ground (a character's).
struct ShadowItem {
  Vec3 position;          ///< on the ground
  float radius = 0.5f;    ///< world units
  float strength = 0.6f;  ///< darkening at the centre, 0 to 1
};

/// The sky and the air: a sky graded from the horizon up (instead of the camera's flat background)
/// and fog that fades what is far into the fog colour.
struct Environment {
  bool sky = false;
  Color skyTop{0.05f, 0.06f, 0.14f, 1}, skyHorizon{0.45f, 0.30f, 0.32f, 1}, skyBottom{0.08f, 0.07f, 0.09f, 1};
  Vec3 moonDirection{0.3f, 0.35f, 1};  ///< towards the moon; zero for none
  bool fog = false;
  Color fogColour{0.25f, 0.2f, 0.24f, 1};
  float fogStart = 20, fogEnd = 120;  ///< world units from the camera
};

enum class LightKind : std::uint8_t { Directional, Point, Spot };

struct LightItem {
  LightKind kind = LightKind::Point;
  Vec3 position;            ///< world position (point and spot)
  Vec3 direction{0, 0, 1};  ///< direction the light travels (directional and spot), unit length
  Color color;
  float intensity = 1;   ///< multiplies the colour; 0 contributes nothing
  float range = 10;      ///< world units; point and spot lights reach no further
  float spotAngle = 30;  ///< full cone angle in degrees (spot)
  int priority = 0;      ///< when a frame has more lights than it can afford, higher ones are kept first
};

/// A polyline drawn as a camera-facing ribbon, unlit.
struct LineItem {
  std::vector<Vec3> points;
  float width = 0.05f;  ///< world units
  Color color;
};

/// One particle: a round soft sprite facing the camera.
struct ParticleItem {
  Vec3 position;
  float size = 0.2f;  ///< diameter in world units
  Color color;
  bool additive = false;  ///< adds light (sparks, fire) instead of covering (smoke, blood)
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const Rect&) const = default;
};

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

/// A UI rectangle: a texture (or plain colour) stretched over `rect`, or, when `text` is not empty,
/// that text laid out inside `rect`. Drawn in list order, later ones on top.
struct UiItem {
  Rect rect;    ///< screen pixels, top-left origin, y down
  Color color;  ///< multiplies the texture or the glyphs; alpha already cross-faded
  TextureId texture = 0;
  Rect uv{0, 0, 1, 1};  ///< part of the texture, in [0, 1], v down from the top row
  std::string text;     ///< UTF-8; '\n' breaks lines; long lines wrap at spaces
  float fontSize = 14;  ///< pixels
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
};

struct CameraView {
  Vec3 position;
  Quat rotation;           ///< looks along its +z
  float fieldOfView = 60;  ///< vertical, degrees
  float nearPlane = 0.3f, farPlane = 1000;
  Rect viewport{0, 0, 1, 1};  ///< normalised part of the picture, origin bottom-left
  Color background{0.19f, 0.30f, 0.47f, 1};
};

struct DrawList {
  bool hasCamera = false;  ///< without a camera only the background and the UI are drawn
  CameraView camera;
  Color ambient{0.25f, 0.25f, 0.28f, 1};
  Environment environment;
  std::vector<MeshInstance> meshes;
  std::vector<ShadowItem> shadows;
  std::vector<LightItem> lights;
  std::vector<LineItem> lines;
  std::vector<ParticleItem> particles;
  std::vector<UiItem> ui;

  void clear() {
    hasCamera = false;
    environment = Environment{};
    meshes.clear(), shadows.clear(), lights.clear(), lines.clear(), particles.clear(), ui.clear();
  }
};

}  // namespace engine::render
