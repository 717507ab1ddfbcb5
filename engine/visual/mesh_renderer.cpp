/*
 * Translates mesh shapes to and from their content names and checks a renderer's fields against
 * its model. Both directions use one name table, indexed by the enum's value.
 */
#include "engine/visual/mesh_renderer.h"

#include <array>

#include "engine/core/reflect.h"

namespace engine {

namespace {
// The order must match MeshShape: get indexes with the enum and set casts the index back, so
// "capsule" at index 2 is MeshShape::Capsule. A new shape needs its name at the same position here
// and in the message in set.
constexpr std::array<const char*, 6> kShapeNames = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};
}

Value Codec<MeshShape>::get(MeshShape s) {
  return kShapeNames[static_cast<size_t>(s)];
}

std::string Codec<MeshShape>::set(const Value& v, MeshShape& out) {
  if (v.is_string())
    for (size_t i = 0; i < kShapeNames.size(); ++i)
      if (v.get<std::string>() == kShapeNames[i]) {
        // Written only on an exact, case-sensitive match; otherwise `out` is left as it was.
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
  t.field("shape", &MeshRenderer::shape)
      .field("color", &MeshRenderer::color)
      .field("model", &MeshRenderer::model)
      .field("part", &MeshRenderer::part)
      .field("material", &MeshRenderer::material)
      .field("texture", &MeshRenderer::texture)
      .field("textureScale", &MeshRenderer::textureScale)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows)
      .validate([](const MeshRenderer& m, const Problems& report) {
        if (!(m.textureScale > 0)) report("textureScale", "must be positive");
        if (!m.model) {
          if (!m.part.empty()) report("part", "names a part but the renderer has no model");
          if (!m.material.empty()) report("material", "names a material but the renderer has no model");
          // The checks below dereference the model, so they must not run without one.
          return;
        }
        if (!m.model->part(m.part))
          report("part", "model \"" + m.model->name() + "\" has no part \"" + m.part + "\" (it has " +
                             m.model->partNames() + ")");
        // A negative index means the model has no such material. An empty name is skipped because
        // it selects the part's own materials.
        if (!m.material.empty() && m.model->material(m.material) < 0)
          report("material", "model \"" + m.model->name() + "\" has no material \"" + m.material +
                                 "\" (it has " + m.model->materialNames() + ")");
      });
}

}  // namespace engine
