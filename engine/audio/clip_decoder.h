#pragma once
// The kinds of sound file a clip is read from. A clip is looked at twice: its header when the clip is
// loaded (its length, and whether the file is one the game can play), and its samples the first time a
// host that makes sound plays it. A headless run never pays for the second. Each kind of file is one
// decoder, found by the file's extension; a new kind (a compressed one, say) is one more decoder here.
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/wav.h"

namespace engine::audio {

/// What a clip's file holds, from its header.
struct ClipInfo {
  double length = 0;  ///< seconds
  int sampleRate = 0;
  int channels = 0;
};

class ClipDecoder {
 public:
  virtual ~ClipDecoder() = default;
  /// The file name extension it reads, without the dot ("wav").
  virtual const char* extension() const = 0;
  /// Reads the header of `file`; false with `error` ("FILE: why") when the file is not one it can play.
  virtual bool info(const std::filesystem::path& file, ClipInfo& out, std::string* error) const = 0;
  /// Decodes every sample of `file`; false with `error` ("FILE: why") when it cannot.
  virtual bool decode(const std::filesystem::path& file, PcmData& out, std::string* error) const = 0;
};

/// Every decoder, in the order a clip's files are looked for (NAME.wav first).
std::span<const ClipDecoder* const> clipDecoders();

}  // namespace engine::audio
