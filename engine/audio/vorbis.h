#pragma once
// Ogg Vorbis clips, decoded by libvorbisfile from bytes in memory (read through the engine's own callbacks,
// never a file of the system's, so the desktop and the web builds decode alike).
//
// A clip may hold several takes of one sound, one after another and equally long (the comment TAKES=N):
// a gun's shots, each a little different, so that a burst is never one shot repeated.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/pcm_stream.h"
#include "engine/audio/wav.h"
#include "engine/core/result.h"

namespace engine::audio {

using Bytes = std::vector<std::uint8_t>;

struct VorbisInfo {
  int channels = 0;         ///< 1 or 2
  int sampleRate = 0;       ///< frames per second
  std::int64_t frames = 0;  ///< of the whole file, every take
  int takes = 1;            ///< >= 1; frames is a whole number of takes
  std::int64_t takeFrames() const { return frames / takes; }
};

/// Reads the headers only (cheap: nothing is decoded). Errors read like "not an Ogg Vorbis stream".
Result<VorbisInfo> readVorbisInfo(std::span<const std::uint8_t> bytes);

/// Decodes the whole clip, every take, checking each page on the way: damage is reported with its place
/// ("damaged at byte 5120, 0.42 s in: ..."), and so is a file cut short.
Result<PcmData> decodeVorbis(std::span<const std::uint8_t> bytes);

/// A stream over the clip's bytes, which it shares; the reason when the headers do not read.
Result<std::unique_ptr<PcmStream>> openVorbisStream(std::shared_ptr<const Bytes> bytes);

}  // namespace engine::audio
