/*
 * A source is stopped, waiting or playing, never waiting and playing at once. The setters switch
 * between these states, and advance() carries a source from waiting through playing to its end.
 */
#include "engine/audio/playback.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void Playback::setClipLength(double seconds) {
  seconds = std::max(0.0, seconds);
  if (seconds == length_) return;
  length_ = seconds;
  stop();
}

void Playback::play() {
  waiting_ = false;
  time_ = 0;
  playing_ = length_ > 0;
}

void Playback::playDelayed(double delay) {
  if (delay <= 0) return play();
  playing_ = false;
  time_ = 0;
  waiting_ = length_ > 0;
  delay_ = delay;
}

void Playback::stop() {
  playing_ = false;
  waiting_ = false;
  time_ = 0;
}

void Playback::setTime(double seconds) {
  if (length_ <= 0) return;
  // The last instant of the clip is its end, which is not a position one can stand at.
  time_ = std::clamp(seconds, 0.0, std::nextafter(length_, 0.0));
}

PlaybackEvents Playback::advance(double dt) {
  PlaybackEvents events;
  if (waiting_) {
    delay_ -= dt;
    if (delay_ > 0) return events;
    waiting_ = false;
    playing_ = true;
    time_ = 0;
    // delay_ is now zero or negative, and the overshoot is what is left to play: 0.05 s of waiting
    // and a dt of 0.1 leave 0.05 s.
    dt = -delay_;
    events.started = true;
  }
  if (!playing_) return events;
  time_ += dt;
  if (time_ < length_) return events;
  if (loop) {
    // One dt may span several passes: 1.3 s into a 0.5 s clip becomes 0.3 s.
    time_ = std::fmod(time_, length_);
    events.looped = true;
  } else {
    playing_ = false;
    time_ = 0;
    events.ended = true;
  }
  return events;
}

}  // namespace engine::audio
