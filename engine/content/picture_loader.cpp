#include "engine/content/picture_loader.h"

#include "engine/content/value_forms.h"
#include "engine/picture/png_read.h"

namespace engine::content {
namespace {

template <class P>
AssetStore::Loader pictureLoader(std::filesystem::path dir, ReadWhole whole) {
  return [dir, whole](const std::string& name, std::string* error) -> std::shared_ptr<Asset> {
    if (std::string why = checkContentName(name); !why.empty()) {
      if (error) *error = std::string(P::kAssetKind) + " name " + why;
      return nullptr;
    }
    auto p = std::make_shared<P>();
    p->file = dir / (name + ".png");
    // Its header only, unless read whole: whoever draws the picture decodes it, once (a headless run
    // never does).
    Result<picture::Size> size =
        whole && whole() ? picture::checkPngFile(p->file) : picture::readPngHeader(p->file);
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

AssetStore::Loader spriteLoader(std::filesystem::path picturesDir, ReadWhole whole) {
  return pictureLoader<Sprite>(std::move(picturesDir), std::move(whole));
}
AssetStore::Loader textureLoader(std::filesystem::path picturesDir, ReadWhole whole) {
  return pictureLoader<Texture>(std::move(picturesDir), std::move(whole));
}

}  // namespace engine::content
