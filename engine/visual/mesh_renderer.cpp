/*
 * Converts mesh shapes to and from their content names through one table, and lists the renderer's
 * fields for reflection.
 */
#include "engine/visual/mesh_renderer.h"

#include <array>

#include "engine/core/reflect.h"

namespace engine {

namespace {
// Indexed by the enum's value in both directions, so the order must match MeshShape: "capsule" at
// 2 is MeshShape::Capsule.
constexpr std::array<const char*, 6> kShapeNames = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};
}

Value Codec<MeshShape>::get(MeshShape s) {
  return kShapeNames[static_cast<size_t>(s)];
}

std::string Codec<MeshShape>::set(const Value& v, MeshShape& out) {
  if (v.is_string())
    for (size_t i = 0; i < kShapeNames.size(); ++i)
      if (v.get<std::string>() == kShapeNames[i]) {
        // Written only on a match, so a refused value leaves the caller's shape as it was.
        out = static_cast<MeshShape>(i);
        return {};
      }
  std::string why = "expected box, sphere, capsule, cylinder, plane or quad; got ";
  if (v.is_string())
    why.append("\"").append(v.get<std::string>()).append("\"");
  else
    why += value::describe(v);
  return why;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape).field("color", &MeshRenderer::color);
}

}  // namespace engine
