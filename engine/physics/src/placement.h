#pragma once
// An object's world placement, worked out in one walk up its parents. Transform's own accessors walk
// the hierarchy once per question with matrices; physics asks for position, rotation and scale of
// every body and collider at every step.
#include "engine/core/transform.h"

namespace engine {

struct Placement {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};  // lossy, as Transform::lossyScale
};

inline Placement placementOf(const Transform& t) {
  Transform* parent = t.parent();
  if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
  Placement p = placementOf(*parent);
  return {p.position + p.rotation * engine::scale(p.scale, t.localPosition()),
          (p.rotation * t.localRotation()).normalized(), engine::scale(p.scale, t.localScale())};
}

}  // namespace engine
