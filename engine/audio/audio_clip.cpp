/*
 * Turns sound files into clips, and clips into samples. clipLoader() picks a path in its folder
 * and hands it to readClipFile(), which fills either pcm (WAV, decoded at once) or encoded (the
 * Ogg Vorbis bytes as they are). decode() and openStream() later choose by those two fields, pcm
 * first, and fail when both are null. Reasons for failure get the path from named(), except those
 * of the WAV reader, which pass through as worded.
 */
#include "engine/audio/audio_clip.h"

#include <limits>
#include <optional>

#include "engine/core/read_file.h"

namespace engine {
namespace {

std::string named(const std::filesystem::path& file, const std::string& why) {
  return file.empty() ? why : file.string() + ": " + why;
}

// A stream whose problems name the clip's file (they come out of the mixer later, far from the clip).
class NamedStream : public audio::PcmStream {
 public:
  NamedStream(std::unique_ptr<audio::PcmStream> inner, std::filesystem::path file)
      : inner_(std::move(inner)), file_(std::move(file)) {}
  int channels() const override { return inner_->channels(); }
  int sampleRate() const override { return inner_->sampleRate(); }
  std::int64_t frames() const override { return inner_->frames(); }
  long read(std::span<std::int16_t> out, std::string* error) override {
    long n = inner_->read(out, error);
    if (n < 0 && error) *error = named(file_, *error);
    return n;
  }
  bool seek(std::int64_t frame, std::string* error) override {
    bool ok = inner_->seek(frame, error);
    if (!ok && error) *error = named(file_, *error);
    return ok;
  }

 private:
  std::unique_ptr<audio::PcmStream> inner_;
  std::filesystem::path file_;
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::silent(std::string name, double lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::move(name));
  // Negative and NaN lengths both fail the comparison and become 0, which keeps length >= 0.
  clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
  return clip;
}

Result<std::shared_ptr<const audio::PcmData>> AudioClip::decode() const {
  if (pcm) return pcm;
  if (!encoded) return fail(named(file, "has no samples"));
  Result<audio::PcmData> read = audio::decodeVorbis(*encoded);
  if (!read) return fail(named(file, read.error()));
  // A compressed clip is decoded afresh on each call, while the pcm branch above hands out the
  // same shared samples every time.
  return std::make_shared<const audio::PcmData>(*std::move(read));
}

Result<std::unique_ptr<audio::PcmStream>> AudioClip::openStream() const {
  if (pcm) return audio::memoryStream(pcm, 0, pcm->frames());
  if (!encoded) return fail(named(file, "has no samples"));
  Result<std::unique_ptr<audio::PcmStream>> stream = audio::openVorbisStream(encoded);
  if (!stream) return fail(named(file, stream.error()));
  std::unique_ptr<audio::PcmStream> named = std::make_unique<NamedStream>(*std::move(stream), file);
  return named;
}

std::shared_ptr<AudioClip> readClipFile(const std::filesystem::path& file, std::string* error) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(file.stem().string());
  clip->file = file;
  auto refuse = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    if (error) *error = named(file, why);
    return nullptr;
  };
  if (file.extension() == ".wav") {
    Result<audio::PcmData> read = audio::readWavFile(file);
    if (!read) {
      if (error) *error = read.error();
      return nullptr;
    }
    // The length has to be taken before the next line moves the samples out of `read`.
    clip->length = read->length();
    clip->pcm = std::make_shared<const audio::PcmData>(*std::move(read));
    return clip;
  }
  std::string why;
  std::optional<audio::Bytes> read = readFileBytes(file, std::numeric_limits<std::uintmax_t>::max(), &why);
  if (!read) return refuse(why);
  auto bytes = std::make_shared<audio::Bytes>(*std::move(read));
  Result<audio::VorbisInfo> info = audio::readVorbisInfo(*bytes);
  if (!info) return refuse(info.error());
  clip->takes = info->takes;
  // The cast keeps the fraction: 24000 frames a take at 48000 Hz is 0.5 s, however many takes
  // follow.
  clip->length = static_cast<double>(info->takeFrames()) / info->sampleRate;
  clip->encoded = std::move(bytes);
  return clip;
}

AssetStore::Loader clipLoader(std::filesystem::path soundsDir) {
  return [dir = std::move(soundsDir)](const std::string& name, std::string* error) -> std::shared_ptr<Asset> {
    std::filesystem::path ogg = dir / (name + ".ogg"), wav = dir / (name + ".wav");
    std::error_code ec;
    // With an error_code, exists() returns false instead of throwing, so a failed lookup counts as
    // no file. The WAV is used only when it is found and the .ogg is not.
    bool useWav = !std::filesystem::exists(ogg, ec) && std::filesystem::exists(wav, ec);
    auto clip = readClipFile(useWav ? wav : ogg, error);
    // readClipFile() named the clip by the file's stem, which drops folders: "ui/click" would be
    // left as "click", not the name it was asked for by.
    if (clip) clip->setName(name);
    return clip;
  };
}

}  // namespace engine
