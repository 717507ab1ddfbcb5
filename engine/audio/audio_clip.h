#pragma once
// Sound clips: content assets named by file name (content/sounds/NAME.wav), shared by every source
// that plays them and kept for the life of the app. Loading a clip reads its file's header only (its
// length, and whether it is a file the game plays); the samples are decoded only when a host that makes
// sound asks for them, which it does once per clip.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/clip_decoder.h"
#include "engine/audio/wav.h"
#include "engine/core/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "clip";

  /// Seconds of sound (>= 0).
  double length = 0;
  /// The file the clip is read from; empty when made in code.
  std::filesystem::path file;
  /// The decoder of that file's kind (null when made in code).
  const audio::ClipDecoder* decoder = nullptr;

  /// The samples: those set in code, else `file` decoded afresh (hosts that make sound ask once and
  /// keep the sound on their device, so the clip holds none); null for a clip made in code without
  /// samples (it plays silently), or with `error` ("FILE: why") for a file that fails to decode.
  std::shared_ptr<const audio::PcmData> samples(std::string* error = nullptr) const;
  /// Samples made in code (tests, synthesized sounds): the clip is these, whatever its file.
  void setSamples(std::shared_ptr<const audio::PcmData> samples) { samples_ = std::move(samples); }

  /// A silent clip of `lengthSeconds`, for tests and code-made content.
  static std::shared_ptr<AudioClip> silent(std::string name, double lengthSeconds);

 private:
  std::shared_ptr<const audio::PcmData> samples_;
};

/// The asset-store loader for clips: NAME is the first of `soundsDir`/NAME.EXT for the decoders'
/// extensions (NAME.wav), its header read. Errors name the file.
AssetStore::Loader clipLoader(std::filesystem::path soundsDir);

}  // namespace engine
