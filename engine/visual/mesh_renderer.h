#pragma once
// A simple shape drawn at its object's placement (scaled with its object's world scale): state only,
// the desktop player draws it. Shown while the component is enabled and its object active.
// Shapes are sized as engines size their primitives: box 1 x 1 x 1, sphere 1 across, capsule and
// cylinder 1 across and 2 tall along y, plane 10 x 10 facing up, quad 1 x 1 facing -z.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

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
  Color color;  ///< alpha below 1 draws it see-through
};

}  // namespace engine
