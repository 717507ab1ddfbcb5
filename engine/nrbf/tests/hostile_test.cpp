// Damaged and hostile streams: every one is refused with the place and the reason, none crashes, and
// no declared length is trusted before the bytes for it are there.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/record_writer.h"
#include "engine/nrbf/writer.h"
#include "test_bytes.h"

namespace engine::nrbf {
namespace {

using test::Bytes;

// Builds streams with RecordWriter, which can also lay down raw bytes and fields, and checks how
// read() answers damage. One valid sample is cut at each length and altered at each byte. A table
// of hand-built streams then pins the offset and part of the reason for separate kinds of damage,
// and a last test checks the depth limit. Expected offsets are sums of field sizes, so a change to
// kLib, pairClass() or start() can move them.
const char* kLib = "Tests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// One member is a bare Int32 and the other takes a record of its own. Its class record is 25 bytes
// long, which the offsets 38 and kBody + 29 below depend on.
ClassMetadata pairClass() {
  return {"Pair", kLib, {"a", "b"}, true, {MemberType::ofPrimitive(PrimitiveType::Int32), MemberType{}}};
}

// A stream that uses most record kinds, to damage in every possible place.
Bytes sample() {
  RecordWriter w;
  w.header(1);
  w.library(2, kLib);
  // The six slots are filled by a reference, a run of two nulls, a typed double, the same
  // reference again and a string. The next record then stands at top level.
  w.arraySingleObject(1, 6);
  // Points forward: object 3 is defined only after the array, so the reader cannot settle
  // references as it meets them.
  w.reference(3);
  w.nullMultiple256(2);
  w.memberPrimitiveTyped(Primitive::float64(2.5));
  w.reference(3);
  w.string(4, "tail");
  w.classRecord(3, pairClass(), true);
  w.i32(9);
  w.reference(5);
  w.arraySinglePrimitive(5, PrimitiveType::Int16, std::vector<Primitive>{{PrimitiveType::Int16, 0xFFFF, {}}});
  w.messageEnd();
  return w.take();
}

// Guards the two tests below. If the intact sample were refused, refusing its damaged copies would
// prove nothing.
TEST(Hostile, TheSampleItselfIsValid) {
  auto doc = read(sample());
  ASSERT_TRUE(doc) << doc.error().message();
}

TEST(Hostile, EveryTruncationIsRefusedAtOrBeforeTheCut) {
  Bytes full = sample();
  // Stops one short of the full size, so the longest cut lacks just the MessageEnd byte.
  for (std::size_t n = 0; n < full.size(); ++n) {
    Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    auto doc = read(cut);
    ASSERT_FALSE(doc) << "cut at " << n;
    // The offset may lie before the cut, because some refusals point at the start of the record or
    // field that could not be completed.
    EXPECT_LE(doc.error().offset, n);
    EXPECT_FALSE(doc.error().reason.empty());
  }
}

TEST(Hostile, EveryFlippedByteIsReadOrRefusedWithoutHarm) {
  Bytes full = sample();
  for (std::size_t i = 0; i < full.size(); ++i) {
    // The masks change the lowest bit, the highest bit and then the whole byte. They are applied
    // to a fresh copy, so one byte at a time is wrong.
    for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
      Bytes b = full;
      b[i] ^= mask;
      auto doc = read(b);
      if (!doc) {
        EXPECT_LE(doc.error().offset, b.size());
        continue;
      }
      // Whatever still reads must also write back out.
      EXPECT_TRUE(write(doc.value())) << "byte " << i;
    }
  }
}

struct BadStream {
  const char* name;
  std::function<void(RecordWriter&)> build;
  std::size_t offset;
  const char* reason;  // a part of the reason
};

// Where the records after start() begin: the 17-byte header and the library record.
const std::size_t kBody = 17 + 1 + 4 + 1 + std::string_view(kLib).size();

// Leaves the writer at kBody: 17 header bytes, then 1 for the record kind, 4 for the id, 1 for the
// length prefix and 60 of text, 83 in total. The prefix stays one byte only while kLib is shorter
// than 128 bytes.
void start(RecordWriter& w) {
  w.header(1);
  w.library(2, kLib);
}

TEST(Hostile, EachKindOfDamageNamesItsPlaceAndReason) {
  const BadStream cases[] = {
      {"empty", [](RecordWriter&) {}, 0, "ends inside the stream header"},
      {"not a header", [](RecordWriter& w) { w.u8(0x0B); }, 0, "not an MS-NRBF stream"},
      {"version 2.0", [](RecordWriter& w) { w.header(1, -1, 2, 0); }, 9, "version 2.0"},
      {"no MessageEnd", [](RecordWriter& w) { start(w); }, kBody, "before its MessageEnd"},
      {"unknown record kind",
       [](RecordWriter& w) {
         start(w);
         w.u8(0x30);
       },
       kBody, "unknown record kind 48"},
      {"second header",
       [](RecordWriter& w) {
         start(w);
         w.header(1);
       },
       kBody, "second SerializedStreamHeader"},
      {"reference at top level",
       [](RecordWriter& w) {
         start(w);
         w.reference(1);
       },
       kBody, "cannot stand outside"},
      {"huge primitive array",
       [](RecordWriter& w) {
         start(w);
         w.u8(15);
         w.i32(1);
         // 2147483647 elements of 4 bytes need 8589934588 bytes. That does not fit in 32 bits, so
         // the product has to be formed in a wider type before it is compared with what is left.
         w.i32(INT32_MAX);
         w.u8(8);
         w.i32(0);
         w.messageEnd();
       },
       kBody, "needs 8589934588 bytes"},
      {"negative array length",
       [](RecordWriter& w) {
         start(w);
         w.arraySingleObject(1, -1);
       },
       kBody + 5, "negative length"},
      {"huge member count",
       [](RecordWriter& w) {
         start(w);
         w.u8(5);
         w.i32(1);
         w.lengthPrefixed("C");
         // The count follows the kind (1), the id (4) and the prefixed name (2), hence kBody + 7.
         // It must be refused before room is made for that many members.
         w.i32(INT32_MAX);
       },
       kBody + 7, "claims 2147483647 members"},
      {"huge string",
       [](RecordWriter& w) {
         start(w);
         w.u8(6);
         w.i32(1);
         // Length prefixes carry 7 bits a byte, lowest first. Four times 0x7F gives 28 bits and
         // the final 0x07 adds three more, making 2147483647, while a single byte of text follows.
         w.raw(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x07});
         w.raw(std::vector<std::uint8_t>{'x'});
       },
       kBody + 5, "claims 2147483647 bytes"},
      {"malformed length prefix",
       [](RecordWriter& w) {
         start(w);
         w.u8(6);
         w.i32(1);
         // Here the fifth byte sets bits beyond the 31 that a length may use, so the prefix itself
         // is refused.
         w.raw(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
       },
       kBody + 5, "malformed"},
      {"dangling reference",
       [](RecordWriter& w) {
         start(w);
         w.arraySingleObject(1, 1);
         // The array record takes 9 bytes and the reference's kind 1 more, so the offset kBody +
         // 10 is that of the id field.
         w.reference(9);
         w.messageEnd();
       },
       kBody + 10, "id 9, which the stream never defines"},
      {"root never defined",
       [](RecordWriter& w) {
         // Whether object 7 exists is known only at the end of the stream, yet the error points
         // back to the root id field at byte 1.
         w.header(7);
         w.arraySingleObject(1, 0);
         w.messageEnd();
       },
       1, "root object id 7"},
      {"id defined twice",
       [](RecordWriter& w) {
         start(w);
         w.arraySingleObject(1, 1);
         w.string(1, "x");
         w.messageEnd();
       },
       kBody + 10, "defined twice"},
      {"object id 0",
       [](RecordWriter& w) {
         start(w);
         w.string(0, "x");
       },
       kBody + 1, "object id 0"},
      {"metadata never defined",
       [](RecordWriter& w) {
         start(w);
         w.classWithId(1, 3);
       },
       kBody + 5, "metadata id 3"},
      {"library never defined",
       [](RecordWriter& w) {
         w.header(1);
         // No library record was written, so the class record carries library id -1. That field
         // follows 21 bytes of the record, and 17 + 21 = 38.
         w.classRecord(1, pairClass(), true);
       },
       38, "library id -1"},
      {"null run past the end",
       [](RecordWriter& w) {
         start(w);
         w.arraySingleObject(1, 2);
         w.nullMultiple256(3);
       },
       kBody + 9, "run of 3 nulls overruns"},
      {"null run as a member",
       [](RecordWriter& w) {
         start(w);
         w.classRecord(1, pairClass(), true);
         w.i32(0);
         // Even a run of one null is refused here, since runs may stand only for array elements.
         // The offset is 25 bytes of class record plus 4 for the first member.
         w.nullMultiple256(1);
       },
       kBody + 29, "ObjectNullMultiple256 record where a member value"},
      {"member type code 9",
       [](RecordWriter& w) {
         start(w);
         w.u8(5);
         w.i32(1);
         w.lengthPrefixed("C");
         w.i32(1);
         w.lengthPrefixed("m");
         w.u8(9);
       },
       kBody + 13, "member type code 9"},
      {"primitive code 4",
       [](RecordWriter& w) {
         start(w);
         w.u8(15);
         w.i32(1);
         w.i32(1);
         w.u8(4);
       },
       kBody + 9, "primitive type code 4"},
      {"primitive code String",
       [](RecordWriter& w) {
         start(w);
         w.arraySingleObject(1, 1);
         w.u8(8);
         w.u8(18);
       },
       kBody + 10, "primitive type code 18"},
      {"primitive in a string array",
       [](RecordWriter& w) {
         start(w);
         w.arraySingleString(1, 1);
         w.memberPrimitiveTyped(Primitive::int32(1));
       },
       kBody + 9, "MemberPrimitiveTyped record where a String value"},
      {"array rank 0",
       [](RecordWriter& w) {
         start(w);
         w.u8(7);
         w.i32(1);
         w.u8(0);
         w.i32(0);
       },
       kBody + 6, "rank 0"},
      {"array rank 33",
       [](RecordWriter& w) {
         start(w);
         w.u8(7);
         w.i32(1);
         w.u8(2);
         w.i32(33);
       },
       kBody + 6, "rank 33"},
      {"array of more than 2^31 elements",
       [](RecordWriter& w) {
         start(w);
         w.u8(7);
         w.i32(1);
         w.u8(2);
         w.i32(2);
         w.i32(65536);
         // 65536 times 65536 is 4294967296, which would wrap to 0 in 32 bits. The error points at
         // this second length, where the product passes the limit.
         w.i32(65536);
         w.u8(2);
       },
       kBody + 14, "more than 2147483647 elements"},
      {"method call",
       [](RecordWriter& w) {
         start(w);
         w.u8(21);
       },
       kBody, "MethodCall records"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordWriter w;
    c.build(w);
    auto doc = read(w.bytes());
    ASSERT_FALSE(doc);
    EXPECT_EQ(doc.error().offset, c.offset) << doc.error().reason;
    EXPECT_NE(doc.error().reason.find(c.reason), std::string::npos) << doc.error().reason;
  }
}

TEST(Hostile, NestingIsBounded) {
  // Each object's only member is the next object, written inline: 100 levels.
  ClassMetadata box{"Box", kLib, {"inner"}, true, {MemberType{}}};
  RecordWriter w;
  start(w);
  // A class record leaves its single member open, so the next record becomes that member's value
  // and lies one level deeper.
  for (int i = 1; i <= 100; ++i) w.classRecord(i, box, true);
  w.null();
  w.messageEnd();
  auto doc = read(w.bytes());
  ASSERT_FALSE(doc);
  EXPECT_NE(doc.error().reason.find("nested more than 64 levels"), std::string::npos) << doc.error().reason;
  ReadOptions deeper;
  deeper.maxDepth = 128;
  // The same bytes pass under a higher limit, which shows that depth alone caused the refusal.
  EXPECT_TRUE(read(w.bytes(), deeper));
}

}  // namespace
}  // namespace engine::nrbf
