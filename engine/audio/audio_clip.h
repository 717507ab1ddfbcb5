#pragma once
// Sound clips: content assets named by file name (content/sounds/NAME.ogg, or NAME.wav), shared by every
// source that plays them and kept for the life of the app.
//
// Loading one reads its file and headers only, so a headless run knows every clip's length without
// decoding a sample; a host that makes sound decodes a clip the first time it plays it (decode()), or
// streams a long one as it plays (openStream()).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/pcm_stream.h"
#include "engine/audio/vorbis.h"
#include "engine/audio/wav.h"
#include "engine/core/asset.h"
#include "engine/core/result.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "clip";
  /// A compressed clip longer than this (seconds) is streamed where it plays rather than decoded whole.
  static constexpr double kStreamSeconds = 6;

  /// Seconds of sound (>= 0): of one take, when the clip holds several.
  double length = 0;
  /// Takes of the sound in the file (>= 1), one after another, each `length` long; a host plays one of them
  /// at each start.
  int takes = 1;
  /// Samples held decoded, every take (a WAV file, a clip made in code); null otherwise.
  std::shared_ptr<const audio::PcmData> pcm;
  /// The compressed file's bytes (Ogg Vorbis), decoded where the clip is played; null otherwise.
  std::shared_ptr<const audio::Bytes> encoded;
  /// The file the clip was read from; empty when made in code.
  std::filesystem::path file;

  /// False for a clip made in code without samples (tests, placeholders), which plays silently.
  bool audible() const { return pcm || encoded; }
  /// Whether a host streams it: compressed, long and of one take.
  bool streamed() const { return encoded && takes == 1 && length > kStreamSeconds; }
  /// Every take's samples, decoded now if compressed (nothing is kept: the caller keeps what it needs); the
  /// reason, naming the file and the place, when the clip is damaged or has no samples.
  Result<std::shared_ptr<const audio::PcmData>> decode() const;
  /// A stream over the whole clip, decoded as it is read (its problems name the file too).
  Result<std::unique_ptr<audio::PcmStream>> openStream() const;

  /// A silent clip of `lengthSeconds`, for tests and code-made content.
  static std::shared_ptr<AudioClip> silent(std::string name, double lengthSeconds);
};

/// The asset-store loader for clips: NAME is read from `soundsDir`/NAME.ogg, else NAME.wav. Errors name the
/// file (the .ogg one when there is neither).
AssetStore::Loader clipLoader(std::filesystem::path soundsDir);

/// Reads a clip's file (.ogg or .wav) as clipLoader does: null, with the reason naming the file in `error`
/// (when given), when it cannot.
std::shared_ptr<AudioClip> readClipFile(const std::filesystem::path& file, std::string* error);

}  // namespace engine
