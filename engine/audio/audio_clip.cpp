#include "engine/audio/audio_clip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::silent(std::string name, double lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::move(name));
  clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
  return clip;
}

std::shared_ptr<const audio::PcmData> AudioClip::samples(std::string* error) const {
  if (samples_ || !decoder || file.empty()) return samples_;
  auto decoded = std::make_shared<audio::PcmData>();
  if (!decoder->decode(file, *decoded, error)) return nullptr;
  return decoded;
}

AssetStore::Loader clipLoader(std::filesystem::path soundsDir) {
  return [dir = std::move(soundsDir)](const std::string& name, std::string* error) -> std::shared_ptr<Asset> {
    std::span<const audio::ClipDecoder* const> decoders = audio::clipDecoders();
    // The first kind of file the folder holds for the name; without any, the first kind is reported.
    const audio::ClipDecoder* decoder = decoders.front();
    std::filesystem::path file = dir / (name + "." + decoder->extension());
    for (const audio::ClipDecoder* d : decoders) {
      std::filesystem::path candidate = dir / (name + "." + d->extension());
      std::error_code ec;
      if (std::filesystem::exists(candidate, ec)) {
        decoder = d;
        file = std::move(candidate);
        break;
      }
    }
    audio::ClipInfo info;
    if (!decoder->info(file, info, error)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->setName(name);
    clip->length = info.length;
    clip->file = file;
    clip->decoder = decoder;
    return clip;
  };
}

}  // namespace engine
