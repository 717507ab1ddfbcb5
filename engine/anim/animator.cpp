/*
 * Ties a state machine to the transforms of a scene object. Setting a controller builds a fresh
 * machine; the next tick looks up the animated transforms and records their placement, and from
 * then on each tick steps the machine, evaluates the pose and writes it out. Parameter and layer
 * calls go straight to the machine and show in the pose at the next tick; without a machine the
 * getters return zero, false or an empty state. The target, rest and pose vectors share the index
 * of the controller's target list.
 */
#include "engine/anim/animator.h"

#include "engine/anim/animation_system.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace engine {

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  // Setting the same controller again is no restart: the machine keeps its states and parameters.
  if (controller == controller_) return;
  controller_ = std::move(controller);
  machine_ =
      controller_ && controller_->def ? std::make_unique<anim::StateMachine>(controller_->def) : nullptr;
  // Makes the next tick bind again, so the rest pose is taken from wherever the transforms stand
  // then, including what the old controller last wrote.
  bound_ = false;
}

std::string Animator::who() const {
  return "Animator on '" + object().name() + "'";
}

void Animator::complain(std::string_view kind, std::string_view name) const {
  std::string key = std::string(kind) + ":" + std::string(name);
  // The kind is part of the key, so asking for "Run" as a bool and later as a float gives two
  // warnings, while repeating either gives none.
  if (!warned_.insert(key).second) return;
  App* app = object().world() ? object().world()->app() : nullptr;
  if (!app) return;
  if (!machine_)
    app->warn(who() + " has no controller (asked for " + std::string(kind) + " \"" + std::string(name) +
              "\")");
  else
    app->warn(who() + ": controller '" + controller_->name() + "' has no " + std::string(kind) +
              " parameter \"" + std::string(name) + "\"");
}

void Animator::setBool(std::string_view name, bool value) {
  // The machine's setter reports false for a name it refuses. The test for a null machine comes
  // first, so both failures end in complain; the other setters follow the same pattern.
  if (!machine_ || !machine_->setBool(name, value)) complain("bool", name);
}
bool Animator::getBool(std::string_view name) const {
  // Getters fall back to a neutral value without a warning, unlike the setters.
  return machine_ && machine_->getBool(name);
}
void Animator::setFloat(std::string_view name, float value) {
  if (!machine_ || !machine_->setFloat(name, value)) complain("float", name);
}
float Animator::getFloat(std::string_view name) const {
  return machine_ ? machine_->getFloat(name) : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
  if (!machine_ || !machine_->setInteger(name, value)) complain("int", name);
}
int Animator::getInteger(std::string_view name) const {
  return machine_ ? machine_->getInteger(name) : 0;
}
void Animator::setTrigger(std::string_view name) {
  if (!machine_ || !machine_->setTrigger(name)) complain("trigger", name);
}
void Animator::resetTrigger(std::string_view name) {
  if (!machine_ || !machine_->resetTrigger(name)) complain("trigger", name);
}

int Animator::layerCount() const {
  return machine_ ? machine_->layerCount() : 0;
}
void Animator::setLayerWeight(int layer, float weight) {
  if (machine_) machine_->setLayerWeight(layer, weight);
}
float Animator::getLayerWeight(int layer) const {
  return machine_ ? machine_->layerWeight(layer) : 0.0f;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  const anim::StateDef* s = machine_ ? machine_->currentStateDef(layer) : nullptr;
  // No controller and no such layer both end here, with the empty name that makes isName false for
  // any argument.
  if (!s) return info;
  info.name = s->name;
  info.normalizedTime = machine_->normalizedTime(layer);
  info.length = s->length;
  info.loop = s->loop;
  return info;
}

void Animator::awake() {
  // An animator joins the list only here, so the AnimationSystem has to be in the world before the
  // animator wakes; otherwise nothing ticks it.
  if (AnimationSystem* s = object().world() ? object().world()->system<AnimationSystem>() : nullptr)
    s->animators_.push_back(this);
}

// Finds the animated transforms and remembers their own placement, which channels start from.
void Animator::bind() {
  bound_ = true;
  // Forces tick to refill placed_. The world's structure may not have changed since the last
  // binding, and placed_ would then still hold the old controller's transforms.
  placedStructure_ = ~uint64_t(0);
  const auto& targets = machine_->controller().targets;
  targets_.assign(targets.size(), nullptr);
  rest_.assign(targets.size(), {});
  for (size_t i = 0; i < targets.size(); ++i) {
    Transform* t = targets[i].path.empty() ? &transform() : transform().find(targets[i].path);
    if (!t) {
      complain("target", targets[i].path);
      // The slot stays null with a default rest pose, so the indexes still line up. The path is
      // not looked up again until another controller is set.
      continue;
    }
    targets_[i] = t;
    rest_[i] = {t->localPosition(), t->localRotation()};
  }
}

void Animator::tick(double dt) {
  if (!machine_) return;
  // Binding waits for the first tick, so the rest pose is the placement at that moment, not the
  // one at awake.
  if (!bound_) bind();
  machine_->step(dt);
  // Has to follow bind, which sizes rest_, and step, which settles the states this frame's pose is
  // read from.
  anim::evaluatePose(*machine_, rest_, pose_);
  const auto& targets = machine_->controller().targets;
  // A transform goes only with a change of the structure: the handles are looked up again then.
  if (uint64_t structure = world().structureVersion(); placedStructure_ != structure) {
    placed_.resize(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i) placed_[i] = targets_[i].get();
    placedStructure_ = structure;
  }
  for (size_t i = 0; i < placed_.size(); ++i) {
    Transform* t = placed_[i];
    if (!t) continue;
    // The flags cover the whole controller: a target that only has rotation tracks never gets its
    // position written, so code may go on moving it.
    if (targets[i].position) t->setLocalPosition(pose_[i].position);
    if (targets[i].rotation) t->setLocalRotation(pose_[i].rotation);
  }
}

// Exposes the animator by name: the controller can be read and set, the other properties are given
// a getter alone, and changes to parameters and weights go through the operations.
void Animator::reflect(TypeBuilder<Animator>& t) {
  t.property(
       "controller", [](const Animator& a) { return a.controller(); },
       [](Animator& a, std::shared_ptr<const AnimatorController> c) { a.setController(std::move(c)); })
      .property("param",
                [](const Animator& a) {
                  Value v = Value::object();
                  if (!a.machine_) return v;
                  for (const anim::ParamDef& p : a.machine_->controller().params) switch (p.type) {
                      case anim::ParamType::Bool:
                        v[p.name] = a.machine_->getBool(p.name);
                        break;
                      case anim::ParamType::Trigger:
                        // A trigger reads as true while it is still waiting to be consumed.
                        v[p.name] = a.machine_->isTriggerPending(p.name);
                        break;
                      case anim::ParamType::Float:
                        v[p.name] = a.machine_->getFloat(p.name);
                        break;
                      case anim::ParamType::Int:
                        v[p.name] = a.machine_->getInteger(p.name);
                        break;
                    }
                  return v;
                })
      .property("triggerCount",
                [](const Animator& a) {
                  Value v = Value::object();
                  if (!a.machine_) return v;
                  for (const anim::ParamDef& p : a.machine_->controller().params)
                    if (p.type == anim::ParamType::Trigger) v[p.name] = a.machine_->triggerCount(p.name);
                  return v;
                })
      .property("state",
                [](const Animator& a) {
                  Value v = Value::array();
                  // layerCount() is 0 without a machine, so the loop body never touches a null
                  // machine_ and the result is an empty array. The same holds for the two
                  // properties below.
                  for (int l = 0; l < a.layerCount(); ++l) v.push_back(a.machine_->currentStateDef(l)->name);
                  return v;
                })
      .property("normalizedTime",
                [](const Animator& a) {
                  Value v = Value::array();
                  for (int l = 0; l < a.layerCount(); ++l) v.push_back(a.machine_->normalizedTime(l));
                  return v;
                })
      .property("layerWeight",
                [](const Animator& a) {
                  Value v = Value::array();
                  for (int l = 0; l < a.layerCount(); ++l) v.push_back(a.machine_->layerWeight(l));
                  return v;
                })
      .op("SetBool", &Animator::opSetBool)
      .op("SetTrigger", &Animator::opSetTrigger)
      .op("ResetTrigger", &Animator::opResetTrigger)
      .op("SetFloat", &Animator::opSetFloat)
      .op("SetInteger", &Animator::opSetInteger)
      .op("SetLayerWeight", &Animator::setLayerWeight)
      .validate([](const Animator& a, const Problems& report) {
        // Returns at once because the path check below reads the controller. That check mirrors
        // bind: an empty path means the object itself and needs no lookup.
        if (!a.controller_) return report("controller", "no controller is set");
        for (const auto& target : a.controller_->def->targets)
          if (!target.path.empty() && !a.transform().find(target.path))
            report("controller", "controller '" + a.controller_->name() + "' animates \"" + target.path +
                                     "\", which is not below this object");
      });
}

}  // namespace engine
