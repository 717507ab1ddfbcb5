#pragma once
// The nine enemy classes share no base class. Shots and blasts look each kind up in turn, in this
// fixed order, on the struck collider's object and then its ancestors, and damage the nearest one
// found of every kind present.
//
// The enemies live in a module above this one (their gifts call the player), so each kind joins the
// look-up itself, with one line beside its registration:
//
//   engine::registerType<Monster4>();
//   joinEnemyKinds<Monster4>();
//
// A kind that has not joined is simply absent from the look-up; a class that is not one of the
// kinds below cannot join.
#include <array>
#include <functional>
#include <string_view>

#include "engine/core/scene_object.h"

namespace game {

inline constexpr std::array<std::string_view, 9> kEnemyKinds = {"Zombi2AI", "WomanZombie", "Zombie3AI",
                                                                "Monster4", "Monster5",    "Monster6",
                                                                "Monster7", "Monster8",    "Monster9"};

/// How shots and blasts reach one kind: its nearest component on an object or its ancestors, and
/// its damage operation.
struct EnemyKindRoute {
  engine::Component* (*findInParent)(engine::SceneObject& struck) = nullptr;
  void (*takeDamageShoot)(engine::Component& enemy, int damage) = nullptr;
};

/// Puts a kind's route at its place in the look-up order. Throws std::logic_error for a name that is
/// not in kEnemyKinds.
void joinEnemyKind(std::string_view kind, EnemyKindRoute route);

/// Whether the kind of that name has joined the look-up.
bool enemyKindJoined(std::string_view kind);

/// Joins kind T (a component class with `void TakeDamageShoot(int)`) to shots and blasts.
template <class T>
void joinEnemyKinds() {
  joinEnemyKind(
      T::kTypeName,
      {[](engine::SceneObject& struck) -> engine::Component* { return struck.getComponentInParent<T>(); },
       [](engine::Component& enemy, int damage) { static_cast<T&>(enemy).TakeDamageShoot(damage); }});
}

/// Whether `struck` or an ancestor carries any enemy kind that has joined the look-up.
bool isEnemyKind(const engine::SceneObject& struck);

/// For each enemy kind in order: if `struck` or an ancestor carries it, calls TakeDamageShoot(damage)
/// on the nearest such component, then `afterEach` (for the blood of a shot).
void damageEnemyKinds(engine::SceneObject& struck, int damage, const std::function<void()>& afterEach = {});

}  // namespace game
