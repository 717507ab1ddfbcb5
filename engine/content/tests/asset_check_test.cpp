// The checker reads every shipped asset file whole: damage inside a picture's pixels or a clip's samples
// is reported with the file's name, referenced or not.
#include <fstream>
#include <iterator>

#include "engine/audio/tests/ogg_bytes.h"
#include "engine/content/content_check.h"
#include "probe.h"

namespace engine::content::testing {
namespace {

// Builds small content folders of whole and deliberately damaged files, loads them, and matches
// the reported problem lines against the expected ones. A test writes its files first, some of
// them cut or altered copies of whole ones, and constructs Loaded from the folder after the last
// write. Files that no scene refers to must be reported too, while a damaged picture that a scene
// uses is reported through that scene. The line counts matter as much as the texts, since they
// show that whole files raise nothing.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A mono 16-bit clip of `samples` zero samples.
std::string wav(int samples) {
  // Little-endian, as RIFF requires. The braces make a string of exactly these chars, zero bytes
  // included: 16 becomes 10 00 00 00.
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data(std::size_t(samples) * 2, '\0');
  // PCM, one channel, 22050 samples a second, 22050 * 2 = 44100 bytes a second, 2 bytes a frame,
  // 16 bits a sample: 16 bytes in all, the chunk size written below.
  std::string fmt = u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16);
  std::string body =
      "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(std::uint32_t(data.size())) + data;
  // The RIFF size leaves out its own 8-byte header: wav(100) is 244 bytes long and says 236 here.
  return "RIFF" + u32(std::uint32_t(body.size())) + body;
}

TEST(AssetCheck, DamagedPicturesClipsAndControllersAreReportedByName) {
  ContentDir dir;
  dir.write("build.json", R"({"scenes": ["S"]})");
  dir.write(
      "scenes/S.json",
      R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe", "icon": {"sprite": "used"}}]}]})");
  dir.writePicture("used");
  dir.writePicture("whole");
  dir.writePicture("cut");
  std::string png = readAll(dir.path() / "pictures" / "cut.png");
  // Cut inside the pixel data: the header still reads, the rows do not.
  std::size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  dir.write("pictures/cut.png", png.substr(0, idat + 10));
  std::string flipped = readAll(dir.path() / "pictures" / "used.png");
  // The offset was found in cut.png, so both pictures must have the same layout up to here. The
  // chunk's four letters and the two-byte zlib header come before this byte, so the compressed
  // data itself changes.
  flipped[idat + 6] = char(flipped[idat + 6] ^ 0x5a);
  dir.write("pictures/used.png", flipped);
  dir.write("sounds/ok.wav", wav(100));
  // Keeps the 44 header bytes and 76 of the 200 sample bytes, so the chunk promises more than the
  // file holds.
  dir.write("sounds/short.wav", wav(100).substr(0, 120));
  dir.write("controllers/bad.json", R"({"layers": [)");

  Loaded l(dir);
  ASSERT_TRUE(l.content);
  CheckResult r = checkContent(*l.content);
  std::vector<std::string> got = lines(r.problems);
  auto has = [&](const std::string& start) {
    for (const std::string& line : got)
      if (line.rfind(start, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(has("pictures/cut.png: ")) << ::testing::PrintToString(got);
  EXPECT_TRUE(has("sounds/short.wav: 'data' chunk")) << ::testing::PrintToString(got);
  EXPECT_TRUE(has("controllers/bad.json")) << ::testing::PrintToString(got);
  // The damaged picture the scene uses is reported through the scene, once.
  EXPECT_TRUE(has("scenes/S.json: A: Probe.icon: pictures/used.png: ")) << ::testing::PrintToString(got);
  EXPECT_FALSE(has("pictures/used.png")) << ::testing::PrintToString(got);
  EXPECT_FALSE(has("pictures/whole.png") || has("sounds/ok.wav")) << ::testing::PrintToString(got);
  EXPECT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
}

// A stored navigation mesh that does not read: `check` reports it; a host starting the scene leaves it to
// loading, which bakes the scene instead.
TEST(AssetCheck, ADamagedStoredMeshIsReportedByTheCheckerAndLeftToLoadingByAHost) {
  ContentDir dir;
  dir.write("build.json", R"({"scenes": ["S"]})");
  dir.write("scenes/S.json", R"({"name": "S", "objects": [{"name": "Floor"}]})");
  dir.write("scenes/S.navmesh", "not a navigation mesh");
  Loaded l(dir);
  ASSERT_TRUE(l.content);
  std::vector<std::string> got = lines(checkContent(*l.content).problems);
  ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
  // Matches the start only, which leaves the reason inside the parentheses open.
  EXPECT_EQ(got[0].rfind("scenes/S.navmesh: unusable stored navigation mesh (", 0), 0u) << got[0];
  EXPECT_NE(got[0].find("run `shamble bake S`"), std::string::npos) << got[0];
  EXPECT_TRUE(checkScene(*l.content, "S", StoredMeshCheck::Leave).empty());
}

TEST(AssetCheck, EveryOggClipIsDecodedWholeAndDamageIsReportedWithItsPlace) {
  ContentDir dir;
  dir.write("build.json", R"({"scenes": ["S"]})");
  dir.write("scenes/S.json", R"({"name": "S", "objects": []})");
  const auto bytes = audio::test::makeOgg(audio::test::toneSamples(3 * 22050, 1, 22050), 1, 22050);
  const auto pages = audio::test::pageStarts(bytes);
  // Guards pages[3] and pages[4], which are indexed below.
  ASSERT_GE(pages.size(), 5u);
  auto text = [](std::vector<std::uint8_t> b) { return std::string(b.begin(), b.end()); };
  auto flipped = bytes;
  flipped[pages[3] + 50] ^= 0x21;
  dir.write("sounds/whole.ogg", text(bytes));
  // Ends inside the fifth page's header, whose fixed part is 27 bytes; the position expected below
  // is that page's start, not the place of the cut.
  dir.write("sounds/cut.ogg", text(bytes).substr(0, pages[4] + 20));
  dir.write("sounds/flipped.ogg", text(flipped));

  Loaded l(dir);
  ASSERT_TRUE(l.content);
  std::vector<std::string> got = lines(checkContent(*l.content).problems);
  ASSERT_EQ(got.size(), 2u) << ::testing::PrintToString(got);
  EXPECT_EQ(got[0].rfind("sounds/cut.ogg: cut short at byte " + std::to_string(pages[4]) + ", ", 0), 0u)
      << got[0];
  EXPECT_EQ(got[1].rfind("sounds/flipped.ogg: damaged at byte " + std::to_string(pages[3]) + ", ", 0), 0u)
      << got[1];
}

}  // namespace
}  // namespace engine::content::testing
