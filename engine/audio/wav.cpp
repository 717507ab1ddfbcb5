/*
 * Turns the bytes of a RIFF WAVE clip into interleaved 16-bit samples, or says why they are
 * refused. readWav walks the chunks from byte 12; checkFormat fills the Format that the 'data'
 * branch relies on, so 'fmt ' has to come first, and the first 'data' chunk ends the walk.
 * readWavFile fetches the bytes from disk and puts the path before any error.
 */
#include "engine/audio/wav.h"

#include <limits>
#include <optional>

#include "engine/core/read_file.h"

namespace engine::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built from single bytes, so neither the host's byte order nor the alignment of p matters: 0x01
// 0x02 gives 0x0201. The caller checks the bounds.
std::uint16_t u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}
// The tag comes from the file and may hold any bytes; unprintable ones show as '?' in the message.
std::string tagText(const std::uint8_t* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
  return s;
}

struct Format {
  std::uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0;
};

// Empty when the format is one we play, otherwise why not.
std::string checkFormat(const std::uint8_t* p, std::uint32_t size, Format& f) {
  if (size < 16) return "'fmt ' chunk is " + std::to_string(size) + " bytes, needs 16";
  f.tag = u16(p);
  f.channels = u16(p + 2);
  f.rate = u32(p + 4);
  f.blockAlign = u16(p + 12);
  f.bits = u16(p + 14);
  if (f.tag == kFormatExtensible) {
    // The sub-format GUID starts with the plain format tag.
    if (size < 40) return "extensible 'fmt ' chunk is too short";
    // The real tag replaces the marker, so the checks below treat both header forms alike.
    f.tag = u16(p + 24);
  }
  if (f.tag != kFormatPcm) return "format " + std::to_string(f.tag) + " is not uncompressed PCM";
  if (f.channels != 1 && f.channels != 2) return std::to_string(f.channels) + " channels (1 or 2 are played)";
  if (f.bits != 8 && f.bits != 16) return std::to_string(f.bits) + " bits per sample (8 or 16 are played)";
  if (f.rate == 0 || f.rate > 384000) return "sample rate " + std::to_string(f.rate) + " is out of range";
  // Past this check blockAlign is 1, 2 or 4 (stereo at 16 bits: 2 * 2), so readWav can divide by
  // it.
  if (f.blockAlign != f.channels * (f.bits / 8))
    return "block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
           " channels of " + std::to_string(f.bits) + " bits";
  return {};
}

}  // namespace

Result<PcmData> readWav(std::span<const std::uint8_t> bytes) {
  auto refuse = [](std::string why) { return fail(std::move(why)); };
  if (bytes.size() < 12)
    return refuse("too short for a RIFF header (" + std::to_string(bytes.size()) + " bytes)");
  if (!tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE")) return refuse("not a RIFF WAVE file");

  Format fmt;
  bool haveFormat = false;
  size_t pos = 12;
  // Fewer than 8 bytes left over at the end cannot hold a chunk header and are ignored.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* head = bytes.data() + pos;
    std::uint32_t size = u32(head + 4);
    size_t body = pos + 8;
    // Compared with what remains, since adding a claimed size near 4 GB to body could wrap a
    // 32-bit size_t.
    if (size > bytes.size() - body)
      return refuse("'" + tagText(head) + "' chunk at byte " + std::to_string(pos) + " claims " +
                    std::to_string(size) + " bytes but only " + std::to_string(bytes.size() - body) +
                    " remain");
    if (tagIs(head, "fmt ")) {
      if (std::string why = checkFormat(bytes.data() + body, size, fmt); !why.empty()) return refuse(why);
      haveFormat = true;
    } else if (tagIs(head, "data")) {
      if (!haveFormat) return refuse("'data' chunk comes before the 'fmt ' chunk");
      if (size % fmt.blockAlign != 0)
        return refuse("'data' chunk of " + std::to_string(size) + " bytes is not a whole number of " +
                      std::to_string(fmt.blockAlign) + "-byte frames");
      PcmData pcm;
      pcm.sampleRate = static_cast<int>(fmt.rate);
      pcm.channels = fmt.channels;
      pcm.bitsPerSample = fmt.bits;
      const std::uint8_t* d = bytes.data() + body;
      if (fmt.bits == 8) {
        pcm.samples.resize(size);
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (std::uint32_t i = 0; i < size; ++i)
          pcm.samples[i] = static_cast<std::int16_t>((d[i] - 128) << 8);
      } else {
        pcm.samples.resize(size / 2);
        for (std::uint32_t i = 0; i < size / 2; ++i)
          pcm.samples[i] = static_cast<std::int16_t>(u16(d + 2 * i));
      }
      return pcm;
    }
    // An odd chunk has a pad byte that its size leaves out: 3 bytes with the body at 20 put the
    // next header at 24.
    pos = body + size + (size & 1);  // chunks are padded to an even length
  }
  return refuse(haveFormat ? "no 'data' chunk" : "no 'fmt ' chunk");
}

Result<PcmData> readWavFile(const std::filesystem::path& file) {
  std::string why;
  std::optional<std::vector<std::uint8_t>> bytes =
      readFileBytes(file, std::numeric_limits<std::uintmax_t>::max(), &why);
  if (!bytes) return fail(file.string() + ": " + why);
  Result<PcmData> pcm = readWav(*bytes);
  if (!pcm) return fail(file.string() + ": " + pcm.error());
  return pcm;
}

}  // namespace engine::audio
