// The game's save files against Mono's serializer, both ways: what Mono writes we read as the same
// slots (and our writer puts down the very same bytes), and what we write Mono reads as the same slots,
// in the platform's layout and in the other layouts our writer can produce.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/save/save_format.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace nrbf = engine::nrbf;

#ifdef SHAMBLE_MONO
constexpr const char* kMono = SHAMBLE_MONO;
constexpr const char* kChecker = SHAMBLE_SAVE_CHECK;
constexpr const char* kOtherChecker = SHAMBLE_SAVE_CHECK_OTHER;
#else
constexpr const char* kMono = nullptr;
constexpr const char* kChecker = nullptr;
constexpr const char* kOtherChecker = nullptr;
#endif

struct MonoRun {
  int status = -1;
  std::string out;
};

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

MonoRun mono(const char* checker, const std::string& args) {
  MonoRun r;
  std::string command = quoted(kMono) + " " + quoted(checker) + " " + args + " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  r.status = ::pclose(p);
  return r;
}

Bytes fileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The cases SaveCheck.cs builds, built the same way here.
SaveSlots caseSlots(const std::string& name) {
  SaveSlots s;
  if (name == "fresh") {
    for (auto& slot : s) slot = std::make_shared<GameData>();
  } else if (name == "mixed") {
    auto weapons = std::make_shared<GameData>();
    for (int id : {1, 5, 5, 12, 3}) weapons->weaponList.Add(id);
    auto level = std::make_shared<GameData>(3, 2, 1);
    (*level->missionStatus)[1] = true;
    (*level->missionStatus)[3] = true;
    auto run = std::make_shared<GameData>();
    run->missionStatus = level->missionStatus;
    s[0] = weapons;
    s[2] = level;
    s[3] = run;
    s[4] = level;
  } else if (name == "grown") {
    auto full = std::make_shared<GameData>(10, 20, 30);
    for (int i = 0; i < 4; ++i) full->weaponList.Add(i);
    auto many = std::make_shared<GameData>();
    for (int i = 0; i < 17; ++i) many->weaponList.Add(i % 13);
    (*many->missionStatus)[9] = true;
    s[1] = full;
    s[3] = many;
  }
  return s;
}

// The same description SaveCheck.cs prints.
nlohmann::json describe(const SaveSlots& s) {
  nlohmann::json slots = nlohmann::json::array(), same = nlohmann::json::array(),
                 sameStatus = nlohmann::json::array();
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto& r = s[i];
    if (!r) {
      slots.push_back(nullptr);
      same.push_back(-1);
      sameStatus.push_back(-1);
      continue;
    }
    nlohmann::json o;
    o["distance"] = r->distance;
    o["kill"] = r->kill;
    o["headshot"] = r->headshot;
    o["weaponList"] = std::vector<int>(r->weaponList.begin(), r->weaponList.end());
    o["capacity"] = r->weaponList.capacity();
    o["version"] = r->weaponList.version();
    o["missionStatus"] = *r->missionStatus;
    slots.push_back(o);
    std::size_t first = i, firstStatus = i;
    for (std::size_t j = i; j-- > 0;) {
      if (!s[j]) continue;
      if (s[j] == r) first = j;
      if (s[j]->missionStatus == r->missionStatus) firstStatus = j;
    }
    same.push_back(first);
    sameStatus.push_back(firstStatus);
  }
  return {{"slots", slots}, {"same", same}, {"sameStatus", sameStatus}};
}

std::vector<nrbf::RecordType> kinds(const Bytes& b) {
  std::vector<nrbf::RecordType> out;
  auto doc = nrbf::read(b);
  if (doc)
    for (const auto& r : doc->records) out.push_back(r.type);
  return out;
}

const char* kCases[] = {"empty", "fresh", "mixed", "grown"};

class MonoInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kMono) GTEST_SKIP() << "Mono is not installed";
    dir_ = std::filesystem::temp_directory_path() / ("shamble-mono-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // What Mono makes of a file of ours.
  nlohmann::json monoReads(const Bytes& bytes, const std::string& name) {
    auto file = dir_ / name;
    writeBytes(file, bytes);
    MonoRun r = mono(kChecker, "read " + quoted(file.string()));
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(r.out, nullptr, false);
  }
  std::filesystem::path dir_;
};

TEST_F(MonoInterop, WhatMonoWritesReadsAsTheSameSlotsAndIsWhatWeWrite) {
  for (const char* c : kCases) {
    SCOPED_TRACE(c);
    auto file = dir_ / (std::string(c) + ".mono.gd");
    MonoRun w = mono(kChecker, std::string("write ") + c + " " + quoted(file.string()));
    ASSERT_EQ(w.status, 0) << w.out;
    Bytes theirs = fileBytes(file);
    auto slots = decodeSave(theirs);
    ASSERT_TRUE(slots) << slots.error();
    EXPECT_EQ(describe(*slots), describe(caseSlots(c)));
    // Same records, same ids (gaps included), same null runs, same metadata reuse: same bytes.
    Bytes ours = encodeSave(caseSlots(c));
    EXPECT_EQ(kinds(ours), kinds(theirs));
    EXPECT_EQ(ours, theirs);
  }
}

// Told to give member types only when needed, the platform names the classes without them and writes
// their primitive members bare; our writer does the same on request.
TEST_F(MonoInterop, WithoutMemberTypesToo) {
  for (const char* c : kCases) {
    SCOPED_TRACE(c);
    auto file = dir_ / (std::string(c) + ".untyped.gd");
    MonoRun w = mono(kChecker, std::string("write-untyped ") + c + " " + quoted(file.string()));
    ASSERT_EQ(w.status, 0) << w.out;
    Bytes theirs = fileBytes(file);
    auto slots = decodeSave(theirs);
    ASSERT_TRUE(slots) << slots.error();
    EXPECT_EQ(describe(*slots), describe(caseSlots(c)));
    auto doc = nrbf::read(encodeSave(caseSlots(c)));
    ASSERT_TRUE(doc);
    nrbf::WriteOptions untyped;
    untyped.memberTypes = false;
    auto ours = nrbf::write(doc.value(), untyped);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours.value(), theirs);
  }
}

TEST_F(MonoInterop, MonoReadsWhatWeWriteAsTheSameSlots) {
  for (const char* c : kCases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(monoReads(encodeSave(caseSlots(c)), std::string(c) + ".ours.gd"), describe(caseSlots(c)));
  }
}

TEST_F(MonoInterop, MonoReadsOurOtherLayoutsToo) {
  SaveSlots slots = caseSlots("mixed");
  auto doc = nrbf::read(encodeSave(slots));
  ASSERT_TRUE(doc);
  for (int variant = 0; variant < 8; ++variant) {
    SCOPED_TRACE(variant);
    nrbf::WriteOptions o;
    o.memberTypes = variant & 1;
    o.reuseMetadata = variant & 2;
    o.nullRuns = variant & 4;
    auto bytes = nrbf::write(doc.value(), o);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(monoReads(bytes.value(), "variant" + std::to_string(variant) + ".gd"), describe(slots));
  }
}

// Under another assembly name Mono records the root array's library separately (unused after it):
// one more BinaryLibrary record, and every later id one higher. We read that layout all the same.
TEST_F(MonoInterop, AnExtraLibraryRecordFromAnotherAssemblyNameStillReads) {
  auto file = dir_ / "other.gd";
  MonoRun w = mono(kOtherChecker, "write mixed " + quoted(file.string()));
  ASSERT_EQ(w.status, 0) << w.out;
  Bytes theirs = fileBytes(file);
  auto slots = decodeSave(theirs);
  ASSERT_TRUE(slots) << slots.error();
  EXPECT_EQ(describe(*slots), describe(caseSlots("mixed")));
  auto expected = kinds(encodeSave(caseSlots("mixed")));
  expected.insert(expected.begin() + 1, nrbf::RecordType::BinaryLibrary);
  EXPECT_EQ(kinds(theirs), expected);
}

}  // namespace
}  // namespace game
