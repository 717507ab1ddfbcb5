#pragma once
// The animation module's hook into the frame: after the per-frame updates (and delayed calls and
// routines), every enabled animator on an active object advances by the frame's game time and writes
// its pose. At time scale 0 no time passes, but transitions whose conditions hold still fire.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace engine {

class AnimationSystem : public WorldSystem {
 public:
  void afterUpdate(World& world) override;
  void componentRemoved(Component& c) override;
  void worldClosing(World&) override { closing_ = true; }

 private:
  bool closing_ = false;  // the world is going away: its removals need no bookkeeping
  friend class Animator;
  // In the order they woke (the same every run); each leaves when it is removed (componentRemoved).
  std::vector<Animator*> animators_;
};

/// Adds the AnimationSystem to a world (once).
AnimationSystem& installAnimation(World& world);
/// Registers Animator with the reflection registry.
void registerAnimTypes();

}  // namespace engine
