// Small seeds for the picture and model fuzz targets, the same bytes every build: PNG pictures of every
// colour type, depth and interlacing (the shipped pictures are all 8-bit RGBA), and glTF models in both
// forms, with a picture, normals, texture coordinates and node placements (the shipped models have no
// pictures), and WAV clips of the forms the reader takes (the shipped clips are Ogg Vorbis).
//   make_asset_seeds FOLDER png|model|wav
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Encodes a picture in memory with libpng. The pixels come from a formula, so the same arguments
// give the same picture.
Bytes png(int width, int height, int colorType, int depth, bool interlaced, bool extras) {
  Bytes out;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  // libpng delivers the file in pieces; its io pointer is `out`, so each piece is appended in the
  // order written.
  png_set_write_fn(
      p, &out,
      [](png_structp s, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(s));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(p, info, png_uint_32(width), png_uint_32(height), depth, colorType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[4] = {{0, 0, 0}, {200, 30, 30}, {30, 200, 30}, {30, 30, 200}};
    png_set_PLTE(p, info, palette, 4);
    // Only the first two palette entries get an alpha, 0 and 128; PNG treats entries past the end
    // of tRNS as opaque.
    png_byte alpha[2] = {0, 128};
    png_set_tRNS(p, info, alpha, 2, nullptr);
  }
  // These chunks must be set before png_write_info, which writes them ahead of the pixels.
  if (extras) {
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_zTXt;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("a seed for the picture reader");
    png_set_text(p, info, &text, 1);
    png_set_gAMA(p, info, 0.45455);
  }
  png_write_info(p, info);
  int channels = colorType == PNG_COLOR_TYPE_RGBA         ? 4
                 : colorType == PNG_COLOR_TYPE_RGB        ? 3
                 : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                          : 1;
  // Rows are packed and rounded up to whole bytes: 9 grey pixels of 1 bit take (9 + 7) / 8 = 2
  // bytes, 9 RGB pixels of 16 bits take 54.
  std::size_t rowBytes = (std::size_t(width) * channels * depth + 7) / 8;
  std::vector<Bytes> rows(std::size_t(height), Bytes(rowBytes, 0));
  for (int y = 0; y < height; ++y)
    for (std::size_t i = 0; i < rowBytes; ++i)
      rows[std::size_t(y)][i] = (unsigned char)((i * 37 + std::size_t(y) * 91) % 256);
  // At depth 8 the mask keeps 0 to 3, the four palette entries. At depth 2 it clears the high bit
  // of each pair, leaving 0 or 1: byte 37 (00100101) becomes 00000101, the indices 0, 0, 1, 1.
  if (colorType == PNG_COLOR_TYPE_PALETTE)
    for (Bytes& r : rows)
      for (auto& b : r) b &= depth == 8 ? 0x03 : 0x55;  // indices within the palette
  // The pointers borrow from `rows`, which must stay unchanged until png_write_image returns; that
  // call makes all the Adam7 passes itself.
  std::vector<png_bytep> pointers;
  for (Bytes& r : rows) pointers.push_back(r.data());
  png_write_image(p, pointers.data());
  png_write_end(p, info);
  png_destroy_write_struct(&p, &info);
  return out;
}

// Packs three bytes into 24 bits and writes them as four 6-bit digits, with '=' for digits that
// have no input byte behind them. A lone byte 255 gives digits 63 and 48, so "/w==".
std::string base64(const Bytes& b) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < b.size(); i += 3) {
    unsigned v = unsigned(b[i]) << 16 | (i + 1 < b.size() ? unsigned(b[i + 1]) << 8 : 0) |
                 (i + 2 < b.size() ? b[i + 2] : 0);
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    out += i + 1 < b.size() ? k[v >> 6 & 63] : '=';
    out += i + 2 < b.size() ? k[v & 63] : '=';
  }
  return out;
}

void write(const std::string& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Copies the memory as it stands, so numbers keep the host's byte order; glTF buffers and GLB
// headers are little-endian.
void append(Bytes& b, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  b.insert(b.end(), p, p + n);
}

// Fills up to a multiple of four, the alignment GLB chunks need; a size that already fits gains
// nothing.
void pad(Bytes& b, unsigned char with) {
  while (b.size() % 4) b.push_back(with);
}

// One quad (two triangles) with normals and texture coordinates, then its indices: the geometry buffer.
Bytes quadBuffer() {
  const float positions[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  const float normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
  const float uvs[] = {0, 1, 1, 1, 1, 0, 0, 0};
  const unsigned short indices[] = {0, 1, 2, 0, 2, 3};
  Bytes b;
  // The order and sizes here are repeated as fixed offsets in document(): 48 bytes of positions,
  // 48 of normals, 32 of texture coordinates and 12 of indices, 140 in all. Change both together.
  append(b, positions, sizeof positions);
  append(b, normals, sizeof normals);
  append(b, uvs, sizeof uvs);
  append(b, indices, sizeof indices);
  return b;
}

// The glTF document around the quad buffer (0) and, when `pictureView` >= 0, a picture in that view of
// it; otherwise the picture is `pictureUri`.
std::string document(const std::string& bufferUri, std::size_t bufferLength, int pictureView,
                     std::size_t pictureOffset, std::size_t pictureLength, const std::string& pictureUri) {
  // Only the sign of `pictureView` matters: the geometry takes views 0 to 3, so the picture's view
  // is written as 4.
  std::string image = pictureView >= 0 ? R"({"bufferView": 4, "mimeType": "image/png"})"
                                       : R"({"uri": ")" + pictureUri + R"("})";
  std::string views =
      R"([{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 48},
    {"buffer": 0, "byteOffset": 96, "byteLength": 32}, {"buffer": 0, "byteOffset": 128, "byteLength": 12})";
  if (pictureView >= 0)
    views += R"(, {"buffer": 0, "byteOffset": )" + std::to_string(pictureOffset) + R"(, "byteLength": )" +
             std::to_string(pictureLength) + "}";
  views += "]";
  // Body is placed by translation, rotation (a quarter turn about y) and scale, its child Head by
  // a matrix, so both ways of placing a node occur. Plain's mesh has positions alone, without
  // indices, normals or material. With an empty `bufferUri` the uri is left out, which in a GLB
  // means the buffer is the binary chunk.
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 2]}],
  "nodes": [{"name": "Body", "mesh": 0, "translation": [0, 1, 0], "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 2, 2], "children": [1]},
            {"name": "Head", "mesh": 0, "matrix": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 3, 0, 1]},
            {"name": "Plain", "mesh": 1}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3, "material": 0}]},
             {"primitives": [{"attributes": {"POSITION": 0}}]}],
  "materials": [{"name": "Painted", "pbrMetallicRoughness": {"baseColorFactor": [1, 0.8, 0.6, 1], "baseColorTexture": {"index": 0}}}],
  "textures": [{"source": 0}],
  "images": [)" +
         image + R"(],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"},
                {"bufferView": 2, "componentType": 5126, "count": 4, "type": "VEC2"},
                {"bufferView": 3, "componentType": 5123, "count": 6, "type": "SCALAR"}],
  "bufferViews": )" +
         views + R"(,
  "buffers": [{"byteLength": )" +
         std::to_string(bufferLength) + (bufferUri.empty() ? "" : R"(, "uri": ")" + bufferUri + "\"") + "}]}";
}

void models(const std::string& dir) {
  Bytes picture = png(2, 2, PNG_COLOR_TYPE_RGBA, 8, false, false);
  Bytes geometry = quadBuffer();
  // Text, everything in data URIs.
  std::string text = document("data:application/octet-stream;base64," + base64(geometry), geometry.size(), -1,
                              0, 0, "data:image/png;base64," + base64(picture));
  write(dir + "/quad.gltf", Bytes(text.begin(), text.end()));
  // Binary: the picture in the buffer, after the geometry.
  Bytes bin = geometry;
  // Padding comes before the offset is taken, so the picture starts on a multiple of four; the 140
  // bytes of geometry already end on one.
  pad(bin, 0);
  std::size_t pictureOffset = bin.size();
  append(bin, picture.data(), picture.size());
  pad(bin, 0);
  // `bin` is padded by now, so the buffer length in the JSON equals the chunk length written
  // below, while the picture's length leaves the padding out.
  std::string json = document("", bin.size(), 4, pictureOffset, picture.size(), "");
  Bytes jsonChunk(json.begin(), json.end());
  // JSON is padded with spaces because trailing whitespace keeps it valid, where zero bytes would
  // not.
  pad(jsonChunk, ' ');
  Bytes glb;
  auto u32 = [&](std::uint32_t v) { append(glb, &v, 4); };
  u32(0x46546C67);  // "glTF"
  u32(2);
  // The total counts the 12-byte file header and an 8-byte header for each of the two chunks, so
  // both chunks must have their final size here.
  u32(std::uint32_t(12 + 8 + jsonChunk.size() + 8 + bin.size()));
  u32(std::uint32_t(jsonChunk.size()));
  u32(0x4E4F534A);  // "JSON"
  append(glb, jsonChunk.data(), jsonChunk.size());
  u32(std::uint32_t(bin.size()));
  u32(0x004E4942);  // "BIN"
  append(glb, bin.data(), bin.size());
  write(dir + "/quad.glb", glb);
}

void pictures(const std::string& dir) {
  struct Kind {
    const char* name;
    int colorType, depth;
    bool interlaced, extras;
  } kinds[] = {
      {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, true},
      {"grey-alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
      {"palette2", PNG_COLOR_TYPE_PALETTE, 2, false, false},
      {"palette8", PNG_COLOR_TYPE_PALETTE, 8, true, false},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
      {"rgba8-interlaced", PNG_COLOR_TYPE_RGBA, 8, true, true},
  };
  // A width of 9 makes rows of 1-bit and 2-bit pixels end inside a byte, and 9 by 7 does not fill
  // whole 8 by 8 Adam7 blocks.
  for (const Kind& k : kinds)
    write(dir + "/" + k.name + ".png", png(9, 7, k.colorType, k.depth, k.interlaced, k.extras));
}

// A WAV file: `format` 1 (PCM) or 0xFFFE (extensible), a short ramp of samples, and a LIST chunk of odd
// length before the data when asked.
Bytes wav(unsigned format, unsigned channels, unsigned bits, bool list) {
  Bytes b;
  // Numbers are written low byte first, as RIFF requires, whatever the host's byte order.
  auto u16 = [&](unsigned v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  // `align` is the bytes of one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
  const unsigned align = channels * bits / 8, frames = 40;
  // The RIFF size is 0 for now and is filled in at the end, when the length is known.
  tag("RIFF"), u32(0), tag("WAVE"), tag("fmt ");
  // The extensible form adds 24 bytes to the 16 of plain PCM: a 2-byte extension size and the 22
  // bytes it announces.
  u32(format == 1 ? 16 : 40);
  u16(format), u16(channels), u32(22050), u32(22050 * align), u16(align), u16(bits);
  if (format != 1) {
    u16(22), u16(bits), u32(0), u16(1);  // the sub-format GUID starts with the PCM tag
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  // The size says 3, but RIFF chunks start on even offsets, so an uncounted zero byte follows; a
  // reader must skip it to find "data".
  if (list) tag("LIST"), u32(3), b.push_back('a'), b.push_back('b'), b.push_back('c'), b.push_back(0);
  tag("data"), u32(frames * align);
  // 8-bit samples are unsigned around 128. 16-bit ones are signed, so the stereo ramp wraps: value
  // 46 is 32200, value 47 is 32900 and reads back as -32636.
  for (unsigned i = 0; i < frames * channels; ++i)
    bits == 8 ? b.push_back(std::uint8_t(128 + i)) : u16(i * 700);
  // The RIFF size leaves out its own tag and size field: the 84-byte mono 8-bit clip stores 76, in
  // bytes 4 to 7.
  const std::uint32_t riff = std::uint32_t(b.size() - 8);
  for (int k = 0; k < 4; ++k) b[4 + k] = std::uint8_t(riff >> (8 * k));
  return b;
}

void clips(const std::string& dir) {
  write(dir + "/mono8.wav", wav(1, 1, 8, false));
  write(dir + "/stereo16.wav", wav(1, 2, 16, true));
  write(dir + "/extensible.wav", wav(0xFFFE, 1, 16, false));
}

}  // namespace

// FOLDER must exist already, since std::ofstream creates files but not folders. The kind is
// checked before anything is written, so the last branch below can only mean "wav".
int main(int argc, char** argv) {
  const char* kinds[] = {"png", "model", "wav"};
  if (argc != 3 || std::none_of(std::begin(kinds), std::end(kinds),
                                [&](const char* k) { return !std::strcmp(argv[2], k); })) {
    std::fprintf(stderr, "usage: make_asset_seeds FOLDER png|model|wav\n");
    return 2;
  }
  if (std::strcmp(argv[2], "png") == 0)
    pictures(argv[1]);
  else if (std::strcmp(argv[2], "model") == 0)
    models(argv[1]);
  else
    clips(argv[1]);
  return 0;
}
