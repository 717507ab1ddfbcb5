#pragma once
// Sound output over SDL_mixer: WAV clips by path, played on mixer channels.
//
// When no audio device opens, the dummy driver is tried next (the mixer then runs silently);
// when that fails too, every call does nothing. Either way open() says so in one line.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine::render {

/// A clip loaded by AudioOut; 0 is none.
using ClipId = std::uint32_t;

/// One started sound. Once it has ended, been stopped, or its channel went to another sound,
/// it reads as not playing and calls on it do nothing.
struct Voice {
  std::uint64_t serial = 0;  ///< 0 is none
  constexpr bool operator==(const Voice&) const = default;
};

class AudioOut {
 public:
  static constexpr int kChannels = 32;

  AudioOut() = default;
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  /// Opens the device. False when there is no sound output at all. `warning` is set (one line)
  /// whenever the default device could not be used; empty otherwise.
  bool open(std::string& warning);
  bool isOpen() const { return open_; }
  /// The driver in use ("pulseaudio", "alsa", "dummy", ...), empty when closed.
  std::string driver() const;

  /// Loads a WAV once per path. 0 and `error` (naming the file) on failure; a failed path is not retried.
  /// With no output open, 0 and an empty error.
  ClipId load(const std::filesystem::path& path, std::string& error);
  /// Clip length in seconds (0 for an unknown clip).
  double length(ClipId clip) const;

  /// Starts `clip` at `volume` (0 to 1), looping or once, `offset` seconds into it (a looping clip
  /// comes back round to its start); with `delay` > 0 it starts only once update() has counted that
  /// many seconds. A none voice when nothing can play (all channels busy, no output, unknown clip).
  Voice play(ClipId clip, float volume, bool loop, double offset = 0, double delay = 0);
  void stop(Voice voice);
  void setVolume(Voice voice, float volume);
  /// Whether the voice is sounding, or waiting for its delay.
  bool isPlaying(Voice voice) const;
  /// Scales every voice: 0 mutes, 1 is full.
  void setMasterVolume(float volume);
  /// Starts the delayed voices that are due and brings offset loops back round; `seconds` is the
  /// time since the last call.
  void update(double seconds);
  void stopAll();

 private:
  struct Request {
    Voice voice;
    ClipId clip;
    float volume;
    bool loop;
    double offset, remaining;
  };
  struct Channel {
    std::uint64_t serial = 0;
    void* tail = nullptr;  // a chunk that starts part way into a clip (Mix_Chunk)
    ClipId loopAfterTail = 0;
  };
  void start(const Request& r);
  int findChannel(Voice voice) const;
  void freeTail(Channel& c);

  bool open_ = false;
  int frequency_ = 0, frameBytes_ = 0;
  std::vector<void*> clips_;  // Mix_Chunk, index = id - 1
  std::map<std::string, ClipId> byPath_;
  std::map<std::string, std::string> failed_;
  std::vector<Channel> channels_;
  std::vector<Request> waiting_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace engine::render
