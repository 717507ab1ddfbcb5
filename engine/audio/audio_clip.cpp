#include "engine/audio/audio_clip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::silent(std::string name, double lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::move(name));
  clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
  return clip;
}

AssetStore::Loader clipLoader(std::filesystem::path soundsDir) {
  return [dir = std::move(soundsDir)](const std::string& name, std::string* error) -> std::shared_ptr<Asset> {
    std::filesystem::path file = dir / (name + ".wav");
    Result<audio::PcmData> read = audio::readWavFile(file);
    if (!read) {
      if (error) *error = read.error();
      return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->setName(name);
    clip->length = read->length();
    clip->pcm = std::make_shared<const audio::PcmData>(*std::move(read));
    clip->file = file;
    return clip;
  };
}

}  // namespace engine
