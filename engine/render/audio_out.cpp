/*
 * Plays sound clips on a fixed set of SDL_mixer channels and hands out serial numbers as voices,
 * so a handle to a finished sound cannot touch a later one on the same channel. open() must
 * succeed before clips load or play. play() starts a sound at once or queues it if delayed;
 * update() has to be called regularly, as it counts the delays down and carries part-way loops on
 * from their beginning. Loaded clips are kept until destruction, while shortened chunks belong to
 * their channel.
 */
#include "engine/render/audio_out.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine::render {
namespace {

Mix_Chunk* chunkOf(void* p) {
  return static_cast<Mix_Chunk*>(p);
}
// Scales 0 to 1 onto the mixer's whole steps, up to MIX_MAX_VOLUME (128), so 0.5 becomes 64;
// values outside the range are clamped.
int mixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The sound libraries print their own complaints about missing devices; the reason comes back to us
// anyway, so while a device opens their writes to the error stream go nowhere.
class QuietErrors {
 public:
  QuietErrors() {
#if defined(__unix__)
    // Flushing before each switch sends buffered text to the stream it was written for. The swap
    // affects the whole process, so an instance should live only briefly. If either descriptor
    // cannot be had, the error stream is left as it is.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
#endif
  }
  ~QuietErrors() {
#if defined(__unix__)
    std::fflush(stderr);
    if (saved_ >= 0) dup2(saved_, STDERR_FILENO), close(saved_);
#endif
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  int saved_ = -1;
};

bool openDevice(std::string& why) {
  // Must be declared first so that it covers both calls below and is undone on every return.
  QuietErrors quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    why = Mix_GetError();
    // Undoes the successful init, so that a second attempt can start the subsystem afresh with
    // another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

AudioOut::~AudioOut() {
  if (!open_) return;
  // Channels are halted before the memory they play from is freed, and chunks are freed before the
  // mixer closes.
  Mix_HaltChannel(-1);
  for (Channel& c : channels_) freeTail(c);
  for (void* clip : clips_) Mix_FreeChunk(chunkOf(clip));
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOut::open(std::string& warning) {
  warning.clear();
  if (open_) return true;
  std::string why;
  if (!openDevice(why)) {
    // The first reason is kept because the second attempt overwrites `why`, and the warning names
    // both. Falling back to silence still returns true, so callers must read the warning as well.
    std::string first = why;
    // Override: a driver named in the environment must not win over the fallback.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!openDevice(why)) {
      warning = "no sound: no audio device (" + first + ") and no silent driver (" + why + ")";
      return false;
    }
    warning = "no audio device (" + first + "): the game runs silent";
  }
  Uint16 format = 0;
  int channels = 0;
  // The device may have opened with another format than was asked for, so byte arithmetic uses
  // what it reports: 16 bits in stereo make 16 / 8 * 2 = 4 bytes per frame.
  Mix_QuerySpec(&frequency_, &format, &channels);
  frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  Mix_AllocateChannels(kChannels);
  channels_.assign(kChannels, Channel{});
  open_ = true;
  return true;
}

std::string AudioOut::driver() const {
  const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

ClipId AudioOut::load(const std::filesystem::path& path, std::string& error) {
  if (!open_) return 0;
  // Normalising the path lets different spellings, such as a/./b and a/b, share one clip. Failures
  // are remembered too, so a bad file is read once and its error repeated.
  std::string key = path.lexically_normal().string();
  if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
  if (auto it = failed_.find(key); it != failed_.end()) {
    error = it->second;
    return 0;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    error = failed_[key] = path.string() + ": cannot read the sound (" + Mix_GetError() + ")";
    return 0;
  }
  clips_.push_back(chunk);
  // An id is the clip's index plus one, taken after the push, which leaves 0 free to mean no clip.
  return byPath_[key] = static_cast<ClipId>(clips_.size());
}

double AudioOut::length(ClipId clip) const {
  if (clip < 1 || clip > clips_.size() || frameBytes_ <= 0) return 0;
  // 176400 bytes at 4 bytes a frame and 44100 frames a second make 1 second.
  return static_cast<double>(chunkOf(clips_[clip - 1])->alen) / frameBytes_ / frequency_;
}

Voice AudioOut::play(ClipId clip, float volume, bool loop, double offset, double delay) {
  if (!open_ || clip < 1 || clip > clips_.size()) return {};
  Request r{{nextSerial_++}, clip, volume, loop, std::max(0.0, offset), delay};
  // A delayed sound gets its voice now, so it can be stopped or changed in volume while it waits.
  // Whether a channel is free is only known when it falls due.
  if (delay > 0) {
    waiting_.push_back(r);
    return r.voice;
  }
  start(r);
  // start() reports nothing itself; it worked only if a channel now carries the serial.
  return findChannel(r.voice) >= 0 ? r.voice : Voice{};
}

void AudioOut::start(const Request& r) {
  int free = -1;
  for (int c = 0; c < kChannels && free < 0; ++c)
    if (!Mix_Playing(c) && !channels_[c].loopAfterTail) free = c;
  if (free < 0) return;  // every channel busy: this sound is dropped
  Channel& ch = channels_[free];
  freeTail(ch);
  Mix_Chunk* whole = chunkOf(clips_[r.clip - 1]);
  Mix_Chunk* chunk = whole;
  double len = length(r.clip);
  // A looping offset wraps round: 2.5 seconds into a 1 second clip starts at 0.5. Without a loop
  // it may lie past the end.
  double offset = r.loop && len > 0 ? std::fmod(r.offset, len) : r.offset;
  if (offset > 0) {
    // The frame count is cut to a whole number before it is multiplied, so the skip never lands
    // inside a frame. Half a second at 44100 Hz and 4 bytes is 88200 bytes.
    auto skip = static_cast<Uint32>(offset * frequency_) * static_cast<Uint32>(frameBytes_);
    if (skip >= whole->alen) return;  // starts past its end: nothing to hear
    // The new chunk points into the whole clip's samples without copying them, so the clip must
    // outlive it.
    chunk = Mix_QuickLoad_RAW(whole->abuf + skip, whole->alen - skip);
    if (!chunk) return;
    ch.tail = chunk;
    ch.loopAfterTail = r.loop ? r.clip : 0;
  }
  Mix_Volume(free, mixVolume(r.volume));
  // A tail plays once even for a loop, since repeating it would leave out the clip's beginning;
  // update() starts the full loop afterwards.
  if (Mix_PlayChannel(free, chunk, r.loop && !ch.tail ? -1 : 0) < 0) {
    freeTail(ch);
    return;
  }
  ch.serial = r.voice.serial;
}

void AudioOut::freeTail(Channel& c) {
  if (c.tail) Mix_FreeChunk(chunkOf(c.tail));
  c.tail = nullptr;
  c.loopAfterTail = 0;
}

int AudioOut::findChannel(Voice voice) const {
  // Serial 0 marks both an empty handle and a channel without a voice, so it must never match. A
  // channel keeps its serial after its sound ends, so being found does not mean still playing.
  if (voice.serial == 0) return -1;
  for (int c = 0; c < static_cast<int>(channels_.size()); ++c)
    if (channels_[c].serial == voice.serial) return c;
  return -1;
}

void AudioOut::stop(Voice voice) {
  // The voice may be waiting or on a channel, so both places are cleared.
  std::erase_if(waiting_, [&](const Request& r) { return r.voice == voice; });
  int c = findChannel(voice);
  if (c < 0) return;
  Mix_HaltChannel(c);
  channels_[c].serial = 0;
  freeTail(channels_[c]);
}

void AudioOut::setVolume(Voice voice, float volume) {
  for (Request& r : waiting_)
    if (r.voice == voice) r.volume = volume;
  if (int c = findChannel(voice); c >= 0) Mix_Volume(c, mixVolume(volume));
}

bool AudioOut::isPlaying(Voice voice) const {
  if (std::any_of(waiting_.begin(), waiting_.end(), [&](const Request& r) { return r.voice == voice; }))
    return true;
  int c = findChannel(voice);
  // Between the end of a tail and the next update() the channel is silent, but the loop still
  // counts as playing.
  return c >= 0 && (Mix_Playing(c) || channels_[c].loopAfterTail);
}

void AudioOut::setMasterVolume(float volume) {
  if (open_) Mix_MasterVolume(mixVolume(volume));
}

void AudioOut::update(double seconds) {
  if (!open_) return;
  // A looping sound that began part way through goes on from the clip's start.
  for (int c = 0; c < kChannels; ++c) {
    Channel& ch = channels_[c];
    if (ch.loopAfterTail && !Mix_Playing(c)) {
      // The clip is copied first because freeTail() clears loopAfterTail.
      ClipId clip = ch.loopAfterTail;
      freeTail(ch);
      Mix_PlayChannel(c, chunkOf(clips_[clip - 1]), -1);
    }
  }
  // Due requests are copied out and removed from the queue before they start, in the order they
  // were queued. One that finds no free channel is dropped and not tried again.
  std::vector<Request> due;
  for (Request& r : waiting_)
    if ((r.remaining -= seconds) <= 0) due.push_back(r);
  std::erase_if(waiting_, [](const Request& r) { return r.remaining <= 0; });
  for (const Request& r : due) start(r);
}

void AudioOut::stopAll() {
  waiting_.clear();
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Channel& c : channels_) {
    c.serial = 0;
    freeTail(c);
  }
}

}  // namespace engine::render
