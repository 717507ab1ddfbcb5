/*
 * Translates the world's visual components into plain draw items, appended to the list's meshes,
 * lights, lines and particles in turn. The first three kinds go through one helper that passes
 * over inactive or disabled components; particle systems are asked for their current particles
 * instead. The list is not cleared here, so the caller must start each frame with a fresh one.
 */
#include "app/play/world_draw.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/particle_system.h"

namespace app {
namespace {

namespace render = engine::render;

// Shown components of one class, in hierarchy order.
template <class T, class Visit>
void forShown(const engine::World& world, Visit visit) {
  for (engine::Component* c : world.findComponents(engine::typeOf<T>()))
    if (c->isActiveAndEnabled()) visit(static_cast<T&>(*c));
}

render::Shape shapeOf(engine::MeshShape s) {
  switch (s) {
    case engine::MeshShape::Box:
      return render::Shape::Box;
    case engine::MeshShape::Sphere:
      return render::Shape::Sphere;
    case engine::MeshShape::Capsule:
      return render::Shape::Capsule;
    case engine::MeshShape::Cylinder:
      return render::Shape::Cylinder;
    case engine::MeshShape::Plane:
      return render::Shape::Plane;
    case engine::MeshShape::Quad:
      return render::Shape::Quad;
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators points at a
  // newly added shape; a value without a case is drawn as a box.
  return render::Shape::Box;
}

render::LightKind kindOf(engine::LightType t) {
  switch (t) {
    case engine::LightType::Point:
      return render::LightKind::Point;
    case engine::LightType::Directional:
      return render::LightKind::Directional;
    case engine::LightType::Spot:
      return render::LightKind::Spot;
  }
  return render::LightKind::Point;
}

}  // namespace

void addWorldItems(const engine::World& world, render::DrawList& list) {
  forShown<engine::MeshRenderer>(world, [&](const engine::MeshRenderer& m) {
    list.meshes.push_back({shapeOf(m.shape), m.object().transform().localToWorld(), m.color});
  });
  forShown<engine::Light>(world, [&](const engine::Light& l) {
    const engine::Transform& t = l.object().transform();
    list.lights.push_back(
        {kindOf(l.lightType), t.position(), t.forward(), l.color, l.intensity, l.range, l.spotAngle});
  });
  forShown<engine::LineRenderer>(world, [&](const engine::LineRenderer& l) {
    // One point makes no segment, so shorter lines are left out.
    if (l.positions.size() >= 2) list.lines.push_back({l.positions, l.width, l.color});
  });
  // One buffer serves all the effects to save allocations; it has to be cleared before each, or
  // earlier particles would be added again.
  std::vector<engine::Particle> particles;
  for (engine::Component* c : world.findComponents(engine::typeOf<engine::ParticleSystem>())) {
    auto& effect = static_cast<engine::ParticleSystem&>(*c);
    // Being alive decides here, not the enabled state that forShown tests.
    if (!effect.isAlive()) continue;
    particles.clear();
    effect.particlesNow(particles);
    for (const engine::Particle& p : particles)
      list.particles.push_back({p.position, p.size, p.color, effect.additive});
  }
}

}  // namespace app
