#pragma once
// Sound output. OpenAL Soft mixes every voice: it places each in the world around the listener (fall-off
// with distance, stereo panning by side) and loops clips without a seam, summing in floating point; the
// master limiter (limiter.h) then brings the sum under a ceiling a decibel below full scale, so that
// nothing clips whatever plays. SDL's audio device plays what it mixes (so SDL's drivers apply: a real
// device, else the silent dummy driver, or the disk driver that writes the mix to a file).
//
// An offline output has no device: render() mixes into memory, exactly as much as asked, so a test or
// a recording hears what a player would, frame by frame and the same every time.
//
// Long sounds (music) are streamed: decoded a quarter of a second at a time into a few queued buffers that
// pump() tops up on the caller's thread once a frame, so no thread of ours decodes (the web build has none).
//
// Positions are the game's: y up, a camera looking along +z has +x on its right.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/out/limiter.h"
#include "engine/audio/pcm_stream.h"
#include "engine/core/math.h"

namespace engine::audio {

/// A clip's samples as loaded by AudioOut; 0 is none.
using BufferId = std::uint32_t;

/// One started sound. Once it has ended or been stopped, it reads as not playing and calls on it do nothing.
struct Voice {
  std::uint64_t serial = 0;  ///< 0 is none
  constexpr bool operator==(const Voice&) const = default;
};

/// How a voice is heard.
struct VoiceParams {
  float gain = 1;  ///< 0 to 1
  bool loop = false;
  /// Placed at `position` and faded with distance; false: at the listener, unpanned, never faded.
  bool spatial = true;
  Vec3 position;
  float minDistance = 10, maxDistance = 100, rolloff = 1;
  float pitch = 1;  ///< playback speed: 1.06 is a semitone up, and ends that much sooner
};

class AudioOut {
 public:
  static constexpr int kRate = 44100;       ///< frames a second, stereo, 16-bit
  static constexpr int kVoices = 64;        ///< voices the mixer has (the game's budget is smaller)
  static constexpr int kStreamBuffers = 4;  ///< queued at once for a streamed voice
  static constexpr double kStreamBufferSeconds = 0.25;  ///< of sound in each of them
  /// The loudest a sample gets, in full scale: a decibel under it.
  static constexpr float kCeiling = 0.891f;

  AudioOut() = default;
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  /// Opens the audio device. False when there is no sound output at all. `warning` (when given) is set
  /// to one line whenever the default device could not be used; empty otherwise.
  bool open(std::string* warning);
  /// A mixer without a device, heard through render(). False, with the reason in `error` (when
  /// given), when the mixer cannot be made.
  bool openOffline(std::string* error);
  bool isOpen() const { return device_ != nullptr; }
  /// The driver in use ("pulseaudio", "alsa", "dummy", "disk", "offline"), empty when closed.
  std::string driver() const;

  /// Makes interleaved 16-bit samples (1 or 2 channels) a buffer, once per `key`. 0 and `error` (when
  /// given) on failure, and 0 with no error when the output is closed.
  BufferId load(const std::string& key, std::span<const std::int16_t> samples, int channels, int rate,
                std::string* error);
  /// Buffer length in seconds (0 for an unknown buffer).
  double length(BufferId buffer) const;

  /// Starts `buffer` `offset` seconds in (a looping one comes back round to its start). A none voice
  /// when nothing can play (every voice busy, no output, unknown buffer, an offset past the end).
  Voice play(BufferId buffer, const VoiceParams& params, double offset = 0);
  /// Starts a streamed sound `offset` seconds in: decoded as it plays, looping (when asked) without a seam.
  /// A none voice when nothing can play (as play()), or when the stream cannot go to `offset`.
  Voice playStream(std::unique_ptr<PcmStream> stream, const VoiceParams& params, double offset = 0);
  /// Tops up every streamed voice's queue and restarts one that ran dry; call it once a frame. Returns what
  /// went wrong in the streams since the last call (damage met while decoding), one line each; a damaged
  /// stream falls silent there.
  std::vector<std::string> pump();
  void update(Voice voice, const VoiceParams& params);
  void stop(Voice voice);
  bool isPlaying(Voice voice) const;
  void stopAll();
  /// Voices sounding now.
  int playingCount() const;

  /// Where the listener stands and faces (forward and up need not be unit length).
  void setListener(Vec3 position, Vec3 forward, Vec3 up);
  /// How widely a placed voice is spread, as a share of its distance: the mixer takes it for a source
  /// that big, heard from both sides as well as from its own, so that one far to a side still reaches
  /// the other ear (earphones make a hard pan sound like a sound in one ear only).
  static constexpr float kSpread = 1.0f;
  /// Scales every voice: 0 mutes, 1 is full.
  void setMasterVolume(float volume);

  /// Offline output only: mixes the next `out.size() / 2` frames, interleaved left and right.
  void render(std::span<std::int16_t> out);

 private:
  struct Slot {
    std::uint64_t serial = 0;
    unsigned source = 0;  // ALuint
    // A streamed voice: its decoder and the buffers it cycles through (made the first time the slot streams).
    std::unique_ptr<PcmStream> stream;
    std::vector<unsigned> streamBuffers;  // ALuint
    bool loop = false;
    bool drained = false;  // the stream gave its last frame (or failed)
    bool fadeIn = false;   // begun part-way through: its first piece comes in over a few milliseconds
    bool spatial = false;  // placed at `position`, spread by its distance from the listener
    Vec3 position;
  };
  void spread(const Slot& slot) const;
  bool makeMixer(std::string* error);
  void startMixer(void* device, void* context);  // the voices and listener of a made mixer
  void closeMixer();
  void apply(Slot& slot, const VoiceParams& params) const;
  const Slot* find(Voice voice) const;
  Slot* freeSlot();
  bool busy(const Slot& slot) const;
  void endStream(Slot& slot);
  // Decodes the stream's next piece into `buffer`; false when there was nothing more (or it failed).
  bool fillStream(Slot& slot, unsigned buffer, std::vector<std::string>& problems);
  static void fill(void* self, std::uint8_t* stream, int bytes);
  void mix(std::span<std::int16_t> out);

  void* device_ = nullptr;   // ALCdevice (loopback)
  void* context_ = nullptr;  // ALCcontext
  std::uint32_t sdlDevice_ = 0;
  bool offline_ = false;
  std::vector<Slot> slots_;
  Vec3 listener_;
  std::vector<float> mixBuffer_;  // the audio thread's, or render()'s
  Limiter limiter_{kCeiling, 64, 0.15f, kRate};
  std::vector<unsigned> buffers_;  // ALuint, index = id - 1
  std::vector<double> lengths_;
  std::map<std::string, BufferId> byKey_;
  std::uint64_t nextSerial_ = 1;
  std::vector<std::int16_t> streamPiece_;
  std::vector<std::string> streamProblems_;  // met while starting a stream, handed out by pump()
};

}  // namespace engine::audio
