#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform final : public Component {
  SHAMBLE_COMPONENT(Transform)

 public:
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  Quat rotation() const;
  /// World scale (the product of local scales; rotation-free approximation, as engines report it).
  Vec3 lossyScale() const;
  void setPosition(Vec3 worldPosition);
  void setRotation(Quat worldRotation);

  /// Euler angles in degrees, each read back in [0, 360).
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 right() const { return rotation() * Vec3::right(); }

  Mat4 localToWorld() const;
  Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return localToWorld().inverse().transformPoint(world); }

  /// The parent's transform, or nullptr at the root.
  Transform* parent() const;
  /// Re-parents the object, keeping its world placement when `keepWorld` (the default).
  void setParent(Transform* newParent, bool keepWorld = true);
  int childCount() const;
  Transform* child(int i) const;
  /// The descendant at a slash-separated path of names ("Body/Head"), or nullptr.
  Transform* find(std::string_view path) const;
  Transform* root() const;
  bool isChildOf(const Transform& ancestor) const;

 private:
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
};

}  // namespace engine
