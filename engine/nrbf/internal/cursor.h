#pragma once
// A bounds-checked little-endian cursor over the input. Every read either succeeds or records the
// first failure (offset and reason) and leaves the cursor failed; later reads then fail at once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/nrbf/document.h"

namespace engine::nrbf::internal {

class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : in_(bytes) {}

  std::size_t pos() const { return pos_; }
  std::size_t remaining() const { return in_.size() - pos_; }
  bool failed() const { return failed_; }
  const Error& error() const { return error_; }

  /// Records a failure at `offset` (only the first one counts) and returns false.
  bool fail(std::size_t offset, std::string reason);
  /// False (with a reason naming `what`) unless `n` more bytes remain.
  bool need(std::size_t n, const char* what);

  bool u8(std::uint8_t& out, const char* what);
  bool i32(std::int32_t& out, const char* what);
  /// `size` bytes (1, 2, 4 or 8) as a little-endian unsigned number.
  bool word(int size, std::uint64_t& out, const char* what);
  /// A string with its 7-bit variable-length byte count in front.
  bool lengthPrefixed(std::string& out, const char* what);
  /// One UTF-8 encoded character, its bytes appended to `out`.
  bool utf8Char(std::string& out, const char* what);

 private:
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  Error error_;
};

}  // namespace engine::nrbf::internal
