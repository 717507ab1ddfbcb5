/*
 * Loads, saves and steps the player's volume and mute; reading and stepping clamp the volume to
 * 0..100, while writing stores the fields as they stand.
 */
#include "engine/audio/sound_setting.h"

#include <algorithm>

#include "engine/core/settings.h"

namespace engine {

SoundSetting SoundSetting::read(const Settings& store) {
  SoundSetting s;
  s.volume = std::clamp(store.getInt(kVolumeKey, 100), 0, 100);
  s.muted = store.getInt(kMuteKey, 0) != 0;
  return s;
}

void SoundSetting::write(Settings& store) const {
  store.setInt(kVolumeKey, volume);
  store.setInt(kMuteKey, muted ? 1 : 0);
}

std::string SoundSetting::text() const {
  return muted ? "sound muted" : "sound " + std::to_string(volume) + "%";
}

void SoundSetting::step(int delta) {
  volume = std::clamp(volume + delta, 0, 100);
  // A step of 0 or less leaves a mute on.
  if (delta > 0) muted = false;
}

}  // namespace engine
