/*
 * Works out where an object stands in the world from its local values and its parents, and keeps
 * each result until it goes stale. Changes pass through changedLocal and moved, which mark the
 * whole subtree; a getter then refreshes only the part it needs, asking the parent first. World
 * setters convert to local values and store those. The kept values are mutable, so even a const
 * getter may write to this transform and its ancestors. Re-parenting also moves the pointer that
 * owns the object.
 */
#include "engine/core/transform.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// Each property goes through the ordinary getters and setters, so a write by name marks world
// values stale like any other. Rotations appear as Euler angles in degrees, and forward has no
// setter.
void Transform::reflect(TypeBuilder<Transform>& t) {
  t.property(
       "position", [](const Transform& x) { return x.position(); },
       [](Transform& x, Vec3 p) { x.setPosition(p); }, Access::Private)
      .property(
          "localPosition", [](const Transform& x) { return x.localPosition(); },
          [](Transform& x, Vec3 p) { x.setLocalPosition(p); }, Access::Private)
      .property(
          "rotation", [](const Transform& x) { return x.eulerAngles(); },
          [](Transform& x, Vec3 e) { x.setEulerAngles(e); }, Access::Private)
      .property(
          "localRotation", [](const Transform& x) { return x.localEulerAngles(); },
          [](Transform& x, Vec3 e) { x.setLocalEulerAngles(e); }, Access::Private)
      .property(
          "localScale", [](const Transform& x) { return x.localScale(); },
          [](Transform& x, Vec3 s) { x.setLocalScale(s); }, Access::Private)
      .property("forward", [](const Transform& x) { return x.forward(); });
}

// No parent pointer is stored here; it is read from the object tree, so the two cannot disagree.
Transform* Transform::parent() const {
  SceneObject* p = object().parent();
  return p ? &p->transform() : nullptr;
}

void Transform::moved() {
  // This holds because a refresh below first clears the same kind of staleness in the parent: a
  // parent with every bit set cannot have a fresh descendant. A new refresh method must keep to
  // that, or changes will stop short of some children.
  if (stale_ == kAll) return;  // everything below is stale already
  stale_ = kAll;
  for (auto& c : object().children()) c->transform().moved();
}

void Transform::refreshTurn() const {
  if (Transform* p = parent()) {
    if (p->stale_ & kTurn) p->refreshTurn();
    // Normalizing at each level keeps rounding errors from building up along a deep chain.
    worldRotation_ = (p->worldRotation_ * localRotation_).normalized();
    worldScale_ = scale(p->worldScale_, localScale_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ &= uint8_t(~kTurn);
}

void Transform::refreshPosition() const {
  Transform* p = parent();
  // Uses the parent's full matrix, not its lossy scale. With an unrotated parent at (10, 0, 0) of
  // scale 2, local (1, 0, 0) becomes (12, 0, 0).
  worldPosition_ = p ? p->matrix().transformPoint(localPosition_) : localPosition_;
  stale_ &= uint8_t(~kPosition);
}

void Transform::refreshMatrix() const {
  Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  Transform* p = parent();
  world_ = p ? p->matrix() * local : local;
  // The inverse comes from the matrix, so a rebuilt matrix makes it stale; it is worked out only
  // when worldToLocal is asked.
  stale_ = uint8_t((stale_ & ~kMatrix) | kInverse);
}

const Mat4& Transform::worldToLocal() const {
  // Comes before the test below because it may rebuild the matrix that the inverse is taken from.
  const Mat4& m = matrix();
  if (stale_ & kInverse) {
    inverse_ = m.inverse();
    stale_ &= uint8_t(~kInverse);
  }
  return inverse_;
}

Mat4 Transform::localToWorld() const {
  return matrix();
}

Vec3 Transform::position() const {
  if (stale_ & kPosition) refreshPosition();
  return worldPosition_;
}

Quat Transform::rotation() const {
  if (stale_ & kTurn) refreshTurn();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  if (stale_ & kTurn) refreshTurn();
  return worldScale_;
}

void Transform::setPosition(Vec3 world) {
  Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
  Transform* p = parent();
  // Takes the parent's turn off the front: under a parent turned 90 degrees, a world turn of 90
  // about the same axis leaves no local turn.
  Quat local = (p ? p->rotation().inverse() * world : world).normalized();
  if (sameBits(local, localRotation_)) return;
  localRotation_ = local;
  changedLocal();
}

// Detaches the object from its owner's list, appends it to the new one, then restores the
// placement. A null parent means a root of the world.
void Transform::setParent(Transform* newParent, bool keepWorld) {
  SceneObject& self = object();
  SceneObject* target = newParent ? &newParent->object() : nullptr;
  if (target == self.parent_) return;
  // Refuse cycles: a transform cannot go below its own descendant.
  if (newParent && (newParent == this || newParent->isChildOf(*this))) return;
  // Read before any link changes, since these still depend on the old parent.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 worldScale = lossyScale();

  // Move ownership of the object from its old owner to the new one.
  std::unique_ptr<SceneObject> owned;
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == &self) {
        // The pointer must be moved out before the erase, which would otherwise destroy the
        // object.
        owned = std::move(*it);
        list.erase(it);
        return;
      }
  };
  if (self.parent_)
    take(self.parent_->children_);
  else if (self.world_)
    take(self.world_->roots_);
  if (!owned) return;  // a template tree's root: nothing owns it here
  self.parent_ = target;
  if (self.world_) ++self.world_->structureVersion_;
  if (target)
    target->children_.push_back(std::move(owned));
  else if (self.world_)
    self.world_->roots_.push_back(std::move(owned));
  // Below a new parent the old world values no longer hold, even when the local ones stay.
  changedLocal();

  if (keepWorld) {
    setPosition(pos);
    setRotation(rot);
    // World scale is a product, so the local part is a quotient: world 6 under a parent of 2 gives
    // 3. On an axis where the parent's scale is 0, the world value is used as it is, avoiding a
    // division by zero.
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
    setLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
  }
  // Activity depends on ancestors too, so it is worked out again under the new parent; a root has
  // nothing above it to switch it off.
  self.refreshActive(target ? target->activeInHierarchy() : true);
}

int Transform::childCount() const {
  return int(object().children().size());
}

Transform* Transform::child(int i) const {
  auto& c = object().children();
  return i >= 0 && size_t(i) < c.size() ? &c[size_t(i)]->transform() : nullptr;
}

// Goes down one name at a time; among children of the same name the first wins. An empty path
// gives this transform itself, and a missing name ends the search with null.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : at->object().children())
      if (c->name() == part) {
        next = &c->transform();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
