#pragma once
// An animation controller as loaded from content: parameters, layers, states with keyframed tracks,
// and transitions. Immutable once built; many animators share one.
// The file format is described in docs/animation-controllers.md.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::anim {

enum class ParamType : std::uint8_t { Bool, Trigger, Float, Int };

struct ParamDef {
  std::string name;
  ParamType type = ParamType::Bool;
  float defaultFloat = 0;    ///< Float parameters
  int defaultInt = 0;        ///< Int parameters
  bool defaultBool = false;  ///< Bool parameters (triggers always start clear)
};

/// A key of a position track (local position) or a rotation track (local rotation, stored as a
/// quaternion made from the file's Euler degrees). `time` is seconds into the state, >= 0.
struct PositionKey {
  float time = 0;
  Vec3 value;
};
struct RotationKey {
  float time = 0;
  Quat value;
  // The arc on to the next key, worked out once as the track is read (prepareTurns): its angle in
  // radians (negative: not worked out; slerp works it out each time) and the angle's sine, and whether
  // the next key goes the shorter way round negated.
  float arc = -1, arcSine = 0;
  bool flipNext = false;
};

/// What one state does to one transform. `target` indexes ControllerDef::targets.
struct TrackDef {
  int target = 0;
  std::vector<PositionKey> position;  ///< empty: the state leaves the position channel to its rest value
  std::vector<RotationKey> rotation;
};

struct StateDef {
  std::string name;
  float length = 1;   ///< seconds of state time for one play-through; > 0
  bool loop = false;  ///< looping states wrap their tracks; all states keep counting normalised time
  float speed = 1;    ///< state time per second of animator time; >= 0
  std::vector<TrackDef> tracks;
};

enum class CondOp : std::uint8_t { IsTrue, IsFalse, TriggerSet, Greater, Less, Equals, NotEqual };

struct ConditionDef {
  int param = 0;  ///< index into ControllerDef::params
  CondOp op = CondOp::IsTrue;
  float threshold = 0;  ///< Greater/Less on floats and ints; Equals/NotEqual on ints (compared as ints)
};

struct TransitionDef {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  ///< state index in the layer, or kAnyState
  int to = 0;
  std::vector<ConditionDef> conditions;  ///< all must hold
  std::optional<float> exitTime;         ///< normalised time the source state must have reached
  bool canTransitionToSelf = false;      ///< any-state transitions only: may re-enter the current state
};

struct LayerDef {
  std::string name;
  float weight = 1;  ///< initial weight in [0, 1]; layer 0 is always applied fully
  int defaultState = 0;
  std::vector<StateDef> states;
  /// In file order; any-state transitions are tried before the current state's own.
  std::vector<TransitionDef> transitions;

  int findState(std::string_view stateName) const;
};

struct ControllerDef {
  std::string name;
  std::vector<ParamDef> params;
  std::vector<LayerDef> layers;  ///< at least one
  /// A transform some state animates: its path relative to the animator's object ("" is the object
  /// itself, "Body/Spine" a grandchild), listed once, with the channels any state writes.
  struct Target {
    std::string path;
    bool position = false;
    bool rotation = false;
  };
  std::vector<Target> targets;

  int findParam(std::string_view paramName) const;
  int findLayer(std::string_view layerName) const;
};

}  // namespace engine::anim
