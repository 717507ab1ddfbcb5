/*
 * Runs one controller's state logic over two arrays that run parallel to the definition:
 * params_[i] belongs to params[i] of the shared ControllerDef, and layers_[l] to layers[l].
 * Setters only store values, so nothing changes state until step, which advances a layer's time,
 * picks a transition through canFire and holds, and applies it with fire. Parameters are shared
 * between layers, so what one layer consumes the next can no longer see. Definitions are only read
 * here.
 */
#include "engine/anim/state_machine.h"

#include <algorithm>
#include <cassert>

namespace engine::anim {

StateMachine::StateMachine(std::shared_ptr<const ControllerDef> controller)
    : controller_(std::move(controller)) {
  assert(controller_);
  // Both arrays are sized before reset, which fills them by index; nothing resizes them later, so
  // indices from the definition stay valid.
  params_.resize(controller_->params.size());
  layers_.resize(controller_->layers.size());
  reset();
}

void StateMachine::reset() {
  for (size_t i = 0; i < params_.size(); ++i) {
    const ParamDef& def = controller_->params[i];
    // The type test makes a trigger start out not pending, whatever its defaultBool says. The
    // fired count is left out on purpose of the reset.
    params_[i].b = def.type == ParamType::Bool && def.defaultBool;
    params_[i].f = def.defaultFloat;
    params_[i].i = def.defaultInt;
  }
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerDef& def = controller_->layers[l];
    layers_[l] = Layer{def.defaultState, 0.0, def.weight};
  }
}

// Gives -1 for an unknown name and also for a known one of another type, so a bool cannot be
// raised as a trigger.
int StateMachine::find(std::string_view name, ParamType type) const {
  int p = controller_->findParam(name);
  return p >= 0 && controller_->params[p].type == type ? p : -1;
}

bool StateMachine::setBool(std::string_view name, bool value) {
  int p = find(name, ParamType::Bool);
  if (p < 0) return false;
  params_[p].b = value;
  return true;
}
bool StateMachine::getBool(std::string_view name) const {
  int p = find(name, ParamType::Bool);
  return p >= 0 && params_[p].b;
}
bool StateMachine::setFloat(std::string_view name, float value) {
  int p = find(name, ParamType::Float);
  if (p < 0) return false;
  params_[p].f = value;
  return true;
}
float StateMachine::getFloat(std::string_view name) const {
  int p = find(name, ParamType::Float);
  return p >= 0 ? params_[p].f : 0.0f;
}
bool StateMachine::setInteger(std::string_view name, int value) {
  int p = find(name, ParamType::Int);
  if (p < 0) return false;
  params_[p].i = value;
  return true;
}
int StateMachine::getInteger(std::string_view name) const {
  int p = find(name, ParamType::Int);
  return p >= 0 ? params_[p].i : 0;
}
bool StateMachine::setTrigger(std::string_view name) {
  int p = find(name, ParamType::Trigger);
  if (p < 0) return false;
  params_[p].b = true;
  // Counts calls, not transitions: two calls before a step leave one pending trigger but add 2
  // here.
  ++params_[p].fired;
  return true;
}
bool StateMachine::resetTrigger(std::string_view name) {
  int p = find(name, ParamType::Trigger);
  if (p < 0) return false;
  params_[p].b = false;
  return true;
}
bool StateMachine::isTriggerPending(std::string_view name) const {
  int p = find(name, ParamType::Trigger);
  return p >= 0 && params_[p].b;
}
int StateMachine::triggerCount(std::string_view name) const {
  int p = find(name, ParamType::Trigger);
  return p >= 0 ? params_[p].fired : 0;
}

void StateMachine::setLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) return;
  layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}
float StateMachine::layerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}
int StateMachine::currentState(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].state : -1;
}
const StateDef* StateMachine::currentStateDef(int layer) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  return &controller_->layers[layer].states[layers_[layer].state];
}
double StateMachine::stateTime(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].time : 0.0;
}
float StateMachine::normalizedTime(int layer) const {
  const StateDef* s = currentStateDef(layer);
  // currentStateDef gives null for an out-of-range layer, so the null test also guards the index
  // into layers_.
  return s ? static_cast<float>(layers_[layer].time / s->length) : 0.0f;
}

bool StateMachine::holds(const ConditionDef& c) const {
  const Param& p = params_[c.param];
  switch (c.op) {
    case CondOp::IsTrue:
      return p.b;
    case CondOp::IsFalse:
      return !p.b;
    case CondOp::TriggerSet:
      return p.b;
    case CondOp::Greater:
      // One operator serves both number types, so the declared type decides which field of Param
      // is compared.
      return controller_->params[c.param].type == ParamType::Int ? p.i > c.threshold : p.f > c.threshold;
    case CondOp::Less:
      return controller_->params[c.param].type == ParamType::Int ? p.i < c.threshold : p.f < c.threshold;
    case CondOp::Equals:
      // The threshold is truncated to an integer first: 2.7 compares as 2.
      return p.i == static_cast<int>(c.threshold);
    case CondOp::NotEqual:
      return p.i != static_cast<int>(c.threshold);
  }
  return false;
}

bool StateMachine::canFire(const TransitionDef& t, size_t layerIndex) const {
  const Layer& layer = layers_[layerIndex];
  if (t.from == TransitionDef::kAnyState) {
    // Without this test an any-state transition whose conditions stay true would restart its own
    // target at every step.
    if (t.to == layer.state && !t.canTransitionToSelf) return false;
  } else if (t.from != layer.state) {
    return false;
  }
  if (t.exitTime) {
    const StateDef& s = controller_->layers[layerIndex].states[layer.state];
    // Compares play-throughs, not seconds: with length 0.5, an exit time of 0.9 is reached at 0.45
    // s. The time is not wrapped, so values above 1 wait for further play-throughs.
    if (layer.time / s.length < *t.exitTime) return false;
  }
  for (const ConditionDef& c : t.conditions)
    if (!holds(c)) return false;
  // A transition without conditions gets here on its source state and exit time alone.
  return true;
}

void StateMachine::fire(const TransitionDef& t, Layer& layer) {
  // Only the triggers this transition tests are cleared; others stay pending for later steps.
  for (const ConditionDef& c : t.conditions)
    if (c.op == CondOp::TriggerSet) params_[c.param].b = false;
  layer.state = t.to;
  layer.time = 0;
}

void StateMachine::step(double dt) {
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerDef& def = controller_->layers[l];
    Layer& layer = layers_[l];
    // Time grows before the transitions are tested, so an exit time reached during this step fires
    // in it. At speed 2, a dt of 0.02 adds 0.04.
    layer.time += dt * def.states[layer.state].speed;
    const TransitionDef* chosen = nullptr;
    for (const TransitionDef& t : def.transitions)
      if (t.from == TransitionDef::kAnyState && canFire(t, l)) {
        chosen = &t;
        break;
      }
    if (!chosen)
      for (const TransitionDef& t : def.transitions)
        if (t.from != TransitionDef::kAnyState && canFire(t, l)) {
          chosen = &t;
          break;
        }
    // Firing after the search means the new state's own transitions wait for the next step.
    if (chosen) fire(*chosen, layer);
  }
}

}  // namespace engine::anim
