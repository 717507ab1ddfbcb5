// Valid streams laid out in ways the platform's serializer would not choose still read as the same
// graph; the reader keeps the layout it met for whoever wants to compare.
#include <gtest/gtest.h>

#include "engine/nrbf/compare.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/record_writer.h"
#include "engine/nrbf/writer.h"

namespace engine::nrbf {
namespace {

// Writes record sequences by hand, or takes them from write(), and checks the Document that read()
// makes of them. pointsByReference() builds the expected graph directly in memory, and
// graphDifference compares it with a graph that was read. The tests cover records in unusual
// places, the recorded layout, trailing bytes, long null runs and classes without member types.
// For the last, ReadOptions::memberTypesOf can supply what the stream leaves out.
const char* kLib = "Tests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

ClassMetadata pointClass() {
  return {"Point",
          kLib,
          {"x", "tag"},
          true,
          {MemberType::ofPrimitive(PrimitiveType::Int32), MemberType{BinaryType::String, {}, {}, {}}}};
}

// An array of three points, the first and last the same object, the middle one null.
Document pointsByReference() {
  Document d;
  auto meta = std::make_shared<const ClassMetadata>(pointClass());
  // Objects are added from the leaves up, because a Value::ref needs the id that add() returns.
  std::int32_t tag = d.add(StringObject{"a"});
  std::int32_t p = d.add(ClassObject{meta, {Value::of(Primitive::int32(7)), Value::ref(tag)}});
  ArrayObject a;
  a.lengths = {3};
  a.elementType = MemberType::ofClass("Point", kLib);
  // Entries pair a slot index with a value. Slot 1 has no entry and so reads as null, while the
  // length of 3 still counts it.
  a.items = {{0, Value::ref(p)}, {2, Value::ref(p)}};
  d.rootId = d.add(std::move(a));
  return d;
}

TEST(Reader, ObjectsInlineWhereReferencesUsuallyStandReadAsTheSameGraph) {
  RecordWriter w;
  w.header(1);
  w.library(2, kLib);
  w.binaryArray(1, BinaryArrayType::Single, std::vector<std::int32_t>{3}, {},
                MemberType::ofClass("Point", kLib));
  w.classRecord(3, pointClass(), true);  // the element itself, not a MemberReference to it
  // The class record gave x the type Int32, so its value follows as four plain bytes with no
  // record around it.
  w.i32(7);
  w.string(4, "a");
  w.null();
  w.reference(3);
  w.messageEnd();
  auto doc = read(w.bytes());
  ASSERT_TRUE(doc) << doc.error().message();
  // The stream puts the array first and the string last, the opposite of how the expected document
  // was built. The match is one of shape and sharing, not of record order.
  EXPECT_EQ(graphDifference(doc.value(), pointsByReference()), "");
  EXPECT_FALSE(doc->classAt(3)->inlineValue);  // a positive id: an ordinary object that happened to be inline
}

TEST(Reader, LibraryRecordsMayComeBetweenElements) {
  RecordWriter w;
  w.header(1);
  w.arraySingleObject(1, 2);
  w.null();
  // A library record fills no slot: the null is element 0 and the reference after it is still
  // element 1. It has to come before the class record that uses it.
  w.library(5, kLib);
  w.reference(3);
  w.classRecord(3, pointClass(), true);
  w.i32(1);
  w.null();
  w.messageEnd();
  auto doc = read(w.bytes());
  ASSERT_TRUE(doc) << doc.error().message();
  EXPECT_EQ(doc->libraries.at(5), kLib);
  EXPECT_EQ(doc->classAt(3)->meta->library, kLib);
}

TEST(Reader, KeepsTheLayoutItMet) {
  auto bytes = write(pointsByReference());
  ASSERT_TRUE(bytes);
  auto doc = read(bytes.value());
  ASSERT_TRUE(doc);
  std::vector<RecordType> kinds;
  for (const auto& r : doc->records) kinds.push_back(r.type);
  EXPECT_EQ(kinds, (std::vector<RecordType>{RecordType::SerializedStreamHeader, RecordType::BinaryLibrary,
                                            RecordType::BinaryArray, RecordType::MemberReference,
                                            RecordType::ObjectNull, RecordType::MemberReference,
                                            RecordType::ClassWithMembersAndTypes,
                                            RecordType::BinaryObjectString, RecordType::MessageEnd}));
}

TEST(Reader, BytesAfterMessageEndAreCountedAndIgnored) {
  auto bytes = write(pointsByReference());
  ASSERT_TRUE(bytes);
  std::vector<std::uint8_t> padded = bytes.value();
  // Reading on past MessageEnd would fail here, since 0xde is no record kind.
  padded.insert(padded.end(), {0xde, 0xad, 0x00});
  auto doc = read(padded);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->trailingBytes, 3u);
  EXPECT_EQ(graphDifference(doc.value(), pointsByReference()), "");
}

TEST(Reader, AHugeRunOfNullsCostsNoMemory) {
  RecordWriter w;
  w.header(1);
  w.library(2, kLib);
  w.binaryArray(1, BinaryArrayType::Single, std::vector<std::int32_t>{INT32_MAX}, {},
                MemberType::ofClass("Point", kLib));
  // One five-byte record stands for 2147483647 slots, so the reader must not store an entry for a
  // null.
  w.nullMultiple(INT32_MAX);
  w.messageEnd();
  auto doc = read(w.bytes());
  ASSERT_TRUE(doc) << doc.error().message();
  const ArrayObject* a = doc->arrayAt(1);
  EXPECT_EQ(a->count(), static_cast<std::uint32_t>(INT32_MAX));
  EXPECT_TRUE(a->items.empty());
  // INT32_MAX - 1 is the last valid index. A slot without an entry must come back as null.
  EXPECT_TRUE(a->element(INT32_MAX - 1).isNull());
}

TEST(Reader, MembersWithoutTypesCarryTypedPrimitives) {
  RecordWriter w;
  w.header(1);
  w.library(2, kLib);
  ClassMetadata untyped = pointClass();
  // The flag and the list change together: metadata that says it has no types must not still carry
  // some.
  untyped.hasTypes = false;
  untyped.memberTypes.clear();
  w.classRecord(1, untyped, false);
  // With no declared type, the value has to bring its own type code in a MemberPrimitiveTyped
  // record.
  w.memberPrimitiveTyped(Primitive::int32(-5));
  w.string(2, "b");
  w.messageEnd();
  auto doc = read(w.bytes());
  ASSERT_TRUE(doc) << doc.error().message();
  const ClassObject* p = doc->classAt(1);
  EXPECT_FALSE(p->meta->hasTypes);
  EXPECT_EQ(p->member("x")->primitive, Primitive::int32(-5));
  EXPECT_EQ(doc->stringAt(p->member("tag")->id)->value, "b");
}

// The platform, told to give types only when needed, writes primitive members bare: a reader must know
// the class's member types to read them.
TEST(Reader, BarePrimitivesOfAClassNamedWithoutTypesNeedItsDefinition) {
  RecordWriter w;
  w.header(1);
  w.library(2, kLib);
  ClassMetadata untyped = pointClass();
  untyped.hasTypes = false;
  untyped.memberTypes.clear();
  w.classRecord(1, untyped, false);
  std::size_t valueAt = w.size();
  // Little-endian 300 is 2c 01 00 00. Without types the reader takes 0x2c, which is 44, for a
  // record kind and stops at valueAt.
  w.i32(300);  // x, bare
  w.string(2, "c");
  w.messageEnd();

  auto guess = read(w.bytes());
  ASSERT_FALSE(guess);  // 300's first byte, 0x2c, is no record kind
  EXPECT_EQ(guess.error().offset, valueAt);
  EXPECT_NE(guess.error().reason.find("unknown record kind 44"), std::string::npos) << guess.error().reason;

  ReadOptions knowing;
  // The callback fills in the types and returns true, or returns false for a class it does not
  // know.
  knowing.memberTypesOf = [](const ClassMetadata& named, std::vector<MemberType>& types) {
    if (named.name != "Point") return false;
    types = pointClass().memberTypes;
    return true;
  };
  auto doc = read(w.bytes(), knowing);
  ASSERT_TRUE(doc) << doc.error().message();
  EXPECT_EQ(doc->classAt(1)->member("x")->primitive, Primitive::int32(300));
  // The types supplied by the callback become part of the metadata, although the stream's record
  // had none.
  EXPECT_TRUE(doc->classAt(1)->meta->hasTypes);

  knowing.memberTypesOf = [](const ClassMetadata&, std::vector<MemberType>& types) {
    // One type for a class of two members. Accepting it would leave tag without a type, so the
    // read must fail.
    types = {MemberType{}};
    return true;
  };
  auto mismatch = read(w.bytes(), knowing);
  ASSERT_FALSE(mismatch);
  EXPECT_NE(mismatch.error().reason.find("has 2 members, not the 1 its definition gives"), std::string::npos);
}

}  // namespace
}  // namespace engine::nrbf
