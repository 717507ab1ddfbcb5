/*
 * Ticks the registered animators once per frame in list order, and drops an animator from the list
 * when its component is removed, because the list holds raw pointers that would otherwise dangle.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

namespace engine {

void AnimationSystem::afterUpdate(World& world) {
  double dt = world.time().deltaTime;
  for (Animator* a : animators_)
    if (a->isActiveAndEnabled() && !a->isBeingDestroyed()) a->tick(dt);
}

void AnimationSystem::componentRemoved(Component& c) {
  if (closing_) return;
  if (auto* a = dynamic_cast<Animator*>(&c)) std::erase(animators_, a);
}

AnimationSystem& installAnimation(World& world) {
  if (AnimationSystem* s = world.system<AnimationSystem>()) return *s;
  return *world.addSystem(std::make_unique<AnimationSystem>());
}

void registerAnimTypes() {
  registerType<Animator>();
}

}  // namespace engine
