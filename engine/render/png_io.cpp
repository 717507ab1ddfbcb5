/*
 * Loads and saves RGBA pictures as PNG. Loading hands the work to the picture reader and moves its
 * pixels out, while saving drives libpng directly. A libpng error stores its message in a string
 * owned by savePng and jumps back to underPngJump, which turns it into a false return, so cleanup
 * and error text stay in savePng.
 */
#include "engine/render/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace engine::render {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports through a callback and a longjmp; the message is kept for our own error text.
void onPngError(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  *text = message;
  // libpng requires that an error callback does not return, so control leaves here by the jump.
  png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

std::string describe(const std::filesystem::path& path, const std::string& reason) {
  return path.string() + ": " + reason;
}

// Any call here may be cut short by the jump, so this frame must hold no object with a destructor.
// That is why the row table is built by the caller.
void writeImage(png_structp png, png_infop info, std::FILE* file, const RgbaImage& image,
                std::vector<png_const_bytep>& rows) {
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
}

// Runs one libpng step under its error jump: false when libpng gave up. Kept in a frame of its own
// with nothing but plain pointers, so the longjmp never lands among C++ objects with destructors.
bool underPngJump(png_structp png, void (*step)(void*), void* context) {
  // setjmp returns 0 when first called and the step runs; after an error it returns again with 1.
  if (setjmp(png_jmpbuf(png))) return false;
  step(context);
  return true;
}

}  // namespace

Result<RgbaImage> loadPng(const std::filesystem::path& path, std::uint64_t maxBytes) {
  Result<picture::Rgba> read = picture::readPngFile(path, maxBytes);
  if (!read) return fail(read.error());
  RgbaImage out;
  out.width = read->width;
  out.height = read->height;
  out.pixels = std::move(read->pixels);
  return out;
}

bool savePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error) {
  // Widening to size_t before multiplying keeps large sizes from overflowing int. A 2 by 3 picture
  // must hold exactly 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = describe(path, "no picture to write");
    return false;
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    if (error) *error = describe(path, "cannot create the file");
    return false;
  }
  std::string reason;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // This covers both failed allocations, as info is also null when png is, and libpng's destroy
  // call accepts a null struct.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    if (error) *error = describe(path, "out of memory");
    return false;
  }
  std::vector<png_const_bytep> rows(image.height);
  // The rows point into the image's own pixels, so nothing is copied and the image must stay
  // unchanged until writing ends.
  for (int y = 0; y < image.height; ++y) rows[y] = image.at(0, y);
  struct Step {
    png_structp png;
    png_infop info;
    std::FILE* file;
    const RgbaImage* image;
    std::vector<png_const_bytep>* rows;
  } step{png, info, file.get(), &image, &rows};
  bool written = underPngJump(
      png,
      [](void* c) {
        auto* s = static_cast<Step*>(c);
        writeImage(s->png, s->info, s->file, *s->image, *s->rows);
      },
      &step);
  png_destroy_write_struct(&png, &info);
  if (!written) {
    if (error) *error = describe(path, "cannot write the PNG (" + reason + ")");
    return false;
  }
  // Buffered bytes may fail only when they reach the disk, and FileCloser ignores the result of
  // fclose, so the flush is checked here.
  if (std::fflush(file.get()) != 0) {
    if (error) *error = describe(path, "cannot write the file");
    return false;
  }
  return true;
}

}  // namespace engine::render
