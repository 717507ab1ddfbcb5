// Pictures of every PNG kind decode to the same RGBA; pictures a phone cannot take, damaged ones and ones
// that end early are refused with the reason, and a huge one is refused from its header alone.
#include "engine/picture/png_read.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <fstream>

namespace engine::picture {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A width x height picture in the given PNG colour type, bit depth and interlacing. Its pixels are the
// pattern `expected` gives back as RGBA.
Bytes encode(int width, int height, int colorType, int depth, bool interlaced) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colorType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
  png_write_info(png, info);
  if (depth == 16) png_set_swap(png);  // rows below are little-endian shorts
  int channels = colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
  std::size_t bytesPerSample = depth == 16 ? 2 : 1;
  std::vector<Bytes> rows(std::size_t(height), Bytes(std::size_t(width) * channels * bytesPerSample));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        int v = colorType == PNG_COLOR_TYPE_PALETTE ? (x + y) % 4 : (x * 50 + y * 20 + c * 30) % 256;
        std::uint8_t* at = &rows[std::size_t(y)][(std::size_t(x) * channels + c) * bytesPerSample];
        if (depth == 16)
          at[0] = at[1] = std::uint8_t(v);  // 0xVVVV: strips to 0xVV
        else
          at[0] = std::uint8_t(v);
      }
  std::vector<png_bytep> pointers;
  for (Bytes& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::array<std::uint8_t, 4> expected(int colorType, int x, int y) {
  auto v = [&](int c) { return std::uint8_t((x * 50 + y * 20 + c * 30) % 256); };
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
      return {v(0), v(0), v(0), 255};
    case PNG_COLOR_TYPE_RGB:
      return {v(0), v(1), v(2), 255};
    case PNG_COLOR_TYPE_PALETTE: {
      const std::uint8_t p[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
      const std::uint8_t* c = p[(x + y) % 4];
      return {c[0], c[1], c[2], 255};
    }
    default:
      return {v(0), v(1), v(2), v(3)};
  }
}

TEST(PngRead, EveryKindOfPictureDecodesToTheSameRgba) {
  struct Kind {
    const char* what;
    int colorType, depth;
    bool interlaced;
  } kinds[] = {
      {"RGBA", PNG_COLOR_TYPE_RGBA, 8, false},         {"RGB", PNG_COLOR_TYPE_RGB, 8, false},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, false},         {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
      {"16-bit RGBA", PNG_COLOR_TYPE_RGBA, 16, false}, {"interlaced RGBA", PNG_COLOR_TYPE_RGBA, 8, true},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    auto read = decodePng(encode(5, 3, k.colorType, k.depth, k.interlaced));
    ASSERT_TRUE(read) << read.error();
    const Rgba& image = *read;
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    ASSERT_EQ(image.pixels.size(), 5u * 3 * 4);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        auto want = expected(k.colorType, x, y);
        const std::uint8_t* got = &image.pixels[std::size_t(y * 5 + x) * 4];
        EXPECT_EQ((std::array<std::uint8_t, 4>{got[0], got[1], got[2], got[3]}), want) << x << "," << y;
      }
  }
}

// The picture's header with its width and height changed (and its checksum made good again).
Bytes withSize(Bytes png, std::uint32_t width, std::uint32_t height) {
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
  };
  put(16, width);  // signature (8), length (4), "IHDR" (4), then width and height
  put(20, height);
  put(29, std::uint32_t(crc32(0, &png[12], 17)));  // over "IHDR" and its 13 bytes
  return png;
}

TEST(PngRead, PicturesAPhoneCannotTakeAreRefusedFromTheirHeader) {
  Bytes small = encode(4, 4, PNG_COLOR_TYPE_RGBA, 8, false);
  // 16384 x 16384 would be a gigabyte of pixels; the header alone refuses it.
  EXPECT_EQ(decodePng(withSize(small, 16384, 16384)).error(),
            "picture size 16384 x 16384 is out of range (1 to 4096 pixels a side, the most a phone's "
            "graphics take)");
  EXPECT_NE(decodePng(withSize(small, 4097, 1)).error().find("out of range"), std::string::npos);
  EXPECT_NE(decodePng(withSize(small, 1, 4097)).error().find("out of range"), std::string::npos);
  // The largest side is fine, and so is a picture that just fits what memory is left.
  auto widest = decodePng(encode(4096, 1, PNG_COLOR_TYPE_GRAY, 8, false));
  ASSERT_TRUE(widest) << widest.error();
  EXPECT_EQ(widest->width, 4096);
  EXPECT_TRUE(decodePng(small, decodedBytes(4, 4)));
  EXPECT_EQ(decodePng(small, decodedBytes(4, 4) - 1).error(),
            "picture size 4 x 4 does not fit in the memory left for pictures");
}

TEST(PngRead, DamagedAndShortPicturesAreRefusedWithTheReason) {
  Bytes good = encode(6, 6, PNG_COLOR_TYPE_RGB, 8, false);
  // A text chunk whose length says 2 GB, after the header: skipped unread, never made room for.
  Bytes huge(good.begin(), good.begin() + 33);
  huge.insert(huge.end(), {0x78, 0xda, 0xed, 0xd6, 'i', 'T', 'X', 't', 'a', 'b', 'c'});
  Bytes flipped = good;
  flipped[good.size() / 2] ^= 0x40;  // inside the pixel data: its checksum no longer holds
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a PNG file"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'}, "not a PNG file"},
      {"cut in the header", Bytes(good.begin(), good.begin() + 20), "the file ends before the picture does"},
      {"cut in the pixels", Bytes(good.begin(), good.end() - 30), "the file ends before the picture does"},
      {"cut before its end", Bytes(good.begin(), good.end() - 6), "the file ends before the picture does"},
      {"a flipped bit", flipped, "damaged PNG ("},
      {"a chunk longer than the file", huge, "the file ends before the picture does"},
  };
  for (const Case& c : cases) {
    auto read = decodePng(c.bytes);
    EXPECT_FALSE(read) << c.what;
    EXPECT_EQ(read.error().find(c.reason), 0u) << c.what << ": " << read.error();
  }
}

TEST(PngRead, FilesAreNamedInEveryReason) {
  auto dir = std::filesystem::temp_directory_path() / ("shamble-picture-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Bytes good = encode(7, 2, PNG_COLOR_TYPE_RGBA, 8, true);
  std::ofstream(dir / "good.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
  std::ofstream(dir / "cut.png", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), 40);
  auto image = readPngFile(dir / "good.png");
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->width, 7);
  auto size = checkPngFile(dir / "good.png");
  ASSERT_TRUE(size) << size.error();
  EXPECT_EQ(size->width, 7);
  EXPECT_EQ(size->height, 2);
  EXPECT_EQ(checkPngFile(dir / "cut.png").error(),
            (dir / "cut.png").string() + ": the file ends before the picture does (truncated)");
  EXPECT_EQ(readPngFile(dir / "none.png").error(), "no picture " + (dir / "none.png").string());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::picture
