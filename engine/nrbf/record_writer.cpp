/*
 * Appends MS-NRBF records to a byte buffer, one call per record, in the order the caller makes
 * them. Record methods write a one-byte code and then their fields through the small field
 * writers, which fix the byte order and string format. The only state besides the buffer is the
 * map from library name to id: `library` fills it, and class records and type information look ids
 * up in it. A library therefore has to be written before the classes that name it.
 */
#include "engine/nrbf/record_writer.h"

namespace engine::nrbf {

void RecordWriter::i32(std::int32_t v) {
  // Unsigned, so the shifts work on the plain bit pattern. Low byte first, 258 gives 02 01 00 00
  // and -1 gives FF FF FF FF.
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void RecordWriter::lengthPrefixed(std::string_view s) {
  auto n = static_cast<std::uint32_t>(s.size());
  // Seven bits per byte, lowest first, with the top bit set while more follow. A length of 300
  // gives AC 02. The test stands at the end so that an empty string still gets its single zero
  // byte.
  do {
    std::uint8_t b = n & 0x7F;
    n >>= 7;
    if (n != 0) b |= 0x80;
    out_.push_back(b);
  } while (n != 0);
  out_.insert(out_.end(), s.begin(), s.end());
}

void RecordWriter::primitive(const Primitive& p) {
  if (p.type == PrimitiveType::Decimal) return lengthPrefixed(p.text);
  if (p.type == PrimitiveType::Char) {
    // The character's UTF-8 bytes go out with no length, as their first byte already tells how
    // many there are.
    out_.insert(out_.end(), p.text.begin(), p.text.end());
    return;
  }
  int size = primitiveSize(p.type);
  // Keeps just the low `size` bytes, which suits sign-extended values: an Int16 of -2 is written
  // as FE FF.
  for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(p.bits >> (8 * i)));
}

void RecordWriter::header(std::int32_t rootId, std::int32_t headerId, std::int32_t major,
                          std::int32_t minor) {
  record(RecordType::SerializedStreamHeader);
  i32(rootId);
  i32(headerId);
  i32(major);
  i32(minor);
}

void RecordWriter::library(std::int32_t id, std::string_view name) {
  record(RecordType::BinaryLibrary);
  i32(id);
  lengthPrefixed(name);
  // Writing the same name again replaces its id, so later records use the newest one.
  libraries_[std::string(name)] = id;
}

std::int32_t RecordWriter::libraryId(std::string_view name) const {
  auto it = libraries_.find(name);
  return it == libraries_.end() ? -1 : it->second;
}

void RecordWriter::typeInfo(const MemberType& t) {
  switch (t.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      u8(static_cast<std::uint8_t>(t.primitive));
      break;
    case BinaryType::SystemClass:
      lengthPrefixed(t.className);
      break;
    case BinaryType::Class:
      lengthPrefixed(t.className);
      i32(libraryId(t.library));
      break;
    default:
      break;
  }
}

void RecordWriter::classRecord(std::int32_t id, const ClassMetadata& meta, bool withTypes) {
  bool system = meta.isSystem();
  record(withTypes
             ? (system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes)
             : (system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers));
  i32(id);
  lengthPrefixed(meta.name);
  i32(static_cast<std::int32_t>(meta.memberNames.size()));
  for (const auto& name : meta.memberNames) lengthPrefixed(name);
  if (withTypes) {
    // All type codes come before any details, hence two loops over the same list. The count
    // written above comes from `memberNames`, so `memberTypes` must have the same length for the
    // record to be readable.
    for (const auto& t : meta.memberTypes) u8(static_cast<std::uint8_t>(t.type));
    for (const auto& t : meta.memberTypes) typeInfo(t);
  }
  // The library id closes the record, after any type information; system classes have none.
  if (!system) i32(libraryId(meta.library));
}

void RecordWriter::classWithId(std::int32_t id, std::int32_t metadataId) {
  record(RecordType::ClassWithId);
  i32(id);
  i32(metadataId);
}

void RecordWriter::string(std::int32_t id, std::string_view value) {
  record(RecordType::BinaryObjectString);
  i32(id);
  lengthPrefixed(value);
}

void RecordWriter::reference(std::int32_t id) {
  record(RecordType::MemberReference);
  i32(id);
}

void RecordWriter::nullMultiple256(std::uint8_t count) {
  record(RecordType::ObjectNullMultiple256);
  u8(count);
}

void RecordWriter::nullMultiple(std::int32_t count) {
  record(RecordType::ObjectNullMultiple);
  i32(count);
}

void RecordWriter::nullRun(std::uint32_t count) {
  if (count == 0) return;
  if (count == 1) return null();
  // 255 is the largest count that fits the one-byte form; 256 takes the four-byte one.
  if (count < 256) return nullMultiple256(static_cast<std::uint8_t>(count));
  nullMultiple(static_cast<std::int32_t>(count));
}

void RecordWriter::memberPrimitiveTyped(const Primitive& p) {
  record(RecordType::MemberPrimitiveTyped);
  u8(static_cast<std::uint8_t>(p.type));
  primitive(p);
}

void RecordWriter::arraySinglePrimitive(std::int32_t id, PrimitiveType type,
                                        std::span<const Primitive> values) {
  record(RecordType::ArraySinglePrimitive);
  i32(id);
  i32(static_cast<std::int32_t>(values.size()));
  u8(static_cast<std::uint8_t>(type));
  // Each value is laid out by its own `type`, not by the array's, so the caller must keep the two
  // equal.
  for (const auto& v : values) primitive(v);
}

void RecordWriter::arraySingleObject(std::int32_t id, std::int32_t length) {
  record(RecordType::ArraySingleObject);
  i32(id);
  i32(length);
}

void RecordWriter::arraySingleString(std::int32_t id, std::int32_t length) {
  record(RecordType::ArraySingleString);
  i32(id);
  i32(length);
}

void RecordWriter::binaryArray(std::int32_t id, BinaryArrayType shape, std::span<const std::int32_t> lengths,
                               std::span<const std::int32_t> lowerBounds, const MemberType& elementType) {
  record(RecordType::BinaryArray);
  i32(id);
  u8(static_cast<std::uint8_t>(shape));
  // The rank is not passed separately: it is the number of lengths given.
  i32(static_cast<std::int32_t>(lengths.size()));
  for (auto len : lengths) i32(len);
  bool offset = shape == BinaryArrayType::SingleOffset || shape == BinaryArrayType::JaggedOffset ||
                shape == BinaryArrayType::RectangularOffset;
  if (offset)
    for (std::size_t i = 0; i < lengths.size(); ++i) i32(i < lowerBounds.size() ? lowerBounds[i] : 0);
  u8(static_cast<std::uint8_t>(elementType.type));
  typeInfo(elementType);
}

}  // namespace engine::nrbf
