#pragma once
// The player's own sound setting, kept between runs in the settings store: a volume of 0 to 100 and a
// mute switch. It scales the game's sound on top of the listener volume that the game itself sets.
// Whoever changes it (a key in the window, a control on a settings page) writes it to the store; the
// sound output reads it from there.
#include <string>

namespace engine {

class Settings;

struct SoundSetting {
  static constexpr const char* kVolumeKey = "soundVolume";
  static constexpr const char* kMuteKey = "soundMute";
  static constexpr int kStep = 10;  ///< one press of a volume control

  int volume = 100;  ///< 0 to 100
  bool muted = false;

  /// What the store holds; values out of range are brought into it, missing ones are the defaults.
  static SoundSetting read(const Settings& store);
  void write(Settings& store) const;
  /// 0 to 1, 0 when muted.
  float gain() const { return muted ? 0.0f : volume / 100.0f; }
  /// One line for the player: "sound 70%" or "sound muted".
  std::string text() const;

  void toggleMute() { muted = !muted; }
  /// Steps the volume by `delta` (clamped into 0..100); a step up unmutes.
  void step(int delta);

  bool operator==(const SoundSetting&) const = default;
};

}  // namespace engine
