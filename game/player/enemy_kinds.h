#pragma once
// The nine enemy classes share no base class. Shots and blasts look each kind up in turn, in this
// fixed order, on the struck collider's object and then its ancestors, and damage the nearest one
// found of every kind present.
//
// The enemies live in a module above this one (their gifts call the player), so the kinds are named
// here and reached through their reflected damage operation; a kind that is not registered yet is
// simply absent.
#include <array>
#include <functional>
#include <string_view>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace game {

inline constexpr std::array<std::string_view, 9> kEnemyKinds = {"Zombi2AI", "WomanZombie", "Zombie3AI",
                                                                "Monster4", "Monster5",    "Monster6",
                                                                "Monster7", "Monster8",    "Monster9"};

/// For each enemy kind in order: if `struck` or an ancestor carries it, calls TakeDamageShoot(damage)
/// on the nearest such component, then `afterEach` (for the blood of a shot).
void damageEnemyKinds(engine::SceneObject& struck, int damage, const std::function<void()>& afterEach = {});

}  // namespace game
