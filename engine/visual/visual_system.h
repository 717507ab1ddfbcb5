#pragma once
// The visual effects' hook into the frame: after the per-frame updates, particle effects that are
// playing or living out advance by the frame's game time. Lights, lines and meshes are plain state.
#include <vector>

#include "engine/core/world.h"
#include "engine/visual/particle_system.h"

namespace engine {

class VisualSystem : public WorldSystem {
 public:
  void afterUpdate(World& world) override;

 private:
  friend class ParticleSystem;
  void running(ParticleSystem& p);
  std::vector<Ref<ParticleSystem>> running_;
};

/// Adds the VisualSystem to a world (once).
VisualSystem& installVisual(World& world);
/// Registers Light, ParticleSystem, LineRenderer and MeshRenderer with the reflection registry.
void registerVisualTypes();

}  // namespace engine
