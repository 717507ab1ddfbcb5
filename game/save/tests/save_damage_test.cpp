// Files that are not saves: each is refused with a reason (the format layer), and on disk it is set
// aside with one warning while the game goes on as if there were no file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/save/save_file.h"
#include "game/save/save_format.h"
#include "save_test_util.h"

namespace game {
namespace {

using test::Bytes;
namespace nrbf = engine::nrbf;

// The tests below lean on this content: slot 0 has two weapons, hence a list buffer of 4, slot 1
// has an empty list, and slots 2 to 5 are null.
SaveSlots sampleSlots() {
  SaveSlots s;
  s[0] = test::record(0, 0, 0, {2, 9});
  s[1] = test::record(4, 1, 250, {}, {1, 3});
  return s;
}

// The sample's graph, for editing.
nrbf::Document sampleDoc() {
  // Each call decodes the bytes anew, so one case's edits cannot reach the next.
  return nrbf::read(encodeSave(sampleSlots())).value();
}

// Returns a reference into the document, so edits through it change the graph itself. The match is
// by prefix because the list's full name is long and carries a library version. The cases that
// expect "slot 0" in the reason need the first GameData found to be that slot's.
nrbf::ClassObject& firstOfClass(nrbf::Document& d, const std::string& prefix) {
  for (auto& [id, o] : d.objects)
    if (auto* c = std::get_if<nrbf::ClassObject>(&o); c && c->meta->name.rfind(prefix, 0) == 0) return *c;
  throw std::logic_error("no such class in the sample");
}

// Replaces a class object's metadata by an edited copy.
void editMeta(nrbf::ClassObject& c, const std::function<void(nrbf::ClassMetadata&)>& edit) {
  // Metadata is held by shared pointer and may serve several objects, so the edit goes to a copy
  // and the other objects keep their class as it was.
  auto m = std::make_shared<nrbf::ClassMetadata>(*c.meta);
  edit(*m);
  c.meta = m;
}

// The name must be one the class has at this moment, after any editMeta: indexOf is negative for
// an unknown name, and the cast would make that a huge index.
nrbf::Value& member(nrbf::ClassObject& c, const char* name) {
  return c.values[static_cast<std::size_t>(c.meta->indexOf(name))];
}

// The value must refer to an array in the document; otherwise at() or std::get throws and the test
// fails there.
nrbf::ArrayObject& arrayOf(nrbf::Document& d, const nrbf::Value& v) {
  return std::get<nrbf::ArrayObject>(d.objects.at(v.id));
}

// Each case pairs a piece of the expected message with an edit that brings it about. The edited
// graph must still be one the writer accepts, so that the refusal comes from decodeSave's check of
// the graph and not from a stream that could not be made.
TEST(SaveGraph, WhatIsNotTheGameDataGraphIsRefusedWithAReason) {
  const std::pair<const char*, std::function<void(nrbf::Document&)>> cases[] = {
      {"the root object is not an array of GameData",
       [](nrbf::Document& d) { d.rootId = d.add(nrbf::StringObject{"x"}); }},
      {"the root array holds 5 slots, not 6",
       [](nrbf::Document& d) { std::get<nrbf::ArrayObject>(d.objects.at(d.rootId)).lengths = {5}; }},
      {"the root array's elements are not of class GameData",
       [](nrbf::Document& d) {
         std::get<nrbf::ArrayObject>(d.objects.at(d.rootId)).elementType = nrbf::MemberType{};
       }},
      {"slot 0 does not hold a GameData",
       [](nrbf::Document& d) { editMeta(firstOfClass(d, "GameData"), [](auto& m) { m.name = "Other"; }); }},
      {"slot 1 does not hold a GameData",
       [](nrbf::Document& d) {
         std::get<nrbf::ArrayObject>(d.objects.at(d.rootId)).items[1].value =
             nrbf::Value::ref(d.add(nrbf::StringObject{"x"}));
       }},
      {"has no single member \"kill\"",
       [](nrbf::Document& d) {
         // Renaming keeps the member count at 5, so the missing name is what gets reported, not
         // the count.
         editMeta(firstOfClass(d, "GameData"), [](auto& m) { m.memberNames[1] = "kills"; });
       }},
      {"GameData has 4 members, not 5",
       [](nrbf::Document& d) {
         // Name, type and value are all dropped, as the three lists run in parallel and must stay
         // equally long.
         auto& g = firstOfClass(d, "GameData");
         editMeta(g, [](auto& m) {
           m.memberNames.pop_back();
           m.memberTypes.pop_back();
         });
         g.values.pop_back();
       }},
      {"slot 0: GameData.distance is not an Int32",
       [](nrbf::Document& d) {
         // Type and value change together: an Int64 value under a member still declared Int32
         // would contradict its own metadata.
         auto& g = firstOfClass(d, "GameData");
         editMeta(g, [](auto& m) {
           m.memberTypes[0] = nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int64);
         });
         member(g, "distance") = nrbf::Value::of(nrbf::Primitive::int64(5));
       }},
      {"slot 0: GameData.weaponList is null",
       [](nrbf::Document& d) { member(firstOfClass(d, "GameData"), "weaponList") = {}; }},
      {"weaponList is not a list of Int32",
       [](nrbf::Document& d) {
         // The new name still begins like the platform's list but has Int64 elements, so a check
         // of the generic class alone would let it through.
         editMeta(firstOfClass(d, "System.Collections"),
                  [](auto& m) { m.name = "System.Collections.Generic.List`1[[System.Int64, mscorlib]]"; });
       }},
      {"weaponList counts 9 entries in a buffer of 4",
       [](nrbf::Document& d) {
         // The two weapons of slot 0 sit in a buffer of 4, so a count of 9 points past its end.
         member(firstOfClass(d, "System.Collections"), "_size") = nrbf::Value::of(nrbf::Primitive::int32(9));
       }},
      {"weaponList._items is not a Int32 array",
       [](nrbf::Document& d) {
         // The declared Int32 array type goes first, since a string then takes the array's place.
         auto& l = firstOfClass(d, "System.Collections");
         editMeta(l, [](auto& m) { m.memberTypes[0] = nrbf::MemberType{}; });
         member(l, "_items") = nrbf::Value::ref(d.add(nrbf::StringObject{"x"}));
       }},
      {"missionStatus holds 9 slots, not 10",
       [](nrbf::Document& d) {
         auto& a = arrayOf(d, member(firstOfClass(d, "GameData"), "missionStatus"));
         // Length and content shrink together, leaving a well-formed array that is just one entry
         // short.
         a.lengths = {9};
         a.primitives.pop_back();
       }},
      {"missionStatus is not a Boolean array",
       [](nrbf::Document& d) {
         auto& a = arrayOf(d, member(firstOfClass(d, "GameData"), "missionStatus"));
         a.elementType = nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Byte);
         // Every primitive carries its own type besides the array's element type, so both have to
         // change.
         for (auto& p : a.primitives) p.type = nrbf::PrimitiveType::Byte;
       }},
  };
  for (const auto& [reason, edit] : cases) {
    SCOPED_TRACE(reason);
    nrbf::Document d = sampleDoc();
    edit(d);
    auto bytes = nrbf::write(d);
    ASSERT_TRUE(bytes) << bytes.error().message();
    auto slots = decodeSave(bytes.value());
    EXPECT_FALSE(slots);
    // The reason is searched for as a part of the message, since some cases leave out the slot in
    // front of it.
    EXPECT_NE(slots.error().find(reason), std::string::npos) << slots.error();
  }
}

// Runs from no bytes at all to all but the last one, so even a stream that lacks only its closing
// record must be refused.
TEST(SaveGraph, EveryTruncationIsRefused) {
  Bytes full = encodeSave(sampleSlots());
  for (std::size_t n = 0; n < full.size(); ++n) {
    auto slots = decodeSave(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_FALSE(slots) << n;
    EXPECT_FALSE(slots.error().empty());
  }
}

// Changes one byte at a time, each in a fresh copy, with three masks: a low bit, a high bit and
// all eight. Either outcome is fine, but a refusal must give a reason, and whatever is accepted
// must survive being encoded and decoded again.
TEST(SaveGraph, FlippedBytesAreReadOrRefusedWithoutHarm) {
  Bytes full = encodeSave(sampleSlots());
  int refused = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    for (std::uint8_t mask : {0x01, 0x40, 0xFF}) {
      Bytes b = full;
      b[i] ^= mask;
      auto slots = decodeSave(b);
      if (!slots) {
        ++refused;
        EXPECT_FALSE(slots.error().empty());
        continue;
      }
      // A flip in a value still gives a save; it must write and read back as itself.
      auto again = decodeSave(encodeSave(*slots));
      ASSERT_TRUE(again) << again.error();
      test::expectSameSlots(*slots, *again);
    }
  }
  // Guards the test itself: a decoder that accepted everything could otherwise pass.
  EXPECT_GT(refused, 0);
}

// One row of the test below; `reason` is the part of the warning that tells why the file was
// refused.
struct DamagedFile {
  const char* name;
  Bytes bytes;
  const char* reason;
};

TEST(SaveFile, DamagedFilesAreSetAsideWithOneWarningAndTheSlotsKept) {
  Bytes good = encodeSave(sampleSlots());
  // A string whose claimed length, 2147483647 by the reason expected below, is far more than these
  // few bytes can back.
  Bytes hugeString = {0x00, 1, 0, 0,    0, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    0,    0,   0,
                      0,    0, 0, 0x06, 1, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  // The stream header takes bytes 0 to 16, so index 17 is the kind byte of the first record after
  // it.
  Bytes wrongKind = good;
  wrongKind[17] = 0x15;  // a method call where the library record was
  std::string json = "{\"slots\": []}";
  const DamagedFile cases[] = {
      {"empty", {}, "byte 0: the stream ends inside the stream header"},
      {"truncated", Bytes(good.begin(), good.begin() + 200), "the stream ends inside"},
      {"another format", Bytes(json.begin(), json.end()), "not an MS-NRBF stream"},
      {"wrong record kind", wrongKind, "byte 17: MethodCall records"},
      {"huge length", hugeString, "claims 2147483647 bytes"},
      {"another graph",
       [] {
         nrbf::Document d;
         d.rootId = d.add(nrbf::StringObject{"hello"});
         return nrbf::write(d).value();
       }(),
       "the root object is not an array of GameData"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchFolder dir;
    test::writeBytes(saveFilePath(dir.str()), c.bytes);
    SaveSlots slots;
    // Slot 4 is filled beforehand and compared by pointer afterwards, so even an equal copy put in
    // its place would fail.
    auto kept = test::record(1, 2, 3);
    slots[4] = kept;
    std::vector<std::string> warnings;
    EXPECT_EQ(readSaveFile(dir.str(), slots, [&](const std::string& w) { warnings.push_back(w); }),
              SaveRead::SetAside);
    EXPECT_EQ(slots[4], kept);  // as if there were no file
    // The sample fills slots 0 and 1, so a truncated file that was taken over in part would show
    // here.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(slots[i], nullptr);

    auto names = dir.names();
    ASSERT_EQ(names.size(), 1u);  // the file moved, nothing left in its place
    EXPECT_EQ(names[0].rfind("savedData.gd.damaged-", 0), 0u) << names[0];
    // Setting aside must keep the content byte for byte, under the new name.
    EXPECT_EQ(test::fileBytes(dir.path() / names[0]), c.bytes);
    ASSERT_EQ(warnings.size(), 1u);
    // The single warning has to name the save's path, the path it was moved to and the reason.
    EXPECT_NE(warnings[0].find(saveFilePath(dir.str()).string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find((dir.path() / names[0]).string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];

    // The next save writes a good file in its place.
    EXPECT_TRUE(writeSaveFile(dir.str(), slots, nullptr));
    auto written = loadSaveFile(saveFilePath(dir.str()));
    EXPECT_TRUE(written) << written.error();
  }
}

// A directory at the save's path gives Unreadable, not SetAside: it is neither renamed nor
// removed, and there is still exactly one warning.
TEST(SaveFile, AFolderWhereTheFileShouldBeIsLeftAloneWithAWarning) {
  test::ScratchFolder dir;
  std::filesystem::create_directories(saveFilePath(dir.str()));
  SaveSlots slots;
  std::vector<std::string> warnings;
  EXPECT_EQ(readSaveFile(dir.str(), slots, [&](const std::string& w) { warnings.push_back(w); }),
            SaveRead::Unreadable);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("not a regular file"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(saveFilePath(dir.str())));
}

TEST(SaveFile, AFailedWriteWarnsAndLeavesThePreviousFileWhole) {
  test::ScratchFolder dir;
  ASSERT_TRUE(writeSaveFile(dir.str(), sampleSlots(), nullptr));
  Bytes before = test::fileBytes(saveFilePath(dir.str()));
  // The disk takes no more than 16 bytes of a file, as a full disk would (and for every user, root too).
  std::vector<std::string> warnings;
  {
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that writeSaveFile can report.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Starts from the old limits and lowers only the soft one. The hard limit stays, so the
    // process may raise the soft one again without privileges.
    struct rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Empty slots differ from the sample, so an overwritten file could not pass for the previous
    // one.
    bool wrote = writeSaveFile(dir.str(), SaveSlots{}, [&](const std::string& w) { warnings.push_back(w); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    // Checked only after the limit and the signal handler are restored, so that neither affects
    // the test's own output or later tests.
    EXPECT_FALSE(wrote);
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("could not write the save file " + saveFilePath(dir.str()).string()),
            std::string::npos)
      << warnings[0];
  EXPECT_EQ(test::fileBytes(saveFilePath(dir.str())), before);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"savedData.gd"}) << "the failed write's temporary removed";
}

}  // namespace
}  // namespace game
