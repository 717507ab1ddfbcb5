#pragma once
// Reading an MS-NRBF stream into a document. Meant for files from outside the program: every length
// and count is checked against the bytes that remain before anything is allocated for it, nesting is
// bounded, every id is checked (defined once, referenced only if defined somewhere in the stream), and
// any problem comes back as an Error naming the byte offset and the reason. Nothing is thrown.
//
// Remote method call and return records are refused: they are not object graphs. Bytes after the
// MessageEnd record are ignored and counted in Document::trailingBytes.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/nrbf/document.h"

namespace engine::nrbf {

/// The member types of a class that a stream names without them (ClassWithMembers and
/// SystemClassWithMembers records). The platform writes such records with primitive values bare, as
/// it knows every member's type from the class itself; a reader must know them too to find where each
/// value ends. Given the class's name, library and member names, fill `types` (one per member) and
/// return true when the class is known. Without this, the values of such records are read as records
/// (primitives as MemberPrimitiveTyped).
using MemberTypesOf = std::function<bool(const ClassMetadata& named, std::vector<MemberType>& types)>;

struct ReadOptions {
  /// How deeply objects written inline (inside a member or an array element) may nest.
  int maxDepth = 64;
  MemberTypesOf memberTypesOf;
};

Result<Document> read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

/// Member types as `doc` knows them: for a class of the same name, library and member names as one
/// of the document's classes with known types.
MemberTypesOf memberTypesFrom(const Document& doc);

}  // namespace engine::nrbf
