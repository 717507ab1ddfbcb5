#include "engine/picture/png_read.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine::picture {
namespace {

// The most one chunk besides the pixels (text, a colour profile, a palette) may take in memory, and the
// most such chunks a picture may carry. Pictures made for a game carry a few small ones.
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;
constexpr png_uint_32 kMaxChunks = 64;

// Everything libpng's error jump may cross: plain data only, no C++ objects with destructors. Buffers
// are malloc'd and freed on both ways out.
struct Decode {
  std::FILE* file = nullptr;  // the source: a file, or the bytes below
  const std::uint8_t* data = nullptr;
  std::size_t size = 0, at = 0;
  bool keep = false;        // keep the pixels, or only read them through (one row)
  bool headerOnly = false;  // stop once the header has been read and its size checked
  std::uint64_t maxBytes = 0;
  png_uint_32 width = 0, height = 0;
  unsigned char* pixels = nullptr;
  unsigned char* row = nullptr;
  enum { Read, NotPng, TooLarge, OverBudget, Damaged, Truncated, NoMemory } outcome = Read;
  char message[200] = {};
};

void onError(png_structp png, png_const_charp message) {
  auto* d = static_cast<Decode*>(png_get_error_ptr(png));
  d->outcome = std::strcmp(message, "Read Error") == 0 ? Decode::Truncated : Decode::Damaged;
  std::snprintf(d->message, sizeof d->message, "%s", message);
  png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* d = static_cast<Decode*>(png_get_io_ptr(png));
  if (n > d->size - d->at) png_error(png, "Read Error");
  std::memcpy(out, d->data + d->at, n);
  d->at += n;
}

bool readSignature(Decode& d) {
  png_byte signature[8] = {};
  if (d.file) {
    if (std::fread(signature, 1, 8, d.file) != 8) return false;
  } else {
    if (d.size < 8) return false;
    std::memcpy(signature, d.data, 8);
    d.at = 8;
  }
  return png_sig_cmp(signature, 0, 8) == 0;
}

void freeBuffers(Decode& d) {
  std::free(d.row);
  d.row = nullptr;
  if (d.outcome != Decode::Read) {
    std::free(d.pixels);
    d.pixels = nullptr;
  }
}

// Reads the picture after its signature; true when every row and the chunks after the pixels read.
bool decode(Decode& d) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    d.outcome = Decode::NoMemory;
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    freeBuffers(d);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (d.file)
    png_init_io(png, d.file);
  else
    png_set_read_fn(png, &d, readBytes);
  png_set_sig_bytes(png, 8);
  // Chunks a game's picture has no use for (text, colour profiles, gamma, times, histograms) are skipped
  // unread: libpng would otherwise make room for them by their length field, gigabytes for a few bytes.
  static const png_byte kSkipped[] =
      "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0"
      "sPLT\0sRGB\0tEXt\0tIME\0zTXt";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, int(sizeof kSkipped / 5));
  // What any other chunk besides the pixels may cost, whatever its length field says.
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxChunks);
  png_read_info(png, info);
  d.width = png_get_image_width(png, info);
  d.height = png_get_image_height(png, info);
  // From the header, before a pixel is decoded or a buffer is made.
  if (d.width == 0 || d.height == 0 || d.width > png_uint_32(kMaxSide) || d.height > png_uint_32(kMaxSide)) {
    d.outcome = Decode::TooLarge;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (d.keep && decodedBytes(d.width, d.height) > d.maxBytes) {
    d.outcome = Decode::OverBudget;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (d.headerOnly) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  std::size_t rowBytes = std::size_t(d.width) * 4;
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unsupported pixel layout");
  if (d.keep)
    d.pixels = static_cast<unsigned char*>(std::malloc(rowBytes * d.height));
  else
    d.row = static_cast<unsigned char*>(std::malloc(rowBytes));
  if (!d.pixels && !d.row) {
    d.outcome = Decode::NoMemory;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Interlaced pictures come in passes; each pass adds its pixels to the rows already there.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < d.height; ++y)
      png_read_row(png, d.keep ? d.pixels + y * rowBytes : d.row, nullptr);
  png_read_end(png, nullptr);
  freeBuffers(d);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::string why(const Decode& d) {
  auto size = std::to_string(d.width) + " x " + std::to_string(d.height);
  switch (d.outcome) {
    case Decode::Read:
      return {};
    case Decode::NotPng:
      return "not a PNG file";
    case Decode::TooLarge:
      return "picture size " + size + " is out of range (1 to " + std::to_string(kMaxSide) +
             " pixels a side, the most a phone's graphics take)";
    case Decode::OverBudget:
      return "picture size " + size + " does not fit in the memory left for pictures";
    case Decode::Truncated:
      return "the file ends before the picture does (truncated)";
    case Decode::NoMemory:
      return "out of memory";
    case Decode::Damaged:
      break;
  }
  return std::string("damaged PNG (") + d.message + ")";
}

// Runs a decode and hands the pixels over.
std::string finish(Decode& d, Rgba* out) {
  if (!readSignature(d)) d.outcome = Decode::NotPng;
  if (d.outcome == Decode::Read && decode(d) && out) {
    out->width = int(d.width);
    out->height = int(d.height);
    out->pixels.assign(d.pixels, d.pixels + decodedBytes(d.width, d.height));
  }
  std::free(d.pixels);
  d.pixels = nullptr;
  return why(d);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string fromFile(const std::filesystem::path& file, Decode& d, Rgba* out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "no picture " + file.string();
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) return file.string() + ": cannot be opened";
  d.file = f.get();
  std::string reason = finish(d, out);
  return reason.empty() ? reason : file.string() + ": " + reason;
}

}  // namespace

Result<Rgba> decodePng(std::span<const std::uint8_t> bytes, std::uint64_t maxBytes) {
  Decode d;
  d.data = bytes.data();
  d.size = bytes.size();
  d.keep = true;
  d.maxBytes = maxBytes;
  Rgba out;
  if (std::string reason = finish(d, &out); !reason.empty()) return fail(std::move(reason));
  return out;
}

Result<Rgba> readPngFile(const std::filesystem::path& file, std::uint64_t maxBytes) {
  Decode d;
  d.keep = true;
  d.maxBytes = maxBytes;
  Rgba out;
  if (std::string reason = fromFile(file, d, &out); !reason.empty()) return fail(std::move(reason));
  return out;
}

Result<Size> readPngHeader(const std::filesystem::path& file) {
  Decode d;
  d.headerOnly = true;
  if (std::string reason = fromFile(file, d, nullptr); !reason.empty()) return fail(std::move(reason));
  return Size{int(d.width), int(d.height)};
}

Result<Size> readPngHeader(std::span<const std::uint8_t> bytes) {
  Decode d;
  d.data = bytes.data();
  d.size = bytes.size();
  d.headerOnly = true;
  if (std::string reason = finish(d, nullptr); !reason.empty()) return fail(std::move(reason));
  return Size{int(d.width), int(d.height)};
}

Result<Size> checkPngFile(const std::filesystem::path& file) {
  Decode d;
  if (std::string reason = fromFile(file, d, nullptr); !reason.empty()) return fail(std::move(reason));
  return Size{int(d.width), int(d.height)};
}

}  // namespace engine::picture
