#pragma once
// The running state of one controller: parameter values, and per layer the current state, the time
// spent in it and the layer's weight. Plain data and logic; the Animator component owns one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"

namespace engine::anim {

class StateMachine {
 public:
  /// `controller` must not be null; it is shared, never copied.
  explicit StateMachine(std::shared_ptr<const ControllerDef> controller);

  const ControllerDef& controller() const { return *controller_; }

  // Parameters. Setters return false (and change nothing) when no parameter of that name and kind
  // exists; getters then read false or 0.
  bool setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  bool setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  bool setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  /// Raises a trigger: it stays pending until a transition that tests it fires (or resetTrigger).
  bool setTrigger(std::string_view name);
  bool resetTrigger(std::string_view name);
  bool isTriggerPending(std::string_view name) const;
  /// How many times setTrigger was called for this trigger since the machine was made.
  int triggerCount(std::string_view name) const;

  // Layers, by index 0 .. layerCount()-1; out-of-range layers read as empty / 0 and ignore writes.
  int layerCount() const { return static_cast<int>(layers_.size()); }
  /// Clamped to [0, 1].
  void setLayerWeight(int layer, float weight);
  float layerWeight(int layer) const;
  int currentState(int layer) const;
  const StateDef* currentStateDef(int layer) const;
  /// Time in the current state (after its speed) divided by its length: 0 on entry, 1 after one
  /// play-through, and it keeps growing for as long as the state lasts, looping or not.
  float normalizedTime(int layer) const;
  /// Seconds of state time in the current state.
  double stateTime(int layer) const;

  /// Advances every layer by `dt` seconds (>= 0): the current state's time grows by dt x its speed,
  /// then at most one transition per layer fires (any-state transitions first, then the state's own,
  /// each in file order). A transition that fires clears the triggers it tests and enters its target
  /// state at time 0. Layers are evaluated in order, so a trigger consumed by layer 0 is gone for layer 1.
  void step(double dt);

  /// Back to the controller's defaults: parameters, weights, default states at time 0. Trigger counts stay.
  void reset();

 private:
  struct Layer {
    int state = 0;
    double time = 0;
    float weight = 1;
  };
  struct Param {
    bool b = false;
    float f = 0;
    int i = 0;
    int fired = 0;
  };

  int find(std::string_view name, ParamType type) const;
  bool holds(const ConditionDef& c) const;
  bool canFire(const TransitionDef& t, size_t layerIndex) const;
  void fire(const TransitionDef& t, Layer& layer);

  std::shared_ptr<const ControllerDef> controller_;
  std::vector<Param> params_;
  std::vector<Layer> layers_;
};

}  // namespace engine::anim
