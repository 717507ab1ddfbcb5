#pragma once
// Shared by the controller's source files.
#include <string_view>

#include "engine/anim/animator.h"

namespace game {

/// How long after a switch, a reload or a lost target the animation controller may be frozen for aiming.
constexpr float kAnimSettle = 0.05f;

/// Whether a touch on a collider with this tag makes it the target (the street, the player's own
/// colliders and a gift to collect never are).
bool touchSelects(std::string_view tag);

/// The layer is in the named state and has played it through once (normalised time past 1).
inline bool playedThrough(const engine::Animator& anim, int layer, std::string_view state) {
  engine::AnimatorStateInfo info = anim.getCurrentAnimatorStateInfo(layer);
  return info.isName(state) && info.normalizedTime > 1;
}

}  // namespace game
