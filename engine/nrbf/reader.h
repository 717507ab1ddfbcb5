#pragma once
// Reading an MS-NRBF stream into a document. Meant for files from outside the program: every length
// and count is checked against the bytes that remain before anything is allocated for it, nesting is
// bounded, every id is checked (defined once, referenced only if defined somewhere in the stream), and
// any problem comes back as an Error naming the byte offset and the reason. Nothing is thrown.
//
// Remote method call and return records are refused: they are not object graphs. Bytes after the
// MessageEnd record are ignored and counted in Document::trailingBytes.
#include <cstdint>
#include <span>

#include "engine/nrbf/document.h"

namespace engine::nrbf {

struct ReadLimits {
  /// How deeply objects written inline (inside a member or an array element) may nest.
  int maxDepth = 64;
};

Result<Document> read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace engine::nrbf
