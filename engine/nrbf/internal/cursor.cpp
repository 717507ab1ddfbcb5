/*
 * Reads little-endian numbers, length-prefixed strings and UTF-8 characters from a byte range,
 * moving pos_ forward as it goes. Reads go through need(), which refuses to pass the end. Failure
 * is sticky: the first error keeps its offset and reason, and later reads return false.
 */
#include "engine/nrbf/internal/cursor.h"

namespace engine::nrbf::internal {

// Returns false so that a reader can report and leave in one statement.
bool Cursor::fail(std::size_t offset, std::string reason) {
  if (!failed_) {
    failed_ = true;
    error_ = {offset, std::move(reason)};
  }
  return false;
}

bool Cursor::need(std::size_t n, const char* what) {
  if (failed_) return false;
  // Comparing with what remains, instead of adding n to pos_, cannot overflow for a huge n.
  if (n <= remaining()) return true;
  return fail(pos_, std::string("the stream ends inside ") + what + " (" + std::to_string(n) +
                        " bytes needed, " + std::to_string(remaining()) + " left)");
}

bool Cursor::u8(std::uint8_t& out, const char* what) {
  if (!need(1, what)) return false;
  out = in_[pos_++];
  return true;
}

// size is at most 8. The bytes 01 02 00 00 give 0x0201, or 513. out is left alone on failure.
bool Cursor::word(int size, std::uint64_t& out, const char* what) {
  if (!need(static_cast<std::size_t>(size), what)) return false;
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i)
    v |= static_cast<std::uint64_t>(in_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
  pos_ += static_cast<std::size_t>(size);
  out = v;
  return true;
}

bool Cursor::i32(std::int32_t& out, const char* what) {
  std::uint64_t v = 0;
  if (!word(4, v, what)) return false;
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return true;
}

// The prefix holds 7 bits per byte, lowest first, and a set top bit means more follow: AC 02 is 44
// + 2 * 128 = 300.
bool Cursor::lengthPrefixed(std::string& out, const char* what) {
  std::size_t start = pos_;
  std::uint32_t length = 0;
  for (int i = 0;; ++i) {
    std::uint8_t b = 0;
    if (!u8(b, what)) return false;
    // Five bytes at most, and the fifth carries only the top bits of a 31-bit count.
    if (i == 4 && b > 0x07) return fail(start, std::string("the length prefix of ") + what + " is malformed");
    length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) break;
  }
  // Checked before the copy, so a false length allocates nothing. The error points at the prefix,
  // not at the text.
  if (length > remaining())
    return fail(start, std::string(what) + " claims " + std::to_string(length) + " bytes but only " +
                           std::to_string(remaining()) + " are left");
  out.assign(reinterpret_cast<const char*>(in_.data() + pos_), length);
  pos_ += length;
  return true;
}

// The lead byte's top bits tell how many bytes follow: E2 means two more, as in E2 82 AC. Bytes
// are appended to out, which may hold part of a character when this returns false.
bool Cursor::utf8Char(std::string& out, const char* what) {
  std::size_t start = pos_;
  std::uint8_t lead = 0;
  if (!u8(lead, what)) return false;
  int extra = lead < 0x80             ? 0
              : (lead & 0xE0) == 0xC0 ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  if (extra < 0) return fail(start, std::string(what) + " is not a UTF-8 character");
  out.push_back(static_cast<char>(lead));
  for (int i = 0; i < extra; ++i) {
    std::uint8_t b = 0;
    if (!u8(b, what)) return false;
    if ((b & 0xC0) != 0x80) return fail(start, std::string(what) + " is not a UTF-8 character");
    out.push_back(static_cast<char>(b));
  }
  return true;
}

}  // namespace engine::nrbf::internal
