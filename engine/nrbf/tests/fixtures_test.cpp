// Streams written by real serializers: the reader takes each one apart, and the writer, given what the
// reader made of it, puts back the very same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/nrbf/compare.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "test_bytes.h"

namespace engine::nrbf {
namespace {

using test::Bytes;
using test::fileBytes;

const std::filesystem::path kFixtures = SHAMBLE_NRBF_FIXTURES;

// ASSERT_* returns from the function it stands in, so a failed one ends a whole test here,
// including the remaining rounds of its loop over files.
class Fixtures : public ::testing::Test {
 protected:
  static Bytes load(const char* name) {
    Bytes bytes = fileBytes(kFixtures / name);
    // An unreadable file comes back from fileBytes as an empty vector, so the path is reported
    // here before the reader fails on no input. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_FALSE(bytes.empty()) << "no fixture " << (kFixtures / name);
    return bytes;
  }
};

struct GraphFixture {
  const char* file;
  // Must match exactly: the test compares it with the reader's count and cuts this many bytes off
  // the file before comparing.
  std::size_t trailingBytes;  // what the generator left after MessageEnd
};

TEST_F(Fixtures, EveryGraphReadsAndWritesBackByteForByte) {
  const GraphFixture cases[] = {
      {"mono_ListTest_serializedList.bin", 0}, {"tvarney_game_data.dat", 0},
      {"tvarney_string_array.dat", 0},         {"tvarney_primitives.dat", 2669},
      {"tvarney_primitive_arrays.dat", 375},   {"tvarney_binary_arrays.dat", 58},
      {"tvarney_empty_string.dat", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Bytes bytes = load(c.file);
    auto doc = read(bytes);
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_EQ(doc->trailingBytes, c.trailingBytes);
    auto rewritten = write(doc.value());
    ASSERT_TRUE(rewritten) << rewritten.error().message();
    // The reader counts the bytes after MessageEnd but does not keep them, so the writer cannot
    // put them back. For tvarney_primitives.dat the last 2669 bytes are left out of the
    // comparison.
    Bytes stream(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(c.trailingBytes));
    EXPECT_EQ(rewritten.value(), stream);
    // Runs even when the byte comparison above failed, and then tells whether the graph itself
    // survived or only its layout changed.
    auto again = read(rewritten.value());
    ASSERT_TRUE(again);
    EXPECT_EQ(graphDifference(doc.value(), again.value()), "");
  }
}

TEST_F(Fixtures, RemoteMethodRecordsAreRefusedWithTheirName) {
  const std::pair<const char*, const char*> cases[] = {
      {"msnrbf_example_methodcall_request.bin", "MethodCall"},
      {"msnrbf_example_methodreturn_response.bin", "MethodReturn"},
  };
  for (auto [file, kind] : cases) {
    SCOPED_TRACE(file);
    auto doc = read(load(file));
    ASSERT_FALSE(doc);
    // The header is one record type byte and four 32-bit integers (root id, header id, major and
    // minor version): 1 + 4 * 4 = 17.
    EXPECT_EQ(doc.error().offset, 17u);  // the record right after the 17-byte header
    EXPECT_NE(doc.error().reason.find(kind), std::string::npos) << doc.error().reason;
    EXPECT_NE(doc.error().reason.find("not supported"), std::string::npos);
  }
}

TEST_F(Fixtures, GenericListOfInt32KeepsItsBufferCountAndVersion) {
  auto doc = read(load("mono_ListTest_serializedList.bin"));
  ASSERT_TRUE(doc);
  const ClassObject* list = doc->classAt(doc->rootId);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->meta->isSystem());
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // assembly-qualified name is left open.
  EXPECT_EQ(
      list->meta->name.rfind("System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.0.0", 0),
      0u);
  EXPECT_EQ((std::vector<std::string>{"_items", "_size", "_version"}), list->meta->memberNames);
  const ArrayObject* items = doc->arrayAt(list->member("_items")->id);
  ASSERT_NE(items, nullptr);
  std::vector<std::int64_t> values;
  for (const auto& p : items->primitives) values.push_back(p.asInt64());
  // The buffer has four slots while _size is 3: the list holds 5, 0, 7, and the last 0 is spare
  // capacity. The reader must keep the whole buffer, or the rewritten bytes would differ.
  EXPECT_EQ(values, (std::vector<std::int64_t>{5, 0, 7, 0}));
  EXPECT_EQ(list->member("_size")->primitive.asInt64(), 3);
  EXPECT_EQ(list->member("_version")->primitive.asInt64(), 3);
}

TEST_F(Fixtures, StringArrayResolvesNullRunsAndRepeatedStrings) {
  auto doc = read(load("tvarney_string_array.dat"));
  ASSERT_TRUE(doc);
  const ArrayObject* a = doc->arrayAt(doc->rootId);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->count(), 9u);
  // Null gets a marker of its own, so that a null element (index 2) and an empty string (index 3)
  // cannot pass for each other.
  auto text = [&](std::uint32_t i) -> std::string {
    Value v = a->element(i);
    if (v.isNull()) return "<null>";
    return doc->stringAt(v.id)->value;
  };
  std::vector<std::string> got;
  for (std::uint32_t i = 0; i < a->count(); ++i) got.push_back(text(i));
  // Indexes 4 to 6 are nulls in a row; the strings after them land on 7 and 8 only if the run is
  // counted in full.
  EXPECT_EQ(got, (std::vector<std::string>{"Hello World", "This is a test string", "<null>", "", "<null>",
                                           "<null>", "<null>", "Hello World", ""}));
  EXPECT_EQ(a->element(0).id, a->element(7).id);  // one string object, referenced twice
}

TEST_F(Fixtures, UserClassesStructsAndSharedEmptyString) {
  auto doc = read(load("tvarney_game_data.dat"));
  ASSERT_TRUE(doc);
  const ClassObject* root = doc->classAt(doc->rootId);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->meta->name, "TestData.GameData");
  EXPECT_EQ(root->meta->library.rfind("Program, Version=0.0.0.0", 0), 0u);

  const ClassObject* map = doc->classAt(root->member("map")->id);
  ASSERT_NE(map, nullptr);
  const ArrayObject* tiles = doc->arrayAt(map->member("tiles")->id);
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->lengths, (std::vector<std::int32_t>{10, 10}));
  ASSERT_EQ(tiles->items.size(), 100u);  // every tile a struct, written inline
  const Value first = tiles->element(0);
  // Objects written inline carry negative ids, and inlineValue is what makes the writer put them
  // inline again instead of queueing them.
  EXPECT_LT(first.id, 0);
  EXPECT_TRUE(doc->classAt(first.id)->inlineValue);

  // The entity list's buffer holds two entities whose names are one shared empty string.
  const ClassObject* list = doc->classAt(root->member("entities")->id);
  const ArrayObject* items = doc->arrayAt(list->member("_items")->id);
  ASSERT_NE(items, nullptr);
  // Checked with ASSERT because the lines below index the stored items directly.
  ASSERT_EQ(items->items.size(), 2u);
  const ClassObject* e0 = doc->classAt(items->items[0].value.id);
  const ClassObject* e1 = doc->classAt(items->items[1].value.id);
  ASSERT_TRUE(e0 && e1);
  // Equal ids show one shared object; comparing the texts alone would also accept two separate
  // empty strings.
  EXPECT_EQ(e0->member("entityName")->id, e1->member("entityName")->id);
  EXPECT_EQ(doc->stringAt(e0->member("entityName")->id)->value, "");
  // Compares the handles, not the contents: both entities must share one ClassMetadata.
  EXPECT_EQ(e0->meta, e1->meta);  // the second came as a ClassWithId
}

TEST_F(Fixtures, PrimitiveMembersDecodeToTheirTypes) {
  auto doc = read(load("tvarney_primitives.dat"));
  ASSERT_TRUE(doc);
  const ClassObject* p = doc->classAt(doc->rootId);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->meta->memberNames.size(), 14u);
  EXPECT_TRUE(p->member("bool_v")->primitive.asBool());
  EXPECT_EQ(p->member("byte_v")->primitive.asInt64(), 0x4b);
  // The sign must survive: the same byte read as unsigned would give 256 - 39 = 217.
  EXPECT_EQ(p->member("sbyte_v")->primitive.asInt64(), -39);
  EXPECT_EQ(p->member("decimal_v")->primitive.type, PrimitiveType::Decimal);
  // Decimals are compared as text: this one has 28 significant digits, more than a double can
  // hold.
  EXPECT_EQ(p->member("decimal_v")->primitive.text, "4310865659943.575646355933126");
}

}  // namespace
}  // namespace engine::nrbf
