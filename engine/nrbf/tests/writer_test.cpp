// The writer lays a graph out as the platform's serializer does: ids in order of first encounter with
// the platform's gaps, null runs, metadata written once, strings inline where first met, structs inline.
#include <gtest/gtest.h>

#include "engine/nrbf/compare.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace engine::nrbf {
namespace {

// Builds documents in memory, writes them and checks which records come out, in what order and
// under which ids. layout() is the shared path: it calls write(), reads the bytes back, confirms
// that the graph survived and returns the record list for comparison. itemArray() supplies most of
// the graphs. The last test goes straight to write(), because its documents must be refused before
// there are bytes to read.
const char* kLib = "Tests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::shared_ptr<const ClassMetadata> itemClass() {
  return std::make_shared<const ClassMetadata>(ClassMetadata{
      "Item",
      kLib,
      {"n", "label"},
      true,
      {MemberType::ofPrimitive(PrimitiveType::Int32), MemberType{BinaryType::String, {}, {}, {}}}});
}

// An array of Item, with the given document ids (0 for null) in its slots.
struct Graph {
  Document doc;
  // Document ids of the distinct items in creation order, so items[0] belongs to the item whose n
  // is 0.
  std::vector<std::int32_t> items;
};

// The numbers in slots are indexes into Graph::items, not document ids, and a negative one leaves
// the slot null. With slots {0, -1, 0} the array has length 3 and entries at 0 and 2, both
// referring to the same item.
Graph itemArray(int distinct, const std::vector<int>& slots, bool sharedLabel = false) {
  Graph g;
  auto meta = itemClass();
  // With sharedLabel the items refer to one string object, so the tests can see a repeated
  // reference. Otherwise the labels are null and this 0 is not used.
  std::int32_t label = sharedLabel ? g.doc.add(StringObject{"same"}) : 0;
  for (int i = 0; i < distinct; ++i) {
    Value l = sharedLabel ? Value::ref(label) : Value::null();
    g.items.push_back(g.doc.add(ClassObject{meta, {Value::of(Primitive::int32(i)), l}}));
  }
  ArrayObject a;
  a.lengths = {static_cast<std::int32_t>(slots.size())};
  a.elementType = MemberType::ofClass("Item", kLib);
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i] >= 0)
      a.items.push_back(
          {static_cast<std::uint32_t>(i), Value::ref(g.items[static_cast<std::size_t>(slots[i])])});
  g.doc.rootId = g.doc.add(std::move(a));
  return g;
}

std::vector<RecordInfo> layout(const Document& doc, const WriteOptions& options = {}) {
  auto bytes = write(doc, options);
  EXPECT_TRUE(bytes) << bytes.error().message();
  // ASSERT macros work only in functions returning void, so a failure is recorded by EXPECT and
  // the function then leaves with an empty list.
  if (!bytes) return {};
  ReadOptions knowing;  // records without member types need the classes' own
  knowing.memberTypesOf = memberTypesFrom(doc);
  auto back = read(bytes.value(), knowing);
  EXPECT_TRUE(back) << back.error().message();
  if (!back) return {};
  // Checked for whichever options were given: they may change the layout but never the graph.
  EXPECT_EQ(graphDifference(doc, back.value()), "");
  auto records = back->records;
  // In the expected tables the third field is the id. The fourth is the metadata id of a
  // ClassWithId or the length of a null run.
  for (auto& r : records) r.offset = 0;  // compare kinds and ids only
  return records;
}

using R = RecordType;

TEST(Writer, IdsFollowFirstEncounterAndBurnOneForARepeatThatIsNotConsecutive) {
  // Slots: item 0, item 1, item 0 again. The platform caches only the last object asked about, so
  // meeting item 0 again after item 1 burns id 5; item 0's label string then gets 6.
  Graph g = itemArray(2, {0, 1, 0}, /*sharedLabel=*/true);
  // The array takes id 1, the library 2 and the two items 3 and 4. Item 1 has the same class, so
  // its record is a ClassWithId that names object 3 as the source of its metadata.
  EXPECT_EQ(layout(g.doc), (std::vector<RecordInfo>{
                               {R::SerializedStreamHeader, 0, 1, 0},
                               {R::BinaryLibrary, 0, 2, 0},
                               {R::BinaryArray, 0, 1, 0},
                               {R::MemberReference, 0, 3, 0},
                               {R::MemberReference, 0, 4, 0},
                               {R::MemberReference, 0, 3, 0},
                               {R::ClassWithMembersAndTypes, 0, 3, 0},
                               {R::BinaryObjectString, 0, 6, 0},  // inline where first met
                               {R::ClassWithId, 0, 4, 3},
                               {R::MemberReference, 0, 6, 0},  // straight after itself: no id burnt
                               {R::MessageEnd, 0, 0, 0},
                           }));
}

TEST(Writer, NullRunsUseTheRecordTheirLengthCallsFor) {
  // The cases sit on both sides of the limits: a single null has a record of its own, 255 is the
  // longest run a one-byte count can hold, and 256 needs the four-byte count.
  const std::pair<int, RecordInfo> cases[] = {
      {1, {R::ObjectNull, 0, 0, 0}},
      {2, {R::ObjectNullMultiple256, 0, 0, 2}},
      {255, {R::ObjectNullMultiple256, 0, 0, 255}},
      {256, {R::ObjectNullMultiple, 0, 0, 256}},
      {300, {R::ObjectNullMultiple, 0, 0, 300}},
  };
  for (auto [n, expected] : cases) {
    SCOPED_TRACE(n);
    std::vector<int> slots(static_cast<std::size_t>(n), -1);
    // A real item after the nulls ends the run inside the array and shows that writing resumes in
    // the right slot.
    slots.push_back(0);
    auto records = layout(itemArray(1, slots).doc);
    ASSERT_GE(records.size(), 4u);
    // Header, library and array come first, so index 3 is the array's first element record.
    EXPECT_EQ(records[3], expected);
    EXPECT_EQ(records[4].type, R::MemberReference);
  }
}

TEST(Writer, OtherLayoutsOfTheSameGraphOnRequest) {
  Graph g = itemArray(2, {0, -1, -1, 1, 0}, true);
  WriteOptions plain;
  // Without member types the items become ClassWithMembers. Without metadata reuse the second item
  // repeats that record instead of using ClassWithId, and without null runs the two nulls are
  // written one by one.
  plain.memberTypes = false;
  plain.reuseMetadata = false;
  plain.nullRuns = false;
  std::vector<RecordType> kinds;
  for (const auto& r : layout(g.doc, plain)) kinds.push_back(r.type);
  EXPECT_EQ(kinds, (std::vector<RecordType>{R::SerializedStreamHeader, R::BinaryLibrary, R::BinaryArray,
                                            R::MemberReference, R::ObjectNull, R::ObjectNull,
                                            R::MemberReference, R::MemberReference, R::ClassWithMembers,
                                            R::BinaryObjectString,  // the Int32 member bare
                                            R::ClassWithMembers, R::MemberReference, R::MessageEnd}));
}

TEST(Writer, StructsGoInlineUnderNegativeIds) {
  Document d;
  auto meta = std::make_shared<const ClassMetadata>(
      ClassMetadata{"Cell", kLib, {"v"}, true, {MemberType::ofPrimitive(PrimitiveType::Byte)}});
  ArrayObject a;
  // Two dimensions, but entries use one flat index: with lengths 2 and 1, index 0 is element (0,
  // 0) and index 1 is (1, 0).
  a.lengths = {2, 1};
  a.elementType = MemberType::ofClass("Cell", kLib);
  for (std::uint32_t i = 0; i < 2; ++i) {
    // The final true marks the object as an inline value, so its record stands in the array slot
    // and no MemberReference is written.
    ClassObject cell{meta, {Value::of({PrimitiveType::Byte, i, {}})}, true};
    a.items.push_back({i, Value::ref(d.add(std::move(cell)))});
  }
  d.rootId = d.add(std::move(a));
  // The structs draw on the same counter as other objects, with the sign reversed: after the
  // array's 1 and the library's 2 come -3 and -4. The metadata reference is negative too.
  EXPECT_EQ(layout(d), (std::vector<RecordInfo>{
                           {R::SerializedStreamHeader, 0, 1, 0},
                           {R::BinaryLibrary, 0, 2, 0},
                           {R::BinaryArray, 0, 1, 0},
                           {R::ClassWithMembersAndTypes, 0, -3, 0},
                           {R::ClassWithId, 0, -4, -3},
                           {R::MessageEnd, 0, 0, 0},
                       }));
}

TEST(Writer, RefusesDocumentsThatDoNotHoldTogether) {
  auto meta = itemClass();
  const std::pair<const char*, std::function<void(Document&)>> cases[] = {
      {"which the document does not hold",
       [&](Document& d) {
         // The document holds a single object, so id 99 leads nowhere.
         d.rootId = d.add(ClassObject{meta, {Value::of(Primitive::int32(1)), Value::ref(99)}});
       }},
      {"has 2 members but 1 values",
       [&](Document& d) {
         // Item has two members. Writing one value would shift whatever follows it in the stream.
         d.rootId = d.add(ClassObject{meta, {Value::null()}});
       }},
      {"Item.n must hold a value of type Int32",
       [&](Document& d) {
         // Typed members are written without a type code, so a one-byte boolean would be read back
         // as part of a four-byte Int32.
         d.rootId = d.add(ClassObject{meta, {Value::of(Primitive::boolean(true)), Value::null()}});
       }},
      {"root object id", [](Document& d) { d.rootId = 5; }},
  };
  for (const auto& [reason, build] : cases) {
    SCOPED_TRACE(reason);
    Document d;
    build(d);
    auto bytes = write(d);
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.error().reason.find(reason), std::string::npos) << bytes.error().reason;
  }
}

}  // namespace
}  // namespace engine::nrbf
