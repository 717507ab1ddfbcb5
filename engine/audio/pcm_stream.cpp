/*
 * Serves a range of samples already in memory as a PcmStream, by copying rather than decoding.
 * memoryStream() fits the range to the clip once, and read() and seek() then move a single cursor
 * counted from the range's start.
 */
#include "engine/audio/pcm_stream.h"

#include <algorithm>

namespace engine::audio {
namespace {

class MemoryStream : public PcmStream {
 public:
  MemoryStream(std::shared_ptr<const PcmData> pcm, std::int64_t first, std::int64_t count)
      : pcm_(std::move(pcm)), first_(first), count_(count) {}
  int channels() const override { return pcm_->channels; }
  int sampleRate() const override { return pcm_->sampleRate; }
  std::int64_t frames() const override { return count_; }
  long read(std::span<std::int16_t> out, std::string*) override {
    const auto c = static_cast<std::int64_t>(pcm_->channels);
    // Whole frames only: room for 7 stereo samples takes 3 frames. At the end the second term is
    // 0, so nothing is copied and 0 is returned.
    std::int64_t n = std::min(static_cast<std::int64_t>(out.size()) / c, count_ - at_);
    std::copy_n(pcm_->samples.begin() + (first_ + at_) * c, n * c, out.begin());
    at_ += n;
    return static_cast<long>(n);
  }
  bool seek(std::int64_t frame, std::string* error) override {
    // `count_` itself is accepted; the next read then returns 0.
    if (frame < 0 || frame > count_) {
      if (error) *error = "frame " + std::to_string(frame) + " is outside the sound";
      return false;
    }
    at_ = frame;
    return true;
  }

 private:
  std::shared_ptr<const PcmData> pcm_;
  std::int64_t first_, count_, at_ = 0;
};

}  // namespace

std::unique_ptr<PcmStream> memoryStream(std::shared_ptr<const PcmData> pcm, std::int64_t first,
                                        std::int64_t count) {
  if (!pcm || pcm->channels < 1) return nullptr;
  first = std::clamp<std::int64_t>(first, 0, pcm->frames());
  // Needs `first` already clamped, so the upper bound cannot be negative: of 100 frames, 50 from
  // 80 become 20.
  count = std::clamp<std::int64_t>(count, 0, pcm->frames() - first);
  return std::make_unique<MemoryStream>(std::move(pcm), first, count);
}

}  // namespace engine::audio
