#pragma once
// Sound read a piece at a time: a long clip (a music bed) is decoded while it plays instead of whole at
// load, on the thread that asks for it, so it works where there are no threads (the web build).
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/wav.h"

namespace engine::audio {

class PcmStream {
 public:
  virtual ~PcmStream() = default;
  virtual int channels() const = 0;    ///< 1 or 2
  virtual int sampleRate() const = 0;  ///< frames per second, > 0
  /// Frames from the first to the last (> 0).
  virtual std::int64_t frames() const = 0;
  /// Decodes the next frames into `out` (interleaved, a whole number of frames of it): how many frames were
  /// written, 0 at the end, -1 when the data is damaged there (then `error`, when given, says where).
  virtual long read(std::span<std::int16_t> out, std::string* error) = 0;
  /// Goes to `frame` ([0, frames()]); false, with the reason in `error` (when given), when it cannot.
  virtual bool seek(std::int64_t frame, std::string* error) = 0;
};

/// A stream over samples already in memory (a WAV clip, one made in code): frames [first, first + count)
/// of `pcm`, which it shares.
std::unique_ptr<PcmStream> memoryStream(std::shared_ptr<const PcmData> pcm, std::int64_t first,
                                        std::int64_t count);

}  // namespace engine::audio
