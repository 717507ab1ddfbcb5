/*
 * Keeps one node of the scene tree: its fields, its components and a cached answer to whether it
 * is active. That answer combines the object's own flag with its parent's, so setActive recomputes
 * it from here down through the children. Changes are reported to the world; the pointer may be
 * null, and then nothing is reported. Component searches walk the same tree, down or up, and pass
 * over components already marked for destruction.
 */
#include "engine/core/scene_object.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace engine {

// Writes go through the ordinary setters, so a change made by reflection has the same side effects
// as one made in code.
void SceneObject::reflect(TypeBuilder<SceneObject>& t) {
  t.property(
       "name", [](const SceneObject& o) { return o.name(); },
       [](SceneObject& o, std::string n) { o.setName(n); }, Access::Private)
      .property(
          "tag", [](const SceneObject& o) { return o.tag(); },
          [](SceneObject& o, std::string n) { o.setTag(n); }, Access::Private)
      .property(
          "layer", [](const SceneObject& o) { return o.layer(); },
          [](SceneObject& o, int l) { o.setLayer(l); }, Access::Private)
      .property(
          "active", [](const SceneObject& o) { return o.activeSelf(); },
          [](SceneObject& o, bool on) { o.setActive(on); }, Access::Private)
      .property("activeInHierarchy", [](const SceneObject& o) { return o.activeInHierarchy(); })
      .property(
          "position", [](const SceneObject& o) { return o.transform().position(); },
          [](SceneObject& o, Vec3 p) { o.transform().setPosition(p); }, Access::Private)
      .property(
          "localPosition", [](const SceneObject& o) { return o.transform().localPosition(); },
          [](SceneObject& o, Vec3 p) { o.transform().setLocalPosition(p); }, Access::Private)
      .property(
          "rotation", [](const SceneObject& o) { return o.transform().eulerAngles(); },
          [](SceneObject& o, Vec3 e) { o.transform().setEulerAngles(e); }, Access::Private)
      .property(
          "localRotation", [](const SceneObject& o) { return o.transform().localEulerAngles(); },
          [](SceneObject& o, Vec3 e) { o.transform().setLocalEulerAngles(e); }, Access::Private)
      .property(
          "localScale", [](const SceneObject& o) { return o.transform().localScale(); },
          [](SceneObject& o, Vec3 s) { o.transform().setLocalScale(s); }, Access::Private)
      .property("forward", [](const SceneObject& o) { return o.transform().forward(); })
      .property("childCount", [](const SceneObject& o) { return o.transform().childCount(); })
      .property("parent", [](const SceneObject& o) { return Ref<SceneObject>(o.parent()); });
}

const TypeInfo& SceneObject::typeInfo() const {
  return typeOf<SceneObject>();
}

SceneObject::SceneObject(World* world, std::string name) : world_(world), name_(std::move(name)) {
  // The transform comes first and is never removed on its own.
  auto t = typeOf<Transform>().create();
  t->object_ = this;
  // Only borrowed: components_ owns the transform, and moving the unique_ptr or growing the vector
  // does not move the object itself.
  transform_ = static_cast<Transform*>(t.get());
  components_.push_back(std::move(t));
}

// Popping one by one fixes the order, which a vector's own destructor does not promise. The
// transform, added first, goes last and is still alive while the others are destroyed.
SceneObject::~SceneObject() {
  // Children go first, then components in reverse order of addition.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void SceneObject::setName(std::string n) {
  name_ = std::move(n);
  if (world_) world_->looked();
}

void SceneObject::setTag(std::string t) {
  tag_ = std::move(t);
  if (world_) world_->looked();
}

void SceneObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // A root counts as having an active parent. Under an inactive parent, setActive(true) sets
  // activeSelf_ while activeInHierarchy_ stays false.
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool was = activeInHierarchy_;
  activeInHierarchy_ = now;
  if (was != now && world_) world_->looked();
  // The new value is already stored, so a handler reads it. Parents are told before their
  // children.
  if (was != now && born_ && world_) world_->activeChanged(*this);
  // Indexing rereads the size each round, so a child list that grows during the calls leaves no
  // dangling iterator.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
}

Component* SceneObject::addComponent(const TypeInfo& type) {
  // A type without a factory cannot be made and a second transform is refused, so callers must
  // expect nullptr.
  if (!type.create || &type == &typeOf<Transform>()) return nullptr;
  std::unique_ptr<Component> c = type.create();
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // By now the component has its object_ and is owned by components_, so the world can reach it
  // from either side.
  if (world_) world_->componentAdded(*raw);
  return raw;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->destroyPending_ && c->typeInfo().isA(type)) return c.get();
  return nullptr;
}

Component* SceneObject::getComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  // An inactive object has no active descendants, so the whole branch is skipped.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (Component* c = getComponent(type)) return c;
  for (auto& child : children_)
    if (Component* c = child->getComponentInChildren(type, includeInactive)) return c;
  return nullptr;
}

// Appends in depth-first order and does not clear out first.
void SceneObject::getComponentsInChildren(const TypeInfo& type, bool includeInactive,
                                          std::vector<Component*>& out) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (!c->destroyPending_ && c->typeInfo().isA(type)) out.push_back(c.get());
  for (auto& child : children_) child->getComponentsInChildren(type, includeInactive, out);
}

// The search starts at this object itself and ignores whether objects are active.
Component* SceneObject::getComponentInParent(const TypeInfo& type) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (Component* c = o->getComponent(type)) return c;
  return nullptr;
}

void SceneObject::setLayer(int l) {
  if (l == layer_) return;
  layer_ = l;
  if (world_) ++world_->structureVersion_;
}

}  // namespace engine
