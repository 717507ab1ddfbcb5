#include "engine/audio/out/audio_out.h"

#include <AL/al.h>
#include <AL/alc.h>
#if !defined(__EMSCRIPTEN__)
#include <AL/alext.h>
#endif
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine::audio {
namespace {

#if !defined(__EMSCRIPTEN__)
// The mixer's entry points beyond the core API (a device without hardware that we render from).
struct Loopback {
  LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT supports = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  bool ready() const { return open && supports && render; }
};

Loopback loopback() {
  Loopback l;
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return l;
  l.open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  l.supports = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  l.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  return l;
}
#endif

ALCdevice* alDevice(void* p) {
  return static_cast<ALCdevice*>(p);
}

// The game's world has +x on the right of a camera looking along +z; the mixer's has it on the right of
// one looking along -z. Mirroring z maps one onto the other.
void toMixer(Vec3 v, ALfloat out[3]) {
  out[0] = v.x, out[1] = v.y, out[2] = -v.z;
}

// False, with the reason in `error` when one is wanted.
bool refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

#if !defined(__EMSCRIPTEN__)
// The sound libraries print their own complaints about missing devices; the reason comes back to us
// anyway, so while a device opens their writes to the error stream go nowhere.
class QuietErrors {
 public:
  QuietErrors() {
#if defined(__unix__)
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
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

SDL_AudioDeviceID openDevice(SDL_AudioCallback fill, void* self, std::string* why) {
  QuietErrors quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = SDL_GetError();
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = AudioOut::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = fill;
  want.userdata = self;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    *why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return id;
}
#endif

}  // namespace

AudioOut::~AudioOut() {
  if (sdlDevice_) {
    SDL_CloseAudioDevice(sdlDevice_);  // no more calls from the audio thread after this
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  closeMixer();
}

void AudioOut::fill(void* self, std::uint8_t* stream, int bytes) {
  auto* out = static_cast<AudioOut*>(self);
  std::span<std::int16_t> samples(reinterpret_cast<std::int16_t*>(stream),
                                  static_cast<std::size_t>(bytes) / 2);
  out->mix(samples);
}

#if defined(__EMSCRIPTEN__)
// In a browser the mixer is the browser's own (Web Audio, through Emscripten's OpenAL): it plays every
// voice itself, so there is nothing to render here and no master limiter on the sum.
void AudioOut::mix(std::span<std::int16_t> out) {
  std::fill(out.begin(), out.end(), std::int16_t{0});
}

bool AudioOut::makeMixer(std::string* error) {
  if (offline_) return refuse(error, "the browser's sound mixer cannot render offline");
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return refuse(error, "the browser has no Web Audio");
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return refuse(error, "the browser refused a sound context");
  }
  startMixer(device, context);
  return true;
}

bool AudioOut::open(std::string* warning) {
  if (warning) warning->clear();
  if (isOpen()) return true;
  std::string error;
  if (!makeMixer(&error)) {
    if (warning) *warning = "no sound: " + error;
    return false;
  }
  return true;
}

std::string AudioOut::driver() const {
  return isOpen() ? "webaudio" : "";
}
#else
void AudioOut::mix(std::span<std::int16_t> out) {
  static const Loopback l = loopback();
  if (!device_ || !l.ready()) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return;
  }
  // The mixer sums in floating point, where nothing clips; the limiter brings the sum under the ceiling.
  mixBuffer_.resize(out.size());
  l.render(alDevice(device_), mixBuffer_.data(), static_cast<ALCsizei>(out.size() / 2));
  limiter_.process(mixBuffer_, out);
}

bool AudioOut::makeMixer(std::string* error) {
  Loopback l = loopback();
  if (!l.ready()) {
    return refuse(error, "the sound mixer cannot render without a device");
  }
  ALCdevice* device = l.open(nullptr);
  if (!device) {
    return refuse(error, "the sound mixer did not start");
  }
  if (!l.supports(device, kRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return refuse(error, "the sound mixer cannot mix stereo");
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               kRate,
                               ALC_MONO_SOURCES,
                               kVoices - 16,
                               ALC_STEREO_SOURCES,
                               16,  // the music, the player's shots (their tails are stereo), and more
                               ALC_HRTF_SOFT,
                               ALC_FALSE,  // plain stereo panning, the same on every machine
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,  // ours follows, on the floating-point sum
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return refuse(error, "the sound mixer refused its settings");
  }
  startMixer(device, context);
  return true;
}
#endif

void AudioOut::startMixer(void* device, void* context) {
  device_ = device;
  context_ = context;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  slots_.clear();
  slots_.resize(kVoices);
  for (Slot& s : slots_) alGenSources(1, &s.source);
  alGetError();
  setListener({}, {0, 0, 1}, {0, 1, 0});
}

void AudioOut::closeMixer() {
  if (!device_) return;
  for (Slot& s : slots_) {
    endStream(s);
    alDeleteSources(1, &s.source);
    if (!s.streamBuffers.empty())
      alDeleteBuffers(static_cast<ALsizei>(s.streamBuffers.size()), s.streamBuffers.data());
  }
  slots_.clear();
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  buffers_.clear();
  lengths_.clear();
  byKey_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(alDevice(device_));
  device_ = context_ = nullptr;
}

bool AudioOut::openOffline(std::string* error) {
  if (error) error->clear();
  if (isOpen()) return offline_;
  offline_ = true;
  return makeMixer(error);
}

#if !defined(__EMSCRIPTEN__)
bool AudioOut::open(std::string* warning) {
  auto say = [warning](std::string line) {
    if (warning) *warning = std::move(line);
  };
  say("");
  if (isOpen()) return true;
  std::string why;
  SDL_AudioDeviceID id = openDevice(&AudioOut::fill, this, &why);
  if (!id) {
    std::string first = why;
    // Override: a driver named in the environment must not win over the fallback.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    id = openDevice(&AudioOut::fill, this, &why);
    if (!id) {
      say("no sound: no audio device (" + first + ") and no silent driver (" + why + ")");
      return false;
    }
    say("no audio device (" + first + "): the game runs silent");
  }
  std::string error;
  bool made = false;
  {
    QuietErrors quiet;
    made = makeMixer(&error);
  }
  if (!made) {
    SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    say("no sound: " + error);
    return false;
  }
  sdlDevice_ = id;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

std::string AudioOut::driver() const {
  if (!isOpen()) return "";
  if (offline_) return "offline";
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

#endif

BufferId AudioOut::load(const std::string& key, std::span<const std::int16_t> samples, int channels, int rate,
                        std::string* error) {
  if (!isOpen()) return 0;
  if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
  if ((channels != 1 && channels != 2) || rate <= 0 || samples.empty() || samples.size() % channels != 0) {
    refuse(error, key + ": not a sound the mixer can play");
    return 0;
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), rate);
  if (ALenum e = alGetError(); e != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    refuse(error, key + ": the mixer refused the sound (" + alGetString(e) + ")");
    return 0;
  }
  buffers_.push_back(buffer);
  lengths_.push_back(static_cast<double>(samples.size() / channels) / rate);
  return byKey_[key] = static_cast<BufferId>(buffers_.size());
}

double AudioOut::length(BufferId buffer) const {
  return buffer >= 1 && buffer <= lengths_.size() ? lengths_[buffer - 1] : 0;
}

void AudioOut::apply(Slot& slot, const VoiceParams& p) const {
  ALuint s = slot.source;
  slot.spatial = p.spatial;
  slot.position = p.position;
  alSourcef(s, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
  // A stream loops by going back to its start as it is decoded; the mixer must not loop its queue.
  alSourcei(s, AL_LOOPING, p.loop && !slot.stream ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.5f, 2.0f));
  ALfloat at[3] = {0, 0, 0};
  if (p.spatial) {
    toMixer(p.position, at);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 1e-3f));
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    alSourcef(s, AL_ROLLOFF_FACTOR, std::max(p.rolloff, 0.0f));
  } else {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
  }
  alSourcefv(s, AL_POSITION, at);
  spread(slot);
}

void AudioOut::spread(const Slot& slot) const {
#if defined(AL_SOURCE_RADIUS)
  // OpenAL Soft's plain stereo pans a source past 30 degrees into one channel alone. A source as big as
  // its distance is spread over half the sphere round the listener: it still leans to its side.
  const float radius = slot.spatial ? kSpread * (slot.position - listener_).length() : 0.0f;
  alSourcef(slot.source, AL_SOURCE_RADIUS, radius);
#else
  (void)slot;  // Web Audio's equal-power panner already leans softly
#endif
}

AudioOut::Slot const* AudioOut::find(Voice voice) const {
  if (voice.serial == 0) return nullptr;
  for (const Slot& s : slots_)
    if (s.serial == voice.serial) return &s;
  return nullptr;
}

// A slot sounds while its source plays; a streamed one also while it has more to play, even when its queue
// ran dry for a moment (pump() starts it again).
bool AudioOut::busy(const Slot& slot) const {
  if (slot.stream && !slot.drained) return true;
  ALint state = 0;
  alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

AudioOut::Slot* AudioOut::freeSlot() {
  for (Slot& s : slots_)
    if (!busy(s)) {
      endStream(s);
      return &s;
    }
  return nullptr;
}

// Stops the slot's source and lets go of its stream and queue; a slot that never streamed is only stopped.
void AudioOut::endStream(Slot& slot) {
  alSourceStop(slot.source);
  if (!slot.stream && slot.streamBuffers.empty()) return;
  alSourcei(slot.source, AL_BUFFER, 0);  // unqueues every buffer of a stopped source
  slot.stream.reset();
  slot.drained = false;
}

Voice AudioOut::play(BufferId buffer, const VoiceParams& params, double offset) {
  if (!isOpen() || buffer < 1 || buffer > buffers_.size()) return {};
  double len = lengths_[buffer - 1];
  offset = std::max(0.0, offset);
  if (params.loop && len > 0) offset = std::fmod(offset, len);
  if (offset >= len) return {};  // starts past its end: nothing to hear
  Slot* free = freeSlot();
  if (!free) return {};
  alSourcei(free->source, AL_BUFFER, static_cast<ALint>(buffers_[buffer - 1]));
  apply(*free, params);
  alSourcef(free->source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
  alSourcePlay(free->source);
  free->serial = nextSerial_++;
  return {free->serial};
}

Voice AudioOut::playStream(std::unique_ptr<PcmStream> stream, const VoiceParams& params, double offset) {
  if (!isOpen() || !stream || stream->frames() <= 0 || (stream->channels() != 1 && stream->channels() != 2) ||
      stream->sampleRate() <= 0)
    return {};
  const double len = static_cast<double>(stream->frames()) / stream->sampleRate();
  offset = std::max(0.0, offset);
  if (params.loop) offset = std::fmod(offset, len);
  if (offset >= len) return {};
  std::string error;
  if (!stream->seek(static_cast<std::int64_t>(offset * stream->sampleRate()), &error)) {
    streamProblems_.push_back(error);
    return {};
  }
  Slot* free = freeSlot();
  if (!free) return {};
  if (free->streamBuffers.empty()) {
    free->streamBuffers.assign(kStreamBuffers, 0);
    alGenBuffers(kStreamBuffers, free->streamBuffers.data());
  }
  alSourcei(free->source, AL_BUFFER, 0);
  free->stream = std::move(stream);
  free->loop = params.loop;
  free->drained = false;
  free->fadeIn = offset > 0;  // as the mixer does for a buffer begun part-way through: no click
  for (unsigned buffer : free->streamBuffers) {
    if (!fillStream(*free, buffer, streamProblems_)) break;
    alSourceQueueBuffers(free->source, 1, &buffer);
  }
  apply(*free, params);
  alSourcePlay(free->source);
  free->serial = nextSerial_++;
  return {free->serial};
}

bool AudioOut::fillStream(Slot& slot, unsigned buffer, std::vector<std::string>& problems) {
  if (slot.drained || !slot.stream) return false;
  PcmStream& stream = *slot.stream;
  const int channels = stream.channels();
  const auto frames = static_cast<std::size_t>(std::max(1.0, kStreamBufferSeconds * stream.sampleRate()));
  streamPiece_.resize(frames * static_cast<std::size_t>(channels));
  std::size_t got = 0;
  bool rewound = false;  // once per piece: a stream that gives nothing after its start is over
  std::string error;
  while (got < frames) {
    long n = stream.read(std::span(streamPiece_).subspan(got * channels), &error);
    if (n < 0) {
      problems.push_back(error);
      slot.drained = true;
      break;
    }
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      rewound = false;
      continue;
    }
    if (!slot.loop || rewound || !stream.seek(0, &error)) {
      slot.drained = true;
      break;
    }
    rewound = true;
  }
  if (got == 0) return false;
  if (std::exchange(slot.fadeIn, false)) {
    const std::size_t ramp = std::min<std::size_t>(got, 256);
    for (std::size_t i = 0; i < ramp * channels; ++i)
      streamPiece_[i] = static_cast<std::int16_t>(streamPiece_[i] * static_cast<float>(i / channels) / ramp);
  }
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, streamPiece_.data(),
               static_cast<ALsizei>(got * channels * sizeof(std::int16_t)), stream.sampleRate());
  return true;
}

std::vector<std::string> AudioOut::pump() {
  std::vector<std::string> problems = std::exchange(streamProblems_, {});
  if (!isOpen()) return problems;
  for (Slot& s : slots_) {
    if (!s.stream) continue;
    ALint processed = 0;
    alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(s.source, 1, &buffer);
      if (fillStream(s, buffer, problems)) alSourceQueueBuffers(s.source, 1, &buffer);
    }
    ALint queued = 0, state = 0;
    alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    if (queued > 0 && state == AL_STOPPED && s.serial != 0) alSourcePlay(s.source);  // it ran dry: go on
    if (queued == 0) {
      // Played to its end (or failed before anything could play): the voice is over.
      endStream(s);
    }
  }
  return problems;
}

void AudioOut::update(Voice voice, const VoiceParams& params) {
  for (Slot& s : slots_)
    if (voice.serial != 0 && s.serial == voice.serial) {
      s.loop = params.loop;
      apply(s, params);
    }
}

void AudioOut::stop(Voice voice) {
  for (Slot& s : slots_)
    if (voice.serial != 0 && s.serial == voice.serial) {
      endStream(s);
      s.serial = 0;
    }
}

bool AudioOut::isPlaying(Voice voice) const {
  const Slot* s = find(voice);
  if (!s) return false;
  if (s->stream && !s->drained) return true;
  ALint state = 0;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioOut::stopAll() {
  for (Slot& s : slots_) {
    endStream(s);
    s.serial = 0;
  }
}

int AudioOut::playingCount() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.serial != 0 && isPlaying({s.serial});
  return n;
}

void AudioOut::setListener(Vec3 position, Vec3 forward, Vec3 up) {
  if (!isOpen()) return;
  ALfloat at[3], orientation[6];
  toMixer(position, at);
  toMixer(forward, orientation);
  toMixer(up, orientation + 3);
  alListenerfv(AL_POSITION, at);
  alListenerfv(AL_ORIENTATION, orientation);
  listener_ = position;
  for (const Slot& s : slots_)
    if (s.serial != 0 && s.spatial) spread(s);
}

void AudioOut::setMasterVolume(float volume) {
  if (isOpen()) alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void AudioOut::render(std::span<std::int16_t> out) {
  if (offline_)
    mix(out);
  else
    std::fill(out.begin(), out.end(), std::int16_t{0});
}

}  // namespace engine::audio
