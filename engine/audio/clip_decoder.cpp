/*
 * Reads WAV headers and samples behind the ClipDecoder interface and lists the decoders there are;
 * `out` is written only on success, and a failure passes on the reader's own reason.
 */
#include "engine/audio/clip_decoder.h"

namespace engine::audio {

namespace {

class WavDecoder final : public ClipDecoder {
 public:
  const char* extension() const override { return "wav"; }
  bool info(const std::filesystem::path& file, ClipInfo& out, std::string* error) const override {
    Result<WavInfo> read = readWavInfoFile(file);
    if (!read) {
      if (error) *error = read.error();
      return false;
    }
    out = {read->length(), read->pcm.sampleRate, read->pcm.channels};
    return true;
  }
  bool decode(const std::filesystem::path& file, PcmData& out, std::string* error) const override {
    Result<PcmData> read = readWavFile(file);
    if (!read) {
      if (error) *error = read.error();
      return false;
    }
    out = *std::move(read);
    return true;
  }
};

}  // namespace

std::span<const ClipDecoder* const> clipDecoders() {
  static const WavDecoder wav;
  // Static, because the returned span only points at this array and must outlive the call.
  static const ClipDecoder* const all[] = {&wav};
  return all;
}

}  // namespace engine::audio
