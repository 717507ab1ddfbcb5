#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and components, in a hierarchy.
// A scene object owns its children; the world owns the roots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class SceneObject final : public Object {
 public:
  static constexpr const char* kTypeName = "SceneObject";
  static void reflect(TypeBuilder<SceneObject>& t);
  const TypeInfo& typeInfo() const override;

  /// Objects are made by World::createObject (or as template copies), never directly by game code.
  SceneObject(World* world, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  /// A new layer moves the world's structure version on (what physics found for the object's colliders).
  void setLayer(int l);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  Transform& transform() const { return *transform_; }
  /// The world this object lives in; nullptr for a template's object tree.
  World* world() const { return world_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  bool isBeingDestroyed() const { return destroyPending_; }

  // Components --------------------------------------------------------------------------------------
  Component* addComponent(const TypeInfo& type);
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(typeOf<T>()));
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The first component of `type` (or a class derived from it) on this object.
  Component* getComponent(const TypeInfo& type) const;
  template <class T>
  T* getComponent() const {
    return static_cast<T*>(getComponent(typeOf<T>()));
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyPending_ && detail::typeIsA(c->typeInfo(), typeOf<T>()))
        out.push_back(static_cast<T*>(c.get()));
    return out;
  }
  /// This object and its descendants in hierarchy order; active objects only unless `includeInactive`.
  Component* getComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(getComponentInChildren(typeOf<T>(), includeInactive));
  }
  void getComponentsInChildren(const TypeInfo& type, bool includeInactive,
                               std::vector<Component*>& out) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<Component*> found;
    getComponentsInChildren(typeOf<T>(), includeInactive, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
  }
  /// This object and its ancestors, nearest first.
  Component* getComponentInParent(const TypeInfo& type) const;
  template <class T>
  T* getComponentInParent() const {
    return static_cast<T*>(getComponentInParent(typeOf<T>()));
  }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void refreshActive(bool parentActive);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool born_ = false;  // awake has been sent (the object is part of a running scene)
  bool destroyPending_ = false;
  SceneObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace engine
