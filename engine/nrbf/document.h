#pragma once
// The document model of an MS-NRBF stream: a graph of objects keyed by object id, with every reference
// resolved to an id that the document holds. The reader fills it from bytes; the writer turns one back
// into bytes. Objects written inline in the stream (value types, first occurrences of strings) are
// objects of the graph like any other: the slot that held them holds a reference to their id.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/result.h"
#include "engine/nrbf/format.h"

namespace engine::nrbf {

/// One primitive value. Integers are kept two's complement in `bits` (sign-extended for the signed
/// types), Boolean as 0 or 1, Single and Double as their IEEE bit patterns, TimeSpan and DateTime as
/// their raw 64-bit words. Char keeps its UTF-8 bytes and Decimal its text, both in `text`.
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  std::uint64_t bits = 0;
  std::string text;

  static Primitive boolean(bool v);
  static Primitive int32(std::int32_t v);
  static Primitive int64(std::int64_t v);
  static Primitive float64(double v);

  bool asBool() const { return bits != 0; }
  std::int64_t asInt64() const { return static_cast<std::int64_t>(bits); }
  double asDouble() const;
  bool operator==(const Primitive&) const = default;
};

/// What a member slot or an array element holds.
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  Primitive primitive;  ///< when kind is Primitive
  std::int32_t id = 0;  ///< when kind is Reference: an object id of the document

  static Value null() { return {}; }
  static Value of(Primitive p) { return {Kind::Primitive, std::move(p), 0}; }
  static Value ref(std::int32_t objectId) { return {Kind::Reference, {}, objectId}; }
  bool isNull() const { return kind == Kind::Null; }
  bool isPrimitive() const { return kind == Kind::Primitive; }
  bool isRef() const { return kind == Kind::Reference; }
  bool operator==(const Value&) const = default;
};

/// A member's declared type (or an array's element type) as member type information records it.
struct MemberType {
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  ///< for Primitive and PrimitiveArray
  std::string className;                          ///< for SystemClass and Class
  std::string library;                            ///< for Class: the library's name

  static MemberType ofPrimitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static MemberType ofPrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static MemberType ofSystemClass(std::string name) {
    return {BinaryType::SystemClass, {}, std::move(name), {}};
  }
  static MemberType ofClass(std::string name, std::string lib) {
    return {BinaryType::Class, {}, std::move(name), std::move(lib)};
  }
  bool operator==(const MemberType&) const = default;
};

/// A class's name and members, shared by every object of the class that a stream writes.
struct ClassMetadata {
  std::string name;                      ///< full class name, "Namespace.Class" or a generic's long name
  std::string library;                   ///< the library's name; empty for a class of the core library
  std::vector<std::string> memberNames;  ///< in stream order
  /// Whether the member types are known: given by the stream, or by the reader's caller for a class
  /// the stream names without them.
  bool hasTypes = false;
  std::vector<MemberType> memberTypes;  ///< one per member when hasTypes

  bool isSystem() const { return library.empty(); }
  /// Index of a member by name, or -1.
  int indexOf(std::string_view member) const;
  bool operator==(const ClassMetadata&) const = default;
};

struct ClassObject {
  std::shared_ptr<const ClassMetadata> meta;
  std::vector<Value> values;  ///< one per member, in the metadata's order
  /// A value type: written inline where it is used, under a negative id, as the platform writes
  /// structs. The reader sets it for class records nested inline with a negative id.
  bool inlineValue = false;

  /// The member's value, or nullptr when the class has no such member.
  const Value* member(std::string_view name) const;
};

/// A non-null element of an array of references, at its position in row-major order.
struct ArrayItem {
  std::uint32_t index = 0;
  Value value;
};

struct ArrayObject {
  std::vector<std::int32_t> lengths{0};   ///< one per dimension, each >= 0
  std::vector<std::int32_t> lowerBounds;  ///< empty (all 0) or one per dimension
  MemberType elementType;
  bool jagged = false;  ///< recorded as a jagged array (its elements are arrays)
  /// When elementType is Primitive: every element, in order.
  std::vector<Primitive> primitives;
  /// Otherwise: the elements that are not null, by ascending index (nulls take no memory, so a stream
  /// that claims a huge run of nulls costs nothing).
  std::vector<ArrayItem> items;

  /// Number of elements (the product of the lengths).
  std::uint32_t count() const;
  bool isPrimitive() const { return elementType.type == BinaryType::Primitive; }
  /// Element `i` (< count()) as a value: a primitive, a reference, or null.
  Value element(std::uint32_t i) const;
};

struct StringObject {
  std::string value;
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

/// Where a record sat in the stream; the reader lists every record, in order, for layout comparisons.
struct RecordInfo {
  RecordType type = RecordType::MessageEnd;
  std::size_t offset = 0;
  /// The object id it defines (or library id for BinaryLibrary, target id for MemberReference).
  std::int32_t id = 0;
  /// The metadata id of a ClassWithId, the null count of a null run, else 0.
  std::int32_t extra = 0;
  bool operator==(const RecordInfo&) const = default;
};

struct Document {
  std::int32_t rootId = 0;
  std::int32_t headerId = -1;
  std::int32_t majorVersion = 1, minorVersion = 0;
  std::map<std::int32_t, std::string> libraries;  ///< library id -> name, as read
  std::map<std::int32_t, Object> objects;
  std::vector<RecordInfo> records;  ///< every record read, in stream order (empty for built documents)
  /// Bytes that followed the MessageEnd record. The reader ignores them, as the platform's
  /// deserializer does (it stops at MessageEnd), and reports how many there were.
  std::size_t trailingBytes = 0;

  const Object* find(std::int32_t id) const;
  const ClassObject* classAt(std::int32_t id) const;
  const ArrayObject* arrayAt(std::int32_t id) const;
  const StringObject* stringAt(std::int32_t id) const;
  /// Adds an object under a fresh id (one above the highest so far, at least 1) and returns the id.
  std::int32_t add(Object object);
};

/// A refusal: where in the input and why.
struct Error {
  std::size_t offset = 0;
  std::string reason;
  /// "byte 123: reason".
  std::string message() const;
};

/// Either a value or the refusal.
template <class T>
using Result = engine::Result<T, Error>;

}  // namespace engine::nrbf
