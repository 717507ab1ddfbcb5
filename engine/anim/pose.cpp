#include "engine/anim/pose.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine::anim {

namespace {
// Index of the last key at or before `time` (keys are sorted by time, at least one).
template <class Key>
size_t keyBefore(const std::vector<Key>& keys, float time) {
  auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin() - 1);
}

template <class Key>
float fraction(const Key& a, const Key& b, float time) {
  float span = b.time - a.time;
  return span > 0 ? (time - a.time) / span : 1.0f;
}
}  // namespace

Vec3 samplePosition(const std::vector<PositionKey>& keys, float time) {
  assert(!keys.empty());
  size_t i = keyBefore(keys, time);
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  return lerp(keys[i].value, keys[i + 1].value, fraction(keys[i], keys[i + 1], time));
}

Quat sampleRotation(const std::vector<RotationKey>& keys, float time) {
  assert(!keys.empty());
  size_t i = keyBefore(keys, time);
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  return slerp(keys[i].value, keys[i + 1].value, fraction(keys[i], keys[i + 1], time));
}

float trackTime(const StateDef& state, double stateTime) {
  if (state.loop) return static_cast<float>(std::fmod(stateTime, static_cast<double>(state.length)));
  return static_cast<float>(std::min(stateTime, static_cast<double>(state.length)));
}

void evaluatePose(const StateMachine& machine, const std::vector<LocalPose>& rest,
                  std::vector<LocalPose>& out) {
  assert(rest.size() == machine.controller().targets.size());
  out = rest;
  for (int l = 0; l < machine.layerCount(); ++l) {
    float w = l == 0 ? 1.0f : machine.layerWeight(l);
    if (w <= 0) continue;
    const StateDef& state = *machine.currentStateDef(l);
    float t = trackTime(state, machine.stateTime(l));
    for (const TrackDef& track : state.tracks) {
      LocalPose& pose = out[track.target];
      if (!track.position.empty()) pose.position = lerp(pose.position, samplePosition(track.position, t), w);
      if (!track.rotation.empty()) pose.rotation = slerp(pose.rotation, sampleRotation(track.rotation, t), w);
    }
  }
}

}  // namespace engine::anim
