/*
 * Makes the Ogg bytes that tests read, damage or splice. toneSamples() gives interleaved 16-bit
 * input, makeOgg() encodes it as one Vorbis stream, passing packets from the encoder to the page
 * layer and on to a byte vector, and pageStarts() finds the pages again so that a test can aim at
 * one. The encoder calls follow libvorbis's order: headers first, then blocks, then an end mark,
 * then the clean-up.
 */
#pragma once
// Builds small Ogg Vorbis clips in memory for the tests, with libvorbisenc.
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace engine::audio::test {

// A tone with a little noise in it, so that it fills several pages: interleaved, `channels` alike.
inline std::vector<std::int16_t> toneSamples(int frames, int channels, int rate, double hz = 440) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames) * channels);
  std::uint32_t seed = 12345;
  for (int i = 0; i < frames; ++i) {
    // A fixed seed and unsigned wrap-around give the same noise on each call; the sum peaks near
    // 0.525, about 17200 as a sample, well inside 16 bits.
    seed = seed * 1664525u + 1013904223u;
    double v = 0.5 * std::sin(2 * std::numbers::pi * hz * i / rate) + 0.05 * ((seed >> 8) / 16777216.0 - 0.5);
    for (int c = 0; c < channels; ++c)
      s[static_cast<std::size_t>(i) * channels + c] = std::int16_t(v * 32767);
  }
  return s;
}

inline std::vector<std::uint8_t> makeOgg(
    const std::vector<std::int16_t>& samples, int channels, int rate,
    const std::vector<std::pair<std::string, std::string>>& comments = {}, int serial = 1) {
  std::vector<std::uint8_t> out;
  auto write = [&](const ogg_page& page) {
    // The page points into the ogg stream's own storage, which later calls reuse, so its bytes are
    // copied out at once.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.3f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  for (const auto& [name, value] : comments) vorbis_comment_add_tag(&vc, name.c_str(), value.c_str());
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  // The flush closes the header pages, so that sound starts on a fresh page as the format demands.
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) write(page);
  const long frames = static_cast<long>(samples.size()) / channels;
  for (long at = 0;; at += 1024) {
    long n = std::min(1024L, frames - at);
    if (n <= 0) {
      // Zero samples tell the encoder that the input is over. For 2000 frames, n runs 1024, 976,
      // then -48, which lands here.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
    }
    bool ended = false;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          write(page);
          ended = ended || ogg_page_eos(&page);
        }
      }
    }
    if (n <= 0 || ended) break;
  }
  while (ogg_stream_flush(&os, &page)) write(page);
  ogg_stream_clear(&os);
  // The block and the encoder state go before the vorbis_info they were set up from.
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Where each page starts in an Ogg file.
inline std::vector<std::size_t> pageStarts(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
    if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S')
      starts.push_back(i);
  return starts;
}

}  // namespace engine::audio::test
