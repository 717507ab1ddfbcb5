#include "engine/audio/vorbis.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace engine::audio {
namespace {

constexpr int kMaxRate = 384000;
constexpr int kMaxTakes = 64;

// The bytes the decoder reads, and where it has got to: libvorbisfile asks for them through these
// callbacks instead of a file of its own.
struct Cursor {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
};

std::size_t readBytes(void* out, std::size_t size, std::size_t count, void* source) {
  auto* c = static_cast<Cursor*>(source);
  if (size == 0) return 0;
  std::size_t n = std::min(count, (c->size - c->at) / size);
  if (n) std::memcpy(out, c->data + c->at, n * size);
  c->at += n * size;
  return n;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
  auto* c = static_cast<Cursor*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(c->at)
                                          : static_cast<ogg_int64_t>(c->size);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(c->size)) return -1;
  c->at = static_cast<std::size_t>(to);
  return 0;
}

long tellBytes(void* source) {
  return static_cast<long>(static_cast<Cursor*>(source)->at);
}

std::string openError(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "not an Ogg Vorbis stream";
    case OV_EBADHEADER:
      return "its Vorbis headers are damaged";
    case OV_EVERSION:
      return "a Vorbis version that cannot be read";
    case OV_EREAD:
    case OV_EFAULT:
      return "its start cannot be read";
    default:
      return "cannot be opened as Ogg Vorbis (error " + std::to_string(code) + ")";
  }
}

// The number a TAKES comment gives, or 0 when it is not a count of takes.
int parseTakes(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  return (*end == '\0' && n >= 1 && n <= kMaxTakes) ? static_cast<int>(n) : 0;
}

// What opening the headers gave: the clip's figures, or why they are not a clip we play.
struct Opened : VorbisInfo {
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

// One open decoder over bytes in memory; the cursor stays where the decoder was given it.
class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) { cursor_ = {bytes.data(), bytes.size(), 0}; }
  ~Decoder() {
    if (open_) ov_clear(&file_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Reads the headers; the info's error says why they are not a clip we play.
  Opened open() {
    Opened info;
    const ov_callbacks callbacks = {readBytes, seekBytes, nullptr, tellBytes};
    if (int code = ov_open_callbacks(&cursor_, &file_, nullptr, 0, callbacks); code != 0) {
      info.error = openError(code);
      vague = code != OV_ENOTVORBIS;
      return info;
    }
    open_ = true;
    if (ov_streams(&file_) != 1) {
      info.error = std::to_string(ov_streams(&file_)) + " chained streams (one is played)";
      return info;
    }
    const vorbis_info* vi = ov_info(&file_, -1);
    if (!vi || (vi->channels != 1 && vi->channels != 2)) {
      info.error = std::to_string(vi ? vi->channels : 0) + " channels (1 or 2 are played)";
      return info;
    }
    if (vi->rate <= 0 || vi->rate > kMaxRate) {
      info.error = "sample rate " + std::to_string(vi->rate) + " is out of range";
      return info;
    }
    info.channels = vi->channels;
    info.sampleRate = static_cast<int>(vi->rate);
    info.frames = ov_pcm_total(&file_, -1);
    if (info.frames <= 0) {
      info.error = "holds no sound";
      vague = true;
      return info;
    }
    if (vorbis_comment* vc = ov_comment(&file_, -1); vc && vorbis_comment_query_count(vc, "TAKES") > 0) {
      const char* text = vorbis_comment_query(vc, "TAKES", 0);
      info.takes = parseTakes(text);
      if (info.takes == 0) {
        info.error = std::string("TAKES=") + text + " is not a count of takes (1 to " +
                     std::to_string(kMaxTakes) + ")";
        return info;
      }
      if (info.frames % info.takes != 0) {
        info.error = std::to_string(info.frames) + " frames do not split into " + std::to_string(info.takes) +
                     " takes of equal length";
        return info;
      }
    }
    rate_ = info.sampleRate;
    channels_ = info.channels;
    return info;
  }

  // Up to out.size() / channels frames; 0 at the end, -1 with `error` at damage.
  long read(std::span<std::int16_t> out, std::string* error) {
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    std::size_t bytes =
        (out.size() / static_cast<std::size_t>(channels_)) * static_cast<std::size_t>(channels_) * 2;
    std::size_t got = 0;
    while (got < bytes) {
      int section = 0;
      long n = ov_read(&file_, reinterpret_cast<char*>(out.data()) + got, static_cast<int>(bytes - got),
                       bigEndian, 2, 1, &section);
      if (n == 0) break;
      if (n < 0) {
        if (error)
          *error = damageAt(n == OV_HOLE ? "a page is missing or damaged" : "the stream does not link up");
        return -1;
      }
      got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got / (2 * static_cast<std::size_t>(channels_)));
  }

  /// The headers did not open, or the length did not read: the pages may say why better.
  bool vague = false;

  std::string damageAt(const std::string& what) {
    return "damaged at byte " + std::to_string(ov_raw_tell(&file_)) + ", " + seconds(ov_pcm_tell(&file_)) +
           " s in: " + what;
  }

 private:
  std::string seconds(std::int64_t frame) const {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rate_ > 0 ? static_cast<double>(frame) / rate_ : 0.0);
    return text;
  }

  Cursor cursor_;
  OggVorbis_File file_{};
  bool open_ = false;
  int rate_ = 0, channels_ = 1;
};

// Walks the pages as they lie in the file: each must be whole with a good checksum, and the last must end
// the stream. Empty when they do; otherwise where they do not.
std::string checkPages(std::span<const std::uint8_t> bytes, int rate) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* into = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  if (into && !bytes.empty()) std::memcpy(into, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  std::string problem;
  std::size_t at = 0;
  ogg_int64_t granule = 0;
  bool ended = false;
  auto when = [&] {
    if (rate <= 0) return std::string("before the sound");
    char text[48];
    std::snprintf(text, sizeof text, "%.2f s in", static_cast<double>(granule) / rate);
    return std::string(text);
  };
  while (problem.empty()) {
    ogg_page page;
    long n = ogg_sync_pageseek(&sync, &page);
    if (n == 0) {
      if (at < bytes.size())
        problem = "cut short at byte " + std::to_string(at) + ", " + when() + ": its last page is not whole";
      else if (!ended)
        problem = "cut short at byte " + std::to_string(at) + ", " + when() + ": the stream has no end";
      break;
    }
    if (n < 0) {
      problem = "damaged at byte " + std::to_string(at) + ", " + when() + ": a page is damaged";
      break;
    }
    if (ended) {
      problem = "more data after the end of the stream at byte " + std::to_string(at);
      break;
    }
    if (ogg_page_granulepos(&page) > 0) granule = ogg_page_granulepos(&page);
    ended = ogg_page_eos(&page) != 0;
    at += static_cast<std::size_t>(n);
  }
  ogg_sync_clear(&sync);
  return problem;
}

// Going somewhere in the sound starts the decoder again from the file's first byte and decodes up to
// there, rather than asking libvorbisfile to seek: its seek can run off its buffers on damaged pages (the
// fuzz target found one), while a fresh start and plain decoding are what every clip goes through anyway.
// Streams go back to their start at each turn of a loop, and seldom anywhere else.
class VorbisStream : public PcmStream {
 public:
  explicit VorbisStream(std::shared_ptr<const Bytes> bytes)
      : bytes_(std::move(bytes)), decoder_(std::make_unique<Decoder>(*bytes_)) {}
  Opened open() {
    Opened opened = decoder_->open();
    info_ = opened;
    return opened;
  }

  int channels() const override { return info_.channels; }
  int sampleRate() const override { return info_.sampleRate; }
  std::int64_t frames() const override { return info_.frames; }
  // Never past the length its headers give (damaged pages can make the decoder run on): the mixer loops and
  // splits takes by that length.
  long read(std::span<std::int16_t> out, std::string* error) override {
    const auto channels = static_cast<std::size_t>(info_.channels);
    const auto left = static_cast<std::size_t>(std::max<std::int64_t>(0, info_.frames - at_));
    long n = decoder_->read(out.first(std::min(out.size() / channels, left) * channels), error);
    if (n > 0) at_ += n;
    return n;
  }
  bool seek(std::int64_t frame, std::string* error) override {
    if (frame < 0 || frame > info_.frames) {
      if (error) *error = "frame " + std::to_string(frame) + " is outside the sound";
      return false;
    }
    if (frame < at_) {
      decoder_ = std::make_unique<Decoder>(*bytes_);
      at_ = 0;
      if (Opened again = decoder_->open(); !again) {
        if (error) *error = again.error;
        return false;
      }
    }
    std::vector<std::int16_t> skipped(4096 * static_cast<std::size_t>(info_.channels));
    while (at_ < frame) {
      const auto want = static_cast<std::size_t>(std::min<std::int64_t>(4096, frame - at_));
      long n = read(std::span(skipped).first(want * static_cast<std::size_t>(info_.channels)), error);
      if (n <= 0) {
        if (n == 0 && error) *error = "ends before " + std::to_string(frame) + " frames";
        return false;
      }
    }
    return true;
  }

 private:
  std::shared_ptr<const Bytes> bytes_;
  std::unique_ptr<Decoder> decoder_;
  VorbisInfo info_;
  std::int64_t at_ = 0;
};

// The headers; when they do not read as a clip, what is wrong with the pages says more, if anything is.
Opened openChecked(Decoder& decoder, std::span<const std::uint8_t> bytes) {
  Opened info = decoder.open();
  if (!info && decoder.vague)
    if (std::string problem = checkPages(bytes, info.sampleRate); !problem.empty()) info.error = problem;
  return info;
}

// ---- a clip's figures without its codebooks -------------------------------------------------------
// Opening a clip as the decoder does reads its three headers and its first and last pages; what costs is
// the setup header's codebooks, and clips made by one encoder at one setting carry the same setup header
// byte for byte. Of the setup the figures need only each packet's block size on the first page of sound
// (where the sound starts), which its modes give: here a setup is read in full once for the process and
// serves every clip that carries the same identification and setup headers. The figures are worked out as
// the decoder works them out; anything out of the plain way (another stream in the file, damage, a
// header that does not read, a clip we do not play) is left to the decoder's own opening, which says why.

// An identification and setup header pair, read in full.
struct SetupRead {
  vorbis_info info;
  SetupRead() { vorbis_info_init(&info); }
  ~SetupRead() { vorbis_info_clear(&info); }
  SetupRead(const SetupRead&) = delete;
  SetupRead& operator=(const SetupRead&) = delete;
};

constexpr std::size_t kSetupsKept = 32;

ogg_packet packetOf(std::vector<unsigned char>& bytes, bool first) {
  ogg_packet p{};
  p.packet = bytes.data();
  p.bytes = static_cast<long>(bytes.size());
  p.b_o_s = first ? 1 : 0;
  return p;
}

// The setup of these headers, read once for the process (null when they do not read).
std::shared_ptr<const SetupRead> setupOf(std::vector<unsigned char>& id, std::vector<unsigned char>& comment,
                                         std::vector<unsigned char>& setup) {
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<const SetupRead>> kept;
  std::string key(id.begin(), id.end());
  key.append(setup.begin(), setup.end());
  std::lock_guard<std::mutex> hold(lock);
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  auto read = std::make_shared<SetupRead>();
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  ogg_packet packets[] = {packetOf(id, true), packetOf(comment, false), packetOf(setup, false)};
  bool ok = true;
  for (ogg_packet& p : packets) ok = ok && vorbis_synthesis_headerin(&read->info, &vc, &p) == 0;
  vorbis_comment_clear(&vc);
  if (!ok) return nullptr;
  if (kept.size() < kSetupsKept) kept.emplace(std::move(key), read);
  return read;
}

// The figures of a clip in the plain way, as the decoder would find them; none when anything is not.
std::optional<VorbisInfo> plainInfo(std::span<const std::uint8_t> bytes) {
  struct State {
    ogg_sync_state sync;
    ogg_stream_state stream;
    bool streamOpen = false;
    vorbis_info vi;
    vorbis_comment vc;
    State() {
      ogg_sync_init(&sync);
      vorbis_info_init(&vi);
      vorbis_comment_init(&vc);
    }
    ~State() {
      if (streamOpen) ogg_stream_clear(&stream);
      ogg_sync_clear(&sync);
      vorbis_comment_clear(&vc);
      vorbis_info_clear(&vi);
    }
  } st;
  char* into = ogg_sync_buffer(&st.sync, static_cast<long>(bytes.size()));
  if (!into) return std::nullopt;
  if (!bytes.empty()) std::memcpy(into, bytes.data(), bytes.size());
  ogg_sync_wrote(&st.sync, static_cast<long>(bytes.size()));
  ogg_page page;
  // The next page of the clip's one stream; false at the end, or at anything else (it is then none).
  int serial = 0;
  bool odd = false;
  auto next = [&] {
    int got = ogg_sync_pageout(&st.sync, &page);
    if (got == 1 && (ogg_page_bos(&page) || ogg_page_serialno(&page) != serial)) odd = true;
    if (got < 0) odd = true;
    return got == 1 && !odd;
  };
  if (ogg_sync_pageout(&st.sync, &page) != 1 || !ogg_page_bos(&page)) return std::nullopt;
  serial = ogg_page_serialno(&page);
  ogg_stream_init(&st.stream, serial);
  st.streamOpen = true;
  ogg_stream_pagein(&st.stream, &page);
  // The three headers, the first two read here (the clip's own figures and comments).
  std::vector<unsigned char> headers[3];
  for (int i = 0; i < 3;) {
    ogg_packet op;
    int got = ogg_stream_packetout(&st.stream, &op);
    if (got < 0) return std::nullopt;
    if (got == 0) {
      if (!next()) return std::nullopt;
      ogg_stream_pagein(&st.stream, &page);
      continue;
    }
    headers[i].assign(op.packet, op.packet + op.bytes);
    if (i < 2 && vorbis_synthesis_headerin(&st.vi, &st.vc, &op) != 0) return std::nullopt;
    ++i;
  }
  std::shared_ptr<const SetupRead> setup = setupOf(headers[0], headers[1], headers[2]);
  if (!setup) return std::nullopt;
  // Where the sound starts: the first page of sound's position less what its packets make.
  std::int64_t start = 0;
  long lastBlock = -1;
  for (bool placed = false; !placed;) {
    if (!next()) return std::nullopt;
    ogg_stream_pagein(&st.stream, &page);
    ogg_packet op;
    for (int got; (got = ogg_stream_packetout(&st.stream, &op)) != 0;) {
      if (got < 0) continue;  // a hole, passed over as the decoder does
      long block = vorbis_packet_blocksize(const_cast<vorbis_info*>(&setup->info), &op);
      if (block < 0) continue;
      if (lastBlock != -1) start += (lastBlock + block) >> 2;
      lastBlock = block;
    }
    if (ogg_page_granulepos(&page) != -1) {
      start = ogg_page_granulepos(&page) - start;
      placed = true;
    }
  }
  start = std::max<std::int64_t>(start, 0);
  // Where it ends: the last page's position.
  std::int64_t end = ogg_page_granulepos(&page);
  while (next()) end = ogg_page_granulepos(&page);
  if (odd) return std::nullopt;
  VorbisInfo info;
  info.channels = st.vi.channels;
  info.sampleRate = static_cast<int>(st.vi.rate);
  info.frames = std::max<std::int64_t>(0, std::max<std::int64_t>(end, 0) - start);
  if ((info.channels != 1 && info.channels != 2) || info.sampleRate <= 0 || info.sampleRate > kMaxRate ||
      info.frames <= 0)
    return std::nullopt;
  if (vorbis_comment_query_count(&st.vc, "TAKES") > 0) {
    info.takes = parseTakes(vorbis_comment_query(&st.vc, "TAKES", 0));
    if (info.takes == 0 || info.frames % info.takes != 0) return std::nullopt;
  }
  return info;
}

}  // namespace

Result<VorbisInfo> readVorbisInfo(std::span<const std::uint8_t> bytes) {
  if (std::optional<VorbisInfo> plain = plainInfo(bytes)) return *plain;
  Decoder decoder(bytes);
  Opened opened = openChecked(decoder, bytes);
  if (!opened) return fail(opened.error);
  return static_cast<const VorbisInfo&>(opened);
}

Result<PcmData> decodeVorbis(std::span<const std::uint8_t> bytes) {
  Decoder decoder(bytes);
  Opened info = openChecked(decoder, bytes);
  if (!info) return fail(info.error);
  if (std::string problem = checkPages(bytes, info.sampleRate); !problem.empty()) return fail(problem);
  PcmData pcm;
  pcm.sampleRate = info.sampleRate;
  pcm.channels = info.channels;
  pcm.bitsPerSample = 16;
  pcm.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  std::size_t got = 0;
  std::string error;
  while (got < pcm.samples.size()) {
    long n = decoder.read(std::span(pcm.samples).subspan(got), &error);
    if (n < 0) return fail(error);
    if (n == 0) break;
    got += static_cast<std::size_t>(n) * static_cast<std::size_t>(info.channels);
  }
  if (got != pcm.samples.size())
    return fail(decoder.damageAt("it ends " + std::to_string((pcm.samples.size() - got) / info.channels) +
                                 " frames before its length"));
  return pcm;
}

Result<std::unique_ptr<PcmStream>> openVorbisStream(std::shared_ptr<const Bytes> bytes) {
  if (!bytes) return fail("no bytes");
  auto stream = std::make_unique<VorbisStream>(std::move(bytes));
  if (Opened info = stream->open(); !info) return fail(info.error);
  std::unique_ptr<PcmStream> out = std::move(stream);
  return out;
}

}  // namespace engine::audio
