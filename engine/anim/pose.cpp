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

// slerp(a, b, t) for a layer of full weight (layer 0 always): the same arithmetic, bit for bit, without
// the arc cosine and sines, which come out as weights of exactly 0 for `a` and 1 for `b` at t = 1.
Quat blendFully(Quat a, Quat b) {
  float d = dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f)
    return Quat{a.x + (b.x - a.x) * 1.0f, a.y + (b.y - a.y) * 1.0f, a.z + (b.z - a.z) * 1.0f,
                a.w + (b.w - a.w) * 1.0f}
        .normalized();
  if (!(d >= 0)) return slerp(a, b, 1.0f);  // not a number: whatever slerp makes of it
  const float wa = 0.0f, wb = 1.0f;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat blend(Quat a, Quat b, float weight) {
  return clamp01(weight) == 1.0f ? blendFully(a, b) : slerp(a, b, weight);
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
      if (!track.rotation.empty()) pose.rotation = blend(pose.rotation, sampleRotation(track.rotation, t), w);
    }
  }
}

}  // namespace engine::anim
