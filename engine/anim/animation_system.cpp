/*
 * Ticks the active animators once a frame and forgets those that are gone. An animator enrols
 * itself in its awake, where it looks the system up, so installAnimation must have run by then.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

namespace engine {

void AnimationSystem::afterUpdate(World& world) {
  double dt = world.time().deltaTime;
  for (const Ref<Animator>& ref : animators_)
    if (Animator* a = ref.get(); a && a->isActiveAndEnabled() && !a->isBeingDestroyed()) a->tick(dt);
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

void AnimationSystem::componentRemoved(Component& c) {
  if (auto* a = dynamic_cast<Animator*>(&c)) std::erase(animators_, Ref<Animator>(a));
}

AnimationSystem& installAnimation(World& world) {
  // A second call returns the existing system with its enrolled animators.
  if (AnimationSystem* s = world.system<AnimationSystem>()) return *s;
  return *world.addSystem(std::make_unique<AnimationSystem>());
}

void registerAnimTypes() {
  registerType<Animator>();
}

}  // namespace engine
