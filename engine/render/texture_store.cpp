/*
 * Keeps pictures as GL textures under one shared memory budget and hands out small ids for them.
 * Loading turns a path into a normalized key, answers from the remembered successes or failures if
 * it can, and otherwise decodes the file and passes the pixels to the upload step. That step
 * charges the budget and appends an entry; the lookups then read entries by id. Destruction
 * deletes the GL names, so the GL context must still be current then.
 */
#include "engine/render/internal/texture_store.h"

namespace engine::render {

TextureStore::~TextureStore() {
  for (const Entry& e : entries_) glDeleteTextures(1, &e.name);
}

TextureId TextureStore::load(const std::filesystem::path& path, std::string* error) {
  std::string key = path.lexically_normal().string();
  if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
  // A failure is remembered as well, so a bad file is decoded once and later calls repeat its
  // first error, even if the file has changed since.
  if (auto it = failed_.find(key); it != failed_.end()) {
    if (error) *error = it->second;
    return 0;
  }
  Result<RgbaImage> image = loadPng(path, picture::kMaxBytes - bytes_);
  if (!image) {
    failed_[key] = image.error();
    if (error) *error = image.error();
    return 0;
  }
  TextureId id = add(*image);
  byPath_[key] = id;
  return id;
}

TextureId TextureStore::add(const RgbaImage& image, bool repeating, std::string* error) {
  std::uint64_t size = picture::decodedBytes(std::uint64_t(image.width), std::uint64_t(image.height));
  // Comparing with what is left, not summing first, keeps a huge size from overflowing the check.
  if (size > picture::kMaxBytes - bytes_) {
    if (error)
      *error = "a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " does not fit in the memory left for pictures (" + std::to_string(picture::kMaxBytes >> 20) +
               " MiB in all)";
    return 0;
  }
  bytes_ += size;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top row first, so texture coordinate v runs down the picture as UiItem::uv says.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  // Only repeating pictures get mipmaps; a mipmap filter on the others would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeating ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeating ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (repeating) glGenerateMipmap(GL_TEXTURE_2D);
  bool opaque = true;
  for (size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
  entries_.push_back({name, image.width, image.height, opaque});
  // Ids are index plus one: the first picture sits in entries_[0] and gets id 1, so 0 can mean
  // none.
  return static_cast<TextureId>(entries_.size());
}

GLuint TextureStore::name(TextureId id) const {
  return id >= 1 && id <= entries_.size() ? entries_[id - 1].name : 0;
}

bool TextureStore::opaque(TextureId id) const {
  return id >= 1 && id <= entries_.size() && entries_[id - 1].opaque;
}

void TextureStore::size(TextureId id, int& width, int& height) const {
  width = height = 0;
  if (id >= 1 && id <= entries_.size()) width = entries_[id - 1].width, height = entries_[id - 1].height;
}

}  // namespace engine::render
