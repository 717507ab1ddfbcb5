/*
 * Holds the particle effects in progress and moves each on by the frame's delta time, dropping
 * those that have ended or no longer exist.
 */
#include "engine/visual/visual_system.h"

#include <algorithm>

#include "engine/visual/environment.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/mesh_renderer.h"

namespace engine {

void VisualSystem::running(ParticleSystem& p) {
  // A second entry for the same effect would advance it twice a frame.
  if (std::find(running_.begin(), running_.end(), &p) == running_.end()) running_.push_back(&p);
}

void VisualSystem::afterUpdate(World& world) {
  double dt = world.time().deltaTime;
  // The alive check comes before the advance, so an effect that ends in this step stays listed
  // until the next frame's pass.
  std::erase_if(running_, [&](const Ref<ParticleSystem>& r) {
    ParticleSystem* p = r.get();
    if (!p || !p->isAlive()) return true;
    p->advance(dt);
    return false;
  });
}

VisualSystem& installVisual(World& world) {
  if (VisualSystem* s = world.system<VisualSystem>()) return *s;
  return *world.addSystem(std::make_unique<VisualSystem>());
}

void registerVisualTypes() {
  registerType<Light>();
  registerType<LightShade>();
  registerType<ParticleSystem>();
  registerType<LineRenderer>();
  registerType<MeshRenderer>();
  registerType<Environment>();
  registerType<BlobShadow>();
}

}  // namespace engine
