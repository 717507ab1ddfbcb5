// What the scripted players read off the world: the living enemies, their parts and the fields the
// game gives them.
#pragma once

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace scripted {

inline engine::Value fieldOf(const engine::Component& c, const char* name) {
  const engine::FieldInfo* f = c.typeInfo().field(name);
  return f ? f->get(&c) : engine::Value();
}

/// An enemy of any kind: the component on an object that takes shots and knows whether it is dead.
inline engine::Component* enemyComponent(const engine::SceneObject& o) {
  for (const auto& c : o.components())
    if (c->typeInfo().op("TakeDamageShoot") && c->typeInfo().field("isDead")) return c.get();
  return nullptr;
}

/// The enemy's part of that name ("Head", "Torso"), however deep its kind keeps it.
inline const engine::Transform* partOf(const engine::SceneObject& enemy, const char* name) {
  for (engine::Transform* t : enemy.getComponentsInChildren<engine::Transform>())
    if (t->object().name() == name) return t;
  return nullptr;
}

namespace detail {
template <typename F>
void visitEnemies(const engine::SceneObject& o, F& f) {
  for (const auto& child : o.children()) {
    if (engine::Component* enemy = enemyComponent(*child)) {
      // An enemy's own parts are no enemies: the walk does not go below it.
      if (!child->isBeingDestroyed() && !(fieldOf(*enemy, "isDead") == true)) f(*child, *enemy);
    } else {
      visitEnemies(*child, f);
    }
  }
}
}  // namespace detail

/// Calls f(object, enemy component) for each living enemy under the level's "Game" object.
template <typename F>
void forEachLivingEnemy(engine::World& world, F&& f) {
  if (engine::SceneObject* game = world.findWithTag("Game")) detail::visitEnemies(*game, f);
}

/// The weapons that fire as a touch lifts, and the launcher, whose blast reaches a player who fights
/// at touching distance.
inline bool releaseFired(int id) {
  return id == 2 || id == 6 || id == 7 || id == 11 || id == 12;
}
constexpr int kLauncher = 12;

}  // namespace scripted
