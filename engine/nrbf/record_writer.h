#pragma once
// Emitting MS-NRBF records one by one. The graph writer (writer.h) builds on it; tests use it directly
// to lay out streams in ways the platform's serializer would not (metadata repeated, nulls one by one,
// objects inline, records out of the usual order). It writes what it is told: well-formedness is the
// caller's business.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/document.h"

namespace engine::nrbf {

class RecordWriter {
 public:
  const std::vector<std::uint8_t>& bytes() const { return out_; }
  std::vector<std::uint8_t> take() { return std::move(out_); }
  std::size_t size() const { return out_.size(); }

  // ---- fields ----
  void u8(std::uint8_t v) { out_.push_back(v); }
  void i32(std::int32_t v);
  void lengthPrefixed(std::string_view s);
  /// The value alone, as a typed member or a primitive array element carries it.
  void primitive(const Primitive& p);
  void raw(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

  // ---- records ----
  void header(std::int32_t rootId, std::int32_t headerId = -1, std::int32_t major = 1,
              std::int32_t minor = 0);
  /// Also remembers the name's id for the class records and member type information that follow.
  void library(std::int32_t id, std::string_view name);
  /// The id under which `name` was last written by library(), or -1.
  std::int32_t libraryId(std::string_view name) const;
  /// ClassWithMembersAndTypes, SystemClassWithMembersAndTypes, ClassWithMembers or
  /// SystemClassWithMembers, chosen by whether the class belongs to a library and `withTypes`.
  /// The member values follow, written by the caller.
  void classRecord(std::int32_t id, const ClassMetadata& meta, bool withTypes);
  void classWithId(std::int32_t id, std::int32_t metadataId);
  void string(std::int32_t id, std::string_view value);
  void reference(std::int32_t id);
  void null() { u8(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
  void nullMultiple256(std::uint8_t count);
  void nullMultiple(std::int32_t count);
  /// A run of nulls as the platform's serializer writes it: ObjectNull for one, ObjectNullMultiple256
  /// below 256, ObjectNullMultiple above. Nothing for 0.
  void nullRun(std::uint32_t count);
  void memberPrimitiveTyped(const Primitive& p);
  void arraySinglePrimitive(std::int32_t id, PrimitiveType type, std::span<const Primitive> values);
  /// The elements (value records) follow, written by the caller.
  void arraySingleObject(std::int32_t id, std::int32_t length);
  void arraySingleString(std::int32_t id, std::int32_t length);
  /// `lowerBounds` is written only for the *Offset shapes. The elements follow.
  void binaryArray(std::int32_t id, BinaryArrayType shape, std::span<const std::int32_t> lengths,
                   std::span<const std::int32_t> lowerBounds, const MemberType& elementType);
  void messageEnd() { u8(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

 private:
  void record(RecordType t) { u8(static_cast<std::uint8_t>(t)); }
  void typeInfo(const MemberType& t);

  std::vector<std::uint8_t> out_;
  std::map<std::string, std::int32_t, std::less<>> libraries_;
};

}  // namespace engine::nrbf
