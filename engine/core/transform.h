#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent.
// World values are kept once worked out: a change to a transform marks it and everything below it
// stale, and the next question works them out again, parents first, with the same arithmetic.
#include <cstdint>
#include <cstring>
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
  // Setting the value a transform already holds (bit for bit) changes nothing: an animation track at
  // rest, or an agent standing still, neither marks the world values below stale nor counts as a change.
  void setLocalPosition(Vec3 p) {
    if (sameBits(p, localPosition_)) return;
    localPosition_ = p;
    changedLocal();
  }
  void setLocalRotation(Quat q) {
    q = q.normalized();
    if (sameBits(q, localRotation_)) return;
    localRotation_ = q;
    changedLocal();
  }
  void setLocalScale(Vec3 s) {
    if (sameBits(s, localScale_)) return;
    localScale_ = s;
    changedLocal();
  }
  /// Moves on whenever the local position, rotation or scale, or the parent, changes (not when only
  /// an ancestor moves): what a system worked out from the local values holds while it stays.
  uint32_t localChanges() const { return localChanges_; }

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
  Vec3 transformPoint(Vec3 local) const { return matrix().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }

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
  // What has to be worked out again: rotation and scale, position (from the parent's matrix), the
  // matrix, its inverse. Below a transform with all of them stale, every descendant has them all stale.
  enum Stale : uint8_t { kTurn = 1, kPosition = 2, kMatrix = 4, kInverse = 8, kAll = 15 };

  /// This transform's world placement changed (its own or its parent's): it and its descendants are stale.
  void moved();
  void changedLocal() {
    ++localChanges_;
    moved();
  }
  template <class T>
  static bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  void refreshTurn() const;
  void refreshPosition() const;
  void refreshMatrix() const;
  const Mat4& matrix() const {
    if (stale_ & kMatrix) refreshMatrix();
    return world_;
  }
  const Mat4& worldToLocal() const;

  // The local values and their change count share the object's first cache line (with the component's
  // own header): what a physics step asks of an unchanged body part.
  Quat localRotation_;
  Vec3 localPosition_;
  uint32_t localChanges_ = 0;
  Vec3 localScale_ = Vec3::one();
  mutable uint8_t stale_ = kAll;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_;
  mutable Vec3 worldPosition_;
  mutable Mat4 world_;
  mutable Mat4 inverse_;
};

}  // namespace engine
