#pragma once
// Reading sound clips from RIFF WAVE files: uncompressed PCM, 8 or 16 bits, mono or stereo.
// Anything else, or a file whose chunks do not add up, is refused with the reason.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine::audio {

struct PcmData {
  int sampleRate = 0;     ///< frames per second, > 0
  int channels = 0;       ///< 1 or 2
  int bitsPerSample = 0;  ///< as stored in the file: 8 or 16
  /// Interleaved signed 16-bit samples (8-bit files are widened), channels x frames of them.
  std::vector<std::int16_t> samples;

  std::int64_t frames() const {
    return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
  }
  /// Seconds of sound: frames / sample rate.
  double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

/// Decodes a whole WAV file held in memory. Errors read like "no 'data' chunk".
Result<PcmData> readWav(std::span<const std::uint8_t> bytes);

/// Reads and decodes a WAV file; errors are prefixed with the file's path.
Result<PcmData> readWavFile(const std::filesystem::path& file);

}  // namespace engine::audio
