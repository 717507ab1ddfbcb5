#pragma once
// A simple shape drawn at its object's placement (scaled with its object's world scale): state only,
// the desktop player draws it. Shown while the component is enabled and its object active.
// Shapes are sized as engines size their primitives: box 1 x 1 x 1, sphere 1 across, capsule and
// cylinder 1 across and 2 tall along y, plane 10 x 10 facing up, quad 1 x 1 facing -z.
// With a model it draws that model's part instead of the shape, in the part's materials (or the one
// material named), tinted by the colour. A shape may wear a texture laid on in world space, one
// repeat every `textureScale` world units whatever the object's scale (walls, streets).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_assets.h"
#include "engine/visual/model.h"

namespace engine {

enum class MeshShape : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// Written in content as "box", "sphere", "capsule", "cylinder", "plane" or "quad".
template <>
struct Codec<MeshShape> {
  static std::string typeName() { return "shape"; }
  static Value get(MeshShape s);
  static std::string set(const Value& v, MeshShape& out);
};

class MeshRenderer : public Component {
  SHAMBLE_COMPONENT(MeshRenderer)

 public:
  MeshShape shape = MeshShape::Box;
  Color color;  ///< alpha below 1 draws it see-through; multiplies the model's or texture's colours
  std::shared_ptr<const Model> model;  ///< drawn instead of the shape when set
  std::string part;                    ///< the model's part (node) to draw; empty: its first
  std::string material;                ///< one of the model's materials for every surface; empty: their own
  std::shared_ptr<const Texture> texture;  ///< on a shape, in world space
  float textureScale = 1;                  ///< world units per repeat of the texture; > 0
  bool castShadows = true;     ///< throws a shadow in the main light (opaque ones, up to a house's size)
  bool receiveShadows = true;  ///< shows the shadows that fall on it
};

}  // namespace engine
