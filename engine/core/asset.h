#pragma once
// Assets are content shared by name: sound clips, sprites, textures, animation controllers and object
// templates. They live as long as the app (an asset store never unloads), so plain shared pointers are safe.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

 private:
  std::string name_;
};

/// Finds assets by kind ("clip", "sprite", "texture", "controller", "template") and name. Each kind has a
/// loader that the content layer registers; a loaded asset is kept for later look-ups.
class AssetStore {
 public:
  /// Loads the asset `name` of its kind, or returns nullptr and sets `error`.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& name, std::string* error)>;

  void setLoader(const std::string& kind, Loader loader) { loaders_[kind] = std::move(loader); }
  bool hasLoader(const std::string& kind) const { return loaders_.count(kind) != 0; }

  /// The asset, loading it on first use; nullptr with `error` set when it cannot be had.
  std::shared_ptr<Asset> find(const std::string& kind, const std::string& name, std::string* error = nullptr);
  template <class A>
  std::shared_ptr<const A> get(const std::string& name, std::string* error = nullptr) {
    auto a = std::dynamic_pointer_cast<const A>(find(A::kAssetKind, name, error));
    return a;
  }
  /// Puts an asset in the store directly (assets made in code or by tests).
  void add(const std::string& kind, std::shared_ptr<Asset> asset) {
    cache_[{kind, asset->name()}] = std::move(asset);
  }
  void clear() { cache_.clear(); }

 private:
  std::map<std::string, Loader> loaders_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache_;
};

}  // namespace engine
