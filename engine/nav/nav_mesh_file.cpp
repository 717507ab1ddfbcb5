/*
 * Turns a navigation mesh into bytes and back, and moves those bytes to and from disk. The layout
 * is magic, version, byte order mark, input hash, bake settings, mesh parameters, tile count, each
 * tile as a size and its data, and last a checksum of all that precedes it. Reading recognises the
 * header first, then verifies the checksum, and only then reads the fields and checks the tiles
 * one by one before composing a mesh. Failures travel as text, to which loading adds the path.
 */
#include "engine/nav/nav_mesh_file.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/core/durable_file.h"
#include "engine/core/read_file.h"
#include "engine/nav/internal/fnv.h"
#include "engine/nav/internal/tile_blob.h"
#include "engine/nav/internal/tile_check.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'S', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
// Stored in the writer's own byte order; a machine of the opposite order reads it as 0x04030201.
constexpr std::uint32_t kByteOrderMark = 0x01020304;

class Writer {
 public:
  // Copies the value as it lies in memory, so T must be trivially copyable and hold no pointers.
  // Its size and field order become part of the file format.
  template <class T>
  void put(const T& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
  }
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
  }
  std::vector<std::uint8_t> out;
};

// Walks over bytes it does not own. A read that does not fit fails and leaves the position where
// it was.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  template <class T>
  bool get(T* v) {
    // `pos_` never passes the end, so the subtraction cannot wrap, whereas `pos_ + size` could for
    // a huge size. With 10 bytes and `pos_` at 8, a 4-byte read fails because 2 < 4.
    if (in_.size() - pos_ < sizeof(T)) return false;
    // Copied rather than cast, since a field after a tile of odd size may lie at an unaligned
    // offset.
    std::memcpy(v, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  // The pointer leads into the input itself and is good only as long as those bytes are.
  const std::uint8_t* take(std::size_t size) {
    if (in_.size() - pos_ < size) return nullptr;
    const std::uint8_t* p = in_.data() + pos_;
    pos_ += size;
    return p;
  }
  std::size_t position() const { return pos_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
};

// Ten floats, then three 32-bit integers. `getSettings` must read them in this same order, so a
// change here needs one there and a new format version.
void putSettings(Writer& w, const NavBakeSettings& s) {
  for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                  s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance, s.detailSampleMaxError})
    w.put(v);
  for (int v : {s.minRegionSize, s.mergeRegionSize, s.tileSize}) w.put(std::int32_t{v});
}

// After the first failed read the rest are skipped and the integers become 0, so `s` is of use
// only when this returns true.
bool getSettings(Reader& r, NavBakeSettings* s) {
  bool ok = true;
  for (float* v :
       {&s->cellSize, &s->cellHeight, &s->agentRadius, &s->agentHeight, &s->agentMaxClimb, &s->agentMaxSlope,
        &s->maxEdgeLength, &s->maxEdgeError, &s->detailSampleDistance, &s->detailSampleMaxError})
    ok = ok && r.get(v);
  for (int* v : {&s->minRegionSize, &s->mergeRegionSize, &s->tileSize}) {
    std::int32_t i = 0;
    ok = ok && r.get(&i);
    *v = i;
  }
  return ok;
}

Failure<std::string> refuse(std::string why) {
  return fail(std::move(why));
}

std::string hex(std::uint64_t v) {
  char buf[19];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

std::vector<std::uint8_t> serializeNavMesh(const NavMesh& mesh) {
  const nav_internal::NavMeshData& d = mesh.data();
  Writer w;
  w.bytes(kMagic, sizeof kMagic);
  w.put(kNavMeshFileVersion);
  w.put(kByteOrderMark);
  w.put(d.inputHash);
  putSettings(w, d.settings);
  // Stays all zero for a mesh without data; the reader skips the parameter check when the tile
  // count is 0.
  dtNavMeshParams params{};
  std::vector<const dtMeshTile*> tiles;
  if (d.mesh) {
    params = *d.mesh->getParams();
    const dtNavMesh& m = *d.mesh;
    // `getMaxTiles` counts slots, and a slot without a header holds no tile. The tiles are
    // gathered first because their count is written ahead of them.
    for (int i = 0; i < m.getMaxTiles(); ++i)
      if (m.getTile(i) && m.getTile(i)->header) tiles.push_back(m.getTile(i));
  }
  w.put(params);
  w.put(static_cast<std::uint32_t>(tiles.size()));
  for (const dtMeshTile* t : tiles) {
    w.put(static_cast<std::uint32_t>(t->dataSize));
    w.bytes(t->data, static_cast<std::size_t>(t->dataSize));
  }
  // Covers everything from the magic to the last tile. The digest goes in afterwards, so it is not
  // part of its own sum.
  nav_internal::Fnv1a sum;
  sum.bytes(w.out.data(), w.out.size());
  w.put(sum.digest());
  // Moved explicitly, because a member of a local object would otherwise be copied on return.
  return std::move(w.out);
}

Result<NavMesh> deserializeNavMesh(std::span<const std::uint8_t> bytes,
                                   std::optional<std::uint64_t> expectedInputHash) {
  Reader r(bytes);
  const std::uint8_t* magic = r.take(sizeof kMagic);
  if (!magic || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return refuse("not a navigation mesh file");
  std::uint32_t version = 0, mark = 0;
  if (!r.get(&version) || !r.get(&mark)) return refuse("truncated header");
  if (version != kNavMeshFileVersion)
    return refuse("format version " + std::to_string(version) + ", this build reads version " +
                  std::to_string(kNavMeshFileVersion));
  if (mark != kByteOrderMark) return refuse("written on a machine of another byte order");
  // The position is 16 here (8 + 4 + 4), so at least 24 bytes are needed. Fewer would make the
  // last 8 bytes, taken as the checksum, overlap the header.
  if (bytes.size() < r.position() + sizeof(std::uint64_t)) return refuse("truncated header");

  // The checksum guards everything else: a damaged file is refused before any of it is used.
  const std::size_t body = bytes.size() - sizeof(std::uint64_t);
  std::uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  nav_internal::Fnv1a sum;
  sum.bytes(bytes.data(), body);
  if (sum.digest() != stored) return refuse("damaged or truncated (checksum mismatch)");
  // A second reader that ends before the checksum, so no field or tile can run into it; the 16
  // header bytes already checked are skipped.
  Reader in(bytes.first(body));
  in.take(sizeof kMagic + 2 * sizeof(std::uint32_t));

  std::uint64_t inputHash = 0;
  NavBakeSettings settings;
  dtNavMeshParams params{};
  std::uint32_t tileCount = 0;
  if (!in.get(&inputHash) || !getSettings(in, &settings) || !in.get(&params) || !in.get(&tileCount))
    return refuse("truncated header");
  // An intact file can still be stale. Without an expected hash, any input is accepted.
  if (expectedInputHash && *expectedInputHash != inputHash)
    return refuse("out of date: baked from other geometry or settings (input " + hex(inputHash) + ", scene " +
                  hex(*expectedInputHash) + ")");
  if (std::string bad = settings.validate(); !bad.empty()) return refuse("bad bake settings: " + bad);
  if (tileCount > 0) {
    if (std::string bad = nav_internal::checkMeshParams(params, settings); !bad.empty()) return refuse(bad);
    if (tileCount > static_cast<std::uint32_t>(params.maxTiles))
      return refuse("more tiles than the mesh allows");
  }

  std::vector<nav_internal::TileBlob> tiles;
  for (std::uint32_t i = 0; i < tileCount; ++i) {
    std::uint32_t size = 0;
    const std::uint8_t* data = nullptr;
    // The upper limit keeps the cast to `int` below from turning negative.
    if (!in.get(&size) || size > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        !(data = in.take(size)))
      return refuse("tile " + std::to_string(i) + " is truncated");
    // Each tile gets a buffer of its own, handed on to the composed mesh, since `bytes` belongs to
    // the caller.
    nav_internal::TileBlob blob = nav_internal::copyTileBlob(data, static_cast<int>(size));
    if (!blob.bytes) return refuse("out of memory for tile " + std::to_string(i));
    if (std::string bad = nav_internal::checkTileData(blob.bytes.get(), blob.size, params, settings);
        !bad.empty())
      return refuse("tile " + std::to_string(i) + ": " + bad);
    tiles.push_back(std::move(blob));
  }
  // The last tile must end exactly where the checksum starts.
  if (in.position() != body) return refuse("unexpected bytes after the last tile");

  std::string error;
  auto data = nav_internal::composeNavMesh(params, std::move(tiles), settings, inputHash, &error);
  if (!data) return refuse(error);
  return NavMesh(std::move(data));
}

bool saveNavMesh(const NavMesh& mesh, const std::filesystem::path& path, std::string* error) {
  std::vector<std::uint8_t> bytes = serializeNavMesh(mesh);
  // Given to `is_directory` so that a failing lookup counts as no folder instead of throwing.
  std::error_code ec;
  // Beside its scene: a folder that is not there is a wrong path, not one to make.
  if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), ec)) {
    if (error) *error = path.string() + ": cannot write (no folder " + path.parent_path().string() + ")";
    return false;
  }
  return engine::writeFileAtomically(path, std::string(bytes.begin(), bytes.end()), error);
}

Result<NavMesh> loadNavMesh(const std::filesystem::path& path,
                            std::optional<std::uint64_t> expectedInputHash) {
  std::string why;
  std::optional<std::vector<std::uint8_t>> bytes =
      readFileBytes(path, std::numeric_limits<std::uintmax_t>::max(), &why);
  if (!bytes) return refuse(path.string() + ": " + why);
  Result<NavMesh> mesh = deserializeNavMesh(*bytes, expectedInputHash);
  if (!mesh) return refuse(path.string() + ": " + mesh.error());
  return mesh;
}

}  // namespace engine
