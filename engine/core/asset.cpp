/*
 * Serves assets from a cache keyed by kind and name, and runs the kind's loader on a miss.
 */
#include "engine/core/asset.h"

namespace engine {

std::shared_ptr<Asset> AssetStore::find(const std::string& kind, const std::string& name,
                                        std::string* error) {
  auto key = std::make_pair(kind, name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) {
    if (error) *error = "no " + kind + " named \"" + name + "\"";
    return nullptr;
  }
  std::string why;
  std::shared_ptr<Asset> asset = loader->second(name, &why);
  if (!asset) {
    // The loader's own reason wins over the general message. Failures are not cached, so the next
    // look-up runs the loader again.
    if (error) *error = why.empty() ? "no " + kind + " named \"" + name + "\"" : why;
    return nullptr;
  }
  asset->setName(name);
  cache_[key] = asset;
  return asset;
}

}  // namespace engine
