#pragma once
// 64-bit FNV-1a: a stable identity for baked inputs and a checksum for stored meshes.
// Stable across runs and machines of the same endianness, which is all a stored mesh needs.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine::nav_internal {

class Fnv1a {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      state_ ^= p[i];
      state_ *= 0x100000001b3ull;
    }
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  std::uint64_t digest() const { return state_; }

 private:
  std::uint64_t state_ = 0xcbf29ce484222325ull;
};

}  // namespace engine::nav_internal
