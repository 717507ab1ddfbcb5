#pragma once
// The Animator component: runs an animation controller on its object. While enabled (and its object
// active) it advances with game time once per frame, after the per-frame updates, and its tracks
// overwrite the local positions and rotations of the transforms they animate. Disabled, it is frozen:
// no time passes, no transition fires, nothing is written, so code may pose those objects itself;
// parameters can still be set and the current states read.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose.h"
#include "engine/anim/state_machine.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class AnimationSystem;

/// The current state of one layer.
struct AnimatorStateInfo {
  std::string name;          ///< empty for a layer that does not exist
  float normalizedTime = 0;  ///< time in the state / its length; keeps growing past 1
  float length = 0;          ///< seconds
  bool loop = false;
  bool isName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
  SHAMBLE_COMPONENT(Animator)

 public:
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  /// A new controller starts from its defaults; the old one's pose stays where it was left.
  void setController(std::shared_ptr<const AnimatorController> controller);

  // Parameters by name. A name the controller does not declare (with that kind) changes nothing and
  // logs one warning per name.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  /// Stays pending until a transition that tests it fires, which consumes it.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  int layerCount() const;
  /// `weight` is clamped to [0, 1]; layer 0 always counts fully whatever its weight says.
  void setLayerWeight(int layer, float weight);
  float getLayerWeight(int layer) const;
  /// Layers are 0 .. layerCount()-1; others read as an empty state.
  AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;

  /// The running controller, or null without one.
  const anim::StateMachine* machine() const { return machine_.get(); }

 protected:
  void awake() override;

 private:
  friend class AnimationSystem;
  void tick(double dt);
  void bind();
  void complain(std::string_view kind, std::string_view name) const;
  std::string who() const;
  // The operations content and scenarios name (text arrives as std::string).
  void opSetBool(std::string name, bool value) { setBool(name, value); }
  void opSetTrigger(std::string name) { setTrigger(name); }
  void opResetTrigger(std::string name) { resetTrigger(name); }
  void opSetFloat(std::string name, float value) { setFloat(name, value); }
  void opSetInteger(std::string name, int value) { setInteger(name, value); }

  std::shared_ptr<const AnimatorController> controller_;
  std::unique_ptr<anim::StateMachine> machine_;
  std::vector<Ref<Transform>> targets_;  // indexed like the controller's targets
  // The same, resolved, while the world's structure stays as it was when they were.
  std::vector<Transform*> placed_;
  uint64_t placedStructure_ = ~uint64_t(0);
  std::vector<anim::LocalPose> rest_, pose_;
  bool bound_ = false;
  mutable std::set<std::string> warned_;  // names already warned about, one line each
};

}  // namespace engine
