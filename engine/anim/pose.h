#pragma once
// Turning a state machine's current states into local transform values: keyframe sampling and the
// blending of layers.
#include <cstddef>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/anim/state_machine.h"
#include "engine/core/math.h"

namespace engine::anim {

/// Local position and rotation of one animated transform.
struct LocalPose {
  Vec3 position;
  Quat rotation;
};

/// Position at `time` seconds: linear between keys, held before the first and after the last.
Vec3 samplePosition(const std::vector<PositionKey>& keys, float time);
/// Rotation at `time` seconds: spherical between keys (the shorter way round), held outside them.
Quat sampleRotation(const std::vector<RotationKey>& keys, float time);
/// The same, starting from `hint`, a key index found before (for a track whose key times are likely the
/// same as the last one's); `hint` is left at the key used.
Vec3 samplePosition(const std::vector<PositionKey>& keys, float time, size_t& hint);
Quat sampleRotation(const std::vector<RotationKey>& keys, float time, size_t& hint);
/// Works out each key's arc on to the next once, so that sampling needs no arc cosine.
void prepareTurns(std::vector<RotationKey>& keys);
/// Where a state's tracks are read at `stateTime`: wrapped into [0, length) for a looping state,
/// held at its length for one that does not loop.
float trackTime(const StateDef& state, double stateTime);

/// The pose of every target of the controller (indexed like ControllerDef::targets). Each channel that
/// some state animates starts from `rest` (the transform's own value when the animator took it over),
/// then each layer whose current state animates that channel moves it toward the state's value by the
/// layer's weight; layer 0 always counts fully. `rest` must have one entry per target; `out` is resized.
void evaluatePose(const StateMachine& machine, const std::vector<LocalPose>& rest,
                  std::vector<LocalPose>& out);

}  // namespace engine::anim
