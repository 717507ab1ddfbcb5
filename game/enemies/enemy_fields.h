#pragma once
// What an enemy kind's header needs to take part in the shared steps: the friend declaration's
// template, and the shared fields a kind may lack. A kind that lacks one says so in its class:
//   static constexpr enemy::Fields kFields{.myTransform = false, .randomGift = false};
// EnemyPattern<Kind> checks that statement against the kind's fields, name and type, so a misspelt
// field stops the build instead of sending a step down the branch meant for the kinds without it.

namespace game {

template <class Kind>
struct EnemyPattern;

namespace enemy {
struct Fields {
  bool myTransform = true;  ///< `engine::Ref<engine::Transform> myTransform`, else distances from transform()
  bool randomGift = true;   ///< `int16_t randomGift`, rolled on start, else no gift at the ragdoll death
};
}  // namespace enemy

}  // namespace game
