#pragma once
// The playback model of one sound source: what it plays, where it is in the clip, and when it starts
// and stops. Time here is unscaled: sound goes on while the game is paused. No sound is made here;
// a host that has an audio device mixes what the model says is playing.

namespace engine::audio {

/// What one advance did, for hosts and traces.
struct PlaybackEvents {
  bool started = false;  ///< a delayed start came due
  bool ended = false;    ///< a clip that does not loop reached its end and stopped
  bool looped = false;   ///< a looping clip wrapped back to its start (at least once)
};

class Playback {
 public:
  /// Length in seconds of the clip to play (>= 0). Changing it stops playback: a position in one
  /// clip means nothing in another. A length of 0 is "no clip": play() then does nothing.
  void setClipLength(double seconds);
  double clipLength() const { return length_; }

  /// Starts the clip from its beginning now, also when it is already playing.
  void play();
  /// Starts the clip from its beginning after `delay` seconds of unscaled time (<= 0: now). Until
  /// then the source is waiting: isPlaying() is false and time() is 0. stop() or play() cancel it.
  void playDelayed(double delay);
  /// Stops and rewinds; cancels a waiting start.
  void stop();

  bool loop = false;

  bool isPlaying() const { return playing_; }
  bool isWaiting() const { return waiting_; }
  /// Playback position in seconds, in [0, clip length).
  double time() const { return time_; }
  /// Moves the playback position, clamped into the clip; playing or not.
  void setTime(double seconds);

  /// Lets `dt` seconds of unscaled time pass (dt >= 0). A due delayed start begins part-way through
  /// the frame, so it plays only the rest of it. A clip that does not loop stops at its end and
  /// rewinds to 0; a looping one wraps.
  PlaybackEvents advance(double dt);

 private:
  double length_ = 0;
  double time_ = 0;
  double delay_ = 0;
  bool playing_ = false;
  bool waiting_ = false;
};

}  // namespace engine::audio
