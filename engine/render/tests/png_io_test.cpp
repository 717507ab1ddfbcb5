/*
 * Round trips a small picture through savePng and loadPng on disk, then gives the loader a
 * missing, a foreign and a truncated file. A failed load must name both the file and the reason in
 * its error. Paths come from tempFile, and the tests remove the files they create.
 */
#include "engine/render/png_io.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine::render {
namespace {

namespace fs = std::filesystem;

fs::path tempFile(const std::string& name) {
  return fs::temp_directory_path() /
         ("shamble-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + name);
}

TEST(Png, WritesAndReadsBackTheSamePixels) {
  RgbaImage image;
  image.width = 3, image.height = 2;
  // Pixels go in row by row, so i = 5 is x 2, y 1, with red 5 * 40 = 200 and alpha 105. Alpha
  // varies too, so losing it would fail the comparison.
  for (int i = 0; i < 6; ++i)
    image.pixels.insert(image.pixels.end(),
                        {std::uint8_t(i * 40), 7, std::uint8_t(255 - i), std::uint8_t(100 + i)});
  fs::path file = tempFile("roundtrip.png");
  std::string error;
  ASSERT_TRUE(savePng(file, image, &error)) << error;
  auto read = loadPng(file);
  ASSERT_TRUE(read) << read.error();
  const RgbaImage& back = *read;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, image.pixels);
  EXPECT_EQ(back.at(2, 1)[0], 200);  // the last pixel: rows run top to bottom
  fs::remove(file);
}

struct BadFile {
  const char* name;
  std::string bytes;  // empty: the file is not created
  const char* reason;
};

TEST(Png, BadFilesGiveAnErrorNamingTheFile) {
  // The cut file needs its explicit length of 18, since its bytes hold zeros at which a C string
  // would end.
  const BadFile cases[] = {
      {"missing.png", "", "no picture"},
      {"text.png", "hello, not a picture", "not a PNG"},
      {"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18),
       "the file ends before the picture does"},
  };
  for (const BadFile& c : cases) {
    fs::path file = tempFile(c.name);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // loadPng opens the file.
    if (!c.bytes.empty()) std::ofstream(file, std::ios::binary) << c.bytes;
    auto read = loadPng(file);
    EXPECT_FALSE(read) << c.name;
    EXPECT_NE(read.error().find(file.string()), std::string::npos) << read.error();
    EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
    fs::remove(file);
  }
}

TEST(Png, RefusesToWriteAnEmptyPicture) {
  std::string error;
  EXPECT_FALSE(savePng(tempFile("empty.png"), RgbaImage{}, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::render
