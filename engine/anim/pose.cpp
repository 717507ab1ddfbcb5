#include "engine/anim/pose.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine::anim {

namespace {
// Index of the last key at or before `time` (keys are sorted by time, at least one). The tracks of one
// clip mostly share their key times: `hint` is the index found for the previous track, taken as it is
// when it is the answer here too.
template <class Key>
size_t keyBefore(const std::vector<Key>& keys, float time, size_t& hint) {
  if (hint < keys.size() && keys[hint].time <= time &&
      (hint + 1 == keys.size() || time < keys[hint + 1].time))
    return hint;
  auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  hint = it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin() - 1);
  return hint;
}

template <class Key>
float fraction(const Key& a, const Key& b, float time) {
  float span = b.time - a.time;
  return span > 0 ? (time - a.time) / span : 1.0f;
}

// A layer of full weight (layer 0 always) takes the state's turn as it stands, on the side of `a`'s
// hemisphere as slerp at weight 1 would have it (the setter normalises).
Quat blendFully(Quat a, Quat b) {
  if (dot(a, b) < 0) return {-b.x, -b.y, -b.z, -b.w};
  return b;
}

// slerp(a, b, t) between a key and the next, bit for bit, with the arc cosine and the arc's sine
// taken from the key.
Quat alongArc(const RotationKey& key, Quat b, float t) {
  const Quat a = key.value;
  if (key.flipNext) b = {-b.x, -b.y, -b.z, -b.w};
  t = clamp01(t);
  if (key.arc == 0) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  const float theta = key.arc, s = key.arcSine;
  float wa = portable::sin((1 - t) * theta) / s, wb = portable::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat blend(Quat a, Quat b, float weight) {
  return clamp01(weight) == 1.0f ? blendFully(a, b) : slerp(a, b, weight);
}
}  // namespace

Vec3 samplePosition(const std::vector<PositionKey>& keys, float time, size_t& hint) {
  assert(!keys.empty());
  size_t i = keyBefore(keys, time, hint);
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  return lerp(keys[i].value, keys[i + 1].value, fraction(keys[i], keys[i + 1], time));
}

Quat sampleRotation(const std::vector<RotationKey>& keys, float time, size_t& hint) {
  assert(!keys.empty());
  size_t i = keyBefore(keys, time, hint);
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  const float t = fraction(keys[i], keys[i + 1], time);
  if (keys[i].arc < 0) return slerp(keys[i].value, keys[i + 1].value, t);
  return alongArc(keys[i], keys[i + 1].value, t);
}

Vec3 samplePosition(const std::vector<PositionKey>& keys, float time) {
  size_t hint = 0;
  return samplePosition(keys, time, hint);
}

Quat sampleRotation(const std::vector<RotationKey>& keys, float time) {
  size_t hint = 0;
  return sampleRotation(keys, time, hint);
}

void prepareTurns(std::vector<RotationKey>& keys) {
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    RotationKey& k = keys[i];
    // As slerp has it: the shorter way round, a straight mix for keys close together.
    float d = dot(k.value, keys[i + 1].value);
    k.flipNext = d < 0;
    if (k.flipNext) d = -d;
    k.arc = -1;
    if (d > 0.9995f) {
      k.arc = 0;
    } else if (d >= 0) {
      k.arc = portable::acos(d);
      k.arcSine = portable::sin(k.arc);
      if (!(k.arc > 0)) k.arc = -1;  // nothing to gain: slerp as it stands
    }
  }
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
    size_t hint = 0;
    for (const TrackDef& track : state.tracks) {
      LocalPose& pose = out[track.target];
      if (!track.position.empty())
        pose.position = lerp(pose.position, samplePosition(track.position, t, hint), w);
      if (!track.rotation.empty())
        pose.rotation = blend(pose.rotation, sampleRotation(track.rotation, t, hint), w);
    }
  }
}

}  // namespace engine::anim
