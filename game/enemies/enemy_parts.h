#pragma once
// Small look-ups and changes that every enemy kind makes on its own object tree and on the player.
#include <cstdint>

#include "engine/core/object.h"

namespace engine {
struct Problems;
class SceneObject;
class Transform;
class World;
}  // namespace engine

namespace game {
class PlayerHealth;
}

namespace game::enemy {

/// The transform of the object tagged "PlayerBody", or none.
engine::Transform* findPlayerBody(engine::World& world);
/// The PlayerHealth on the player's body or its nearest ancestor that has one.
PlayerHealth* playerHealthOf(const engine::Ref<engine::Transform>& playerBody);
/// Every rigid body on `root` and beneath it (inactive parts included) made kinematic or physical.
void setBodiesKinematic(engine::SceneObject& root, bool kinematic);
/// The gift roll: uniform in [0, possibility), so a gift (roll 1) needs a possibility of 2 or more.
int16_t rollGift(int16_t possibility);
/// Straight-line distance between two transforms; infinite when either is gone.
float distanceBetween(const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b);
/// What an enemy's object must carry: a navigation agent, an animation controller, a sound source,
/// and rigid bodies with colliders for its ragdoll.
void requireOwnParts(const engine::SceneObject& enemy, const engine::Problems& report);

}  // namespace game::enemy
