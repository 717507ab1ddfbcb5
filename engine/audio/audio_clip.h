#pragma once
// Sound clips: content assets named by file name (content/sounds/NAME.wav), shared by every source
// that plays them and kept for the life of the app.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/wav.h"
#include "engine/core/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "clip";

  /// Seconds of sound (>= 0).
  double length = 0;
  /// The samples; null for a clip made in code (tests, placeholders), which plays silently.
  std::shared_ptr<const audio::PcmData> pcm;
  /// The file the clip was read from (hosts that mix sound open it themselves); empty when made in code.
  std::filesystem::path file;

  /// A silent clip of `lengthSeconds`, for tests and code-made content.
  static std::shared_ptr<AudioClip> silent(std::string name, double lengthSeconds);
};

/// The asset-store loader for clips: NAME is read from `soundsDir`/NAME.wav. Errors name the file.
AssetStore::Loader clipLoader(std::filesystem::path soundsDir);

}  // namespace engine
