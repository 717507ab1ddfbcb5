#pragma once
// An object's world placement as physics works it out: the position composed from each parent's
// position, rotation and lossy scale (not through matrices), the rotation and scale as Transform
// keeps them. Physics asks for the placement of every body and collider at every step.
#include "engine/core/transform.h"

namespace engine {

struct Placement {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};  // lossy, as Transform::lossyScale
};

/// The world position of `t`, composed up its parents.
inline Vec3 composedPosition(const Transform& t) {
  Transform* parent = t.parent();
  if (!parent) return t.localPosition();
  return composedPosition(*parent) +
         parent->rotation() * engine::scale(parent->lossyScale(), t.localPosition());
}

inline Placement placementOf(const Transform& t) {
  // Transform works rotation and scale out the same way, one parent at a time, and keeps them.
  return {composedPosition(t), t.rotation(), t.lossyScale()};
}

}  // namespace engine
