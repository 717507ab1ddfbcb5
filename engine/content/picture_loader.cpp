#include "engine/content/picture_loader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/content/value_forms.h"

namespace engine::content {
namespace {

struct PngHeader {
  png_uint_32 width = 0, height = 0;
  png_bytep row = nullptr;  // one decoded row at a time; held here so that an error jump can free it
  char error[256] = {};
};

void onPngError(png_structp png, png_const_charp message) {
  auto* h = static_cast<PngHeader*>(png_get_error_ptr(png));
  std::snprintf(h->error, sizeof h->error, "%s", message);
  png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

// Reads the header, then every row and the chunks after the pixels, so that a truncated or damaged
// picture is found here (by the checker, or at load) and not later when it is drawn. Kept free of C++
// objects with destructors: libpng reports errors by longjmp.
bool readPicture(std::FILE* f, PngHeader& h) {
  png_byte signature[8];
  if (std::fread(signature, 1, 8, f) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    std::snprintf(h.error, sizeof h.error, "not a PNG file");
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &h, onPngError, onPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    std::free(h.row);
    h.row = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  h.width = png_get_image_width(png, info);
  h.height = png_get_image_height(png, info);
  if (h.width == 0 || h.height == 0 || h.width > png_uint_32(kMaxPictureSide) ||
      h.height > png_uint_32(kMaxPictureSide)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;  // the caller reports the size
  }
  {
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    h.row = static_cast<png_bytep>(std::malloc(png_get_rowbytes(png, info)));
    if (!h.row) {
      std::snprintf(h.error, sizeof h.error, "out of memory");
      png_destroy_read_struct(&png, &info, nullptr);
      return false;
    }
    for (int pass = 0; pass < passes; ++pass)
      for (png_uint_32 y = 0; y < h.height; ++y) png_read_row(png, h.row, nullptr);
    png_read_end(png, nullptr);
  }
  std::free(h.row);
  h.row = nullptr;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

template <class P>
AssetStore::Loader pictureLoader(std::filesystem::path dir) {
  return [dir](const std::string& name, std::string* error) -> std::shared_ptr<Asset> {
    if (std::string why = checkContentName(name); !why.empty()) {
      if (error) *error = std::string(P::kAssetKind) + " name " + why;
      return nullptr;
    }
    auto p = std::make_shared<P>();
    p->file = dir / (name + ".png");
    Result<PictureSize> size = readPngSize(p->file);
    if (!size) {
      // Named as the content folder holds it, like every content file in problems.
      std::string why = size.error();
      std::string shown = (dir.filename() / (name + ".png")).string();
      if (std::size_t at = why.find(p->file.string()); at != std::string::npos)
        why.replace(at, p->file.string().size(), shown);
      if (error) *error = why;
      return nullptr;
    }
    p->width = size->width;
    p->height = size->height;
    return p;
  };
}

}  // namespace

Result<PictureSize> readPngSize(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return fail("no picture " + file.string());
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return fail(file.string() + ": cannot be opened");
  PngHeader h;
  if (!readPicture(f.get(), h)) {
    std::string why = h.error[0] ? h.error : "unreadable PNG";
    if (why == "Read Error") why = "the file ends before the picture does (truncated)";
    return fail(file.string() + ": " + why);
  }
  if (h.width == 0 || h.height == 0 || h.width > png_uint_32(kMaxPictureSide) ||
      h.height > png_uint_32(kMaxPictureSide))
    return fail(file.string() + ": picture size " + std::to_string(h.width) + " x " +
                std::to_string(h.height) + " is out of range (1 to " + std::to_string(kMaxPictureSide) +
                " a side)");
  return PictureSize{int(h.width), int(h.height)};
}

AssetStore::Loader spriteLoader(std::filesystem::path picturesDir) {
  return pictureLoader<Sprite>(std::move(picturesDir));
}
AssetStore::Loader textureLoader(std::filesystem::path picturesDir) {
  return pictureLoader<Texture>(std::move(picturesDir));
}

}  // namespace engine::content
