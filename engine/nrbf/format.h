#pragma once
// The codes of the MS-NRBF binary object-graph format: record kinds, member kinds, primitive types and
// array shapes, as the format's published description numbers them. All multi-byte numbers in the
// format are little-endian; strings are UTF-8 prefixed by a 7-bit variable-length byte count.
#include <cstdint>
#include <string_view>

namespace engine::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

/// How a member (or an array element) is typed in a record's member type information.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,  ///< a class of the platform's core library, named by its full name
  Class = 4,        ///< a class of another library, named by its full name and library id
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,  ///< not a primitive (never written)
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// Record kind names as the format's description spells them ("ClassWithId"); "record kind N" when unknown.
std::string_view recordName(RecordType type);
/// Primitive type names ("Int32"); empty when the code names no primitive a value can have.
std::string_view primitiveName(PrimitiveType type);
/// Bytes one value of a fixed-size primitive takes; 0 for Char and Decimal (variable) and for codes
/// that are not value types (None, Null, String and unknown codes).
int primitiveSize(PrimitiveType type);
/// True for the codes a value in a primitive slot may have (everything but None, Null, String, 4, > 18).
bool isValuePrimitive(std::uint8_t code);

}  // namespace engine::nrbf
