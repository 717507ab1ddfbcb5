#pragma once
// Baked meshes stored beside their scenes, so that loading a scene need not bake it again.
//
// Layout (native byte order, which the file records and checks): the 8 bytes "SHNAVMSH", a
// format version (u32), a byte-order mark (u32 0x01020304), the input hash (u64), the bake
// settings, Detour's mesh parameters, the tile count (u32), each tile as its size (u32) and
// Detour's tile data, and last a 64-bit FNV-1a checksum of everything before it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

/// Format version written by this build; files of any other version are refused.
constexpr std::uint32_t kNavMeshFileVersion = 1;

std::vector<std::uint8_t> serializeNavMesh(const NavMesh& mesh);

/// Reads a stored mesh. Refuses, with the reason, bytes of another format or version, damaged
/// or truncated bytes, and (when `expectedInputHash` is given) a mesh baked from other input.
Result<NavMesh> deserializeNavMesh(std::span<const std::uint8_t> bytes,
                                   std::optional<std::uint64_t> expectedInputHash = std::nullopt);

/// Writes the mesh to `path` through a temporary file beside it, so that a failed write never
/// leaves half a mesh behind. False, with the reason in `error` (when given), when it cannot.
bool saveNavMesh(const NavMesh& mesh, const std::filesystem::path& path, std::string* error);

/// `deserializeNavMesh` of a file; the reason names the file.
Result<NavMesh> loadNavMesh(const std::filesystem::path& path,
                            std::optional<std::uint64_t> expectedInputHash = std::nullopt);

}  // namespace engine
