#pragma once
// Writing a document as the platform's serializer lays out the same object graph.
//
// The layout, by default: the header (root id 1, no header object), then the objects breadth-first
// from the root, each object's references queued in member (or element) order. Ids are handed out as
// the platform does: in order of first encounter, library records taking ids from the same counter,
// and an id burnt whenever an object seen before is met again other than straight after itself (the
// platform's id generator caches only the last object it was asked about). A library record comes
// just before the first record that needs it. The first object of a class carries the full metadata
// with member types, later ones a ClassWithId. Strings are written inline where first met and
// referenced after. Null array elements are written in runs (ObjectNull, ObjectNullMultiple256,
// ObjectNullMultiple). Arrays of one dimension from 0 use the ArraySingle* records when their elements
// are primitives, strings or objects, BinaryArray otherwise.
//
// Class objects marked `inlineValue` (structs) are written inline where they are used, under negative
// ids, as the platform writes value types.
//
// The document's own ids only say which slots refer to the same object; the stream gets new ones.
#include <cstdint>
#include <vector>

#include "engine/nrbf/document.h"

namespace engine::nrbf {

/// Departures from the platform's layout, for producing other valid streams.
struct WriteOptions {
  /// false: class records without member types (ClassWithMembers, SystemClassWithMembers), as the
  /// platform writes them when told to give types only when needed. Members of a primitive type then
  /// carry their values bare (a reader needs the class's member types to read them, see
  /// ReadOptions::memberTypesOf); a primitive in a member of type Object, or of a class whose member
  /// types the document does not know, comes as a MemberPrimitiveTyped record.
  bool memberTypes = true;
  bool reuseMetadata = true;  ///< false: full class metadata for every object
  bool nullRuns = true;       ///< false: one ObjectNull per null element
};

/// The stream's bytes, or why the document cannot be written (a reference to an id it does not
/// hold, values that do not match their class's members, ...). The error's offset is the output
/// size at that point.
Result<std::vector<std::uint8_t>> write(const Document& doc, const WriteOptions& options = {});

}  // namespace engine::nrbf
