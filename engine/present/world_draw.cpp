/*
 * Reads the world's visual components once per call and appends a plain draw item for each thing
 * to show, so the renderer needs no access to the components. Enabled components are visited class
 * by class through one helper, and small converters map the engine's enums to the renderer's.
 * Meshes and textures come from the model cache, and blob shadows query physics to find the
 * ground. The draw list is only added to, apart from the environment and ambient light, which are
 * overwritten.
 */
#include "engine/present/world_draw.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/visual/environment.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/particle_system.h"

namespace engine::present {
namespace {

namespace render = engine::render;

// Shown components of one class, in hierarchy order.
template <class T, class Visit>
void forShown(const engine::World& world, Visit visit) {
  // The cast relies on findComponents() returning only components of the type asked for.
  for (engine::Component* c : world.findComponents(engine::typeOf<T>()))
    if (c->isActiveAndEnabled()) visit(static_cast<T&>(*c));
}

render::Shape shapeOf(engine::MeshShape s) {
  // There is no default case, so a compiler can warn when a new shape is not handled; a value
  // outside the enum becomes a box.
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
  return render::Shape::Box;
}

render::LightKind kindOf(engine::LightType t) {
  // Handled like the shapes: a value outside the enum falls through to a point light.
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

// The nearest ground below a shadow's object: the first hit of a ray down that is not a moving
// body (the character's own colliders are on bodies); nothing within reach: no shadow.
bool groundBelow(engine::World& world, engine::Vec3 from, engine::Vec3& ground) {
  // The ray starts half a unit above the object so that a floor level with its origin is still
  // hit. At 4 units long it reaches 3.5 below the origin.
  auto hits = engine::Physics::raycastAll(
      world, engine::Ray{from + engine::Vec3{0, 0.5f, 0}, engine::Vec3{0, -1, 0}}, 4.0f);
  // The starting value lies far beyond the ray's reach and so doubles as the mark for no hit. All
  // hits are compared, so their order does not matter, and `ground` is left untouched when none
  // qualifies.
  float best = 1e9f;
  for (const engine::RaycastHit& h : hits)
    if (!h.rigidbody() && h.collider && !h.collider->isTrigger && h.distance < best)
      best = h.distance, ground = h.point;
  return best < 1e9f;
}

void addEnvironment(const engine::World& world, render::DrawList& list) {
  // The visit cannot be broken off, so the flag makes later environments do nothing. With none
  // shown, the list keeps the sky, fog and ambient light it came with.
  bool found = false;
  forShown<engine::Environment>(world, [&](const engine::Environment& e) {
    if (found) return;
    found = true;
    render::Environment& out = list.environment;
    out.sky = true;
    out.skyTop = e.skyTop, out.skyHorizon = e.skyHorizon, out.skyBottom = e.skyBottom;
    out.moonDirection = e.moonDirection;
    out.fog = e.fog, out.fogColour = e.fogColor, out.fogStart = e.fogStart, out.fogEnd = e.fogEnd;
    list.ambient = e.ambient;
  });
}

}  // namespace

void addWorldItems(engine::World& world, ModelCache& models, render::DrawList& list) {
  addEnvironment(world, list);
  forShown<engine::MeshRenderer>(world, [&](const engine::MeshRenderer& m) {
    // The shape is filled in even for a model, whose mesh is then set beside it.
    render::MeshInstance item{shapeOf(m.shape), m.object().transform().localToWorld(), m.color};
    item.castsShadow = m.castShadows, item.receivesShadow = m.receiveShadows;
    if (m.model) {
      item.mesh = models.mesh(*m.model, m.part, m.material);
      // A model whose mesh is not available is left out altogether, and not drawn as its basic
      // shape.
      if (!item.mesh) return;
    } else if (m.texture) {
      item.texture = models.worldTexture(*m.texture);
      item.textureScale = m.textureScale;
    }
    list.meshes.push_back(item);
  });
  forShown<engine::BlobShadow>(world, [&](const engine::BlobShadow& b) {
    engine::Vec3 ground;
    // The shadow is lifted a hundredth of a unit off the ground so that the two surfaces do not
    // flicker through each other.
    if (groundBelow(world, b.object().transform().position(), ground))
      list.shadows.push_back({ground + engine::Vec3{0, 0.01f, 0}, b.radius, b.strength});
  });
  forShown<engine::Light>(world, [&](const engine::Light& l) {
    const engine::Transform& t = l.object().transform();
    // The intensity is asked for at the world's current time, so a light that varies is drawn as
    // it is at this moment.
    list.lights.push_back({kindOf(l.lightType), t.position(), t.forward(), l.color,
                           l.shownIntensity(world.time().time), l.range, l.spotAngle, l.priority});
  });
  forShown<engine::LineRenderer>(world, [&](const engine::LineRenderer& l) {
    // A line needs two points to have any length.
    if (l.positions.size() >= 2) list.lines.push_back({l.positions, l.width, l.color});
  });
  std::vector<engine::Particle> particles;
  for (engine::Component* c : world.findComponents(engine::typeOf<engine::ParticleSystem>())) {
    auto& effect = static_cast<engine::ParticleSystem&>(*c);
    if (!effect.isAlive()) continue;
    // One buffer serves all the effects; clearing it keeps its memory and stops one effect's
    // particles from being drawn again with the next one's blending.
    particles.clear();
    effect.particlesNow(particles);
    for (const engine::Particle& p : particles)
      list.particles.push_back({p.position, p.size, p.color, effect.additive});
  }
}

}  // namespace engine::present
