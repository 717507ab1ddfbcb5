/*
 * Turns .glb and .gltf files into models along two paths. An ordinary load reads only the file's
 * JSON and yields the names of parts and materials, plus a callback that reads the geometry later;
 * when `whole` answers yes, everything is read and decoded at once. Both paths must find the same
 * parts and materials in the same order, because names are checked against the first and drawing
 * uses the second. On the full path tinygltf parses, with hooks that limit which files it opens
 * and how pictures are kept, and Reader then converts its result into the engine's model.
 */
#include "engine/content/model_loader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/content/json_file.h"
#include "engine/content/problem.h"
#include "engine/content/value_forms.h"
#include "engine/core/read_file.h"
#include "engine/picture/png_read.h"
#include "engine/visual/model.h"

namespace engine::content {
namespace {

namespace fs = std::filesystem;

// A glTF text file may name other files: only files beside it in the models folder are read.
bool readBeside(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* folder) {
  // Normalising first resolves "..": "models/../x.bin" becomes "x.bin", whose parent is not the
  // models folder. A file in a subfolder is refused too. `folder` must already be in normal form,
  // as readModel makes it, since the two paths are compared as written.
  fs::path wanted = fs::path(path).lexically_normal();
  if (wanted.parent_path() != *static_cast<const fs::path*>(folder)) {
    if (err) *err += "refers to a file outside the models folder: " + fs::path(path).filename().string();
    return false;
  }
  return tinygltf::ReadWholeFile(out, err, path, nullptr);
}

// A model's pictures are read as every picture is (engine/picture): PNG only, at most kMaxSide a side,
// and no more than kMaxBytes for all of one model's pictures together, refused before they are decoded.
struct PictureRead {
  const tinygltf::Model* gltf;  // being read: its buffers and views are there before its pictures
  bool whole = false;           // decode now (the checker), or keep the file for the first draw
  // Shared by the pictures of one model: each one read lowers what the next may take.
  std::uint64_t left = picture::kMaxBytes;
};

bool readPicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
  // The PictureRead that readModel hands over with SetImageLoader.
  auto* read = static_cast<PictureRead*>(user);
  auto fail = [&](const std::string& why) {
    if (err) *err += "picture " + std::to_string(index) + ": " + why;
    return false;
  };
  // The glTF reader hands a picture in a buffer view over without looking whether the view lies inside
  // its buffer: that is looked at here, before a byte is read.
  if (image->bufferView >= 0) {
    const tinygltf::BufferView& view = read->gltf->bufferViews[std::size_t(image->bufferView)];
    const std::vector<unsigned char>& data = read->gltf->buffers[std::size_t(view.buffer)].data;
    // Written as a subtraction so that offset plus length cannot wrap. With 100 bytes of data,
    // offset 60 and length 50, the test is 50 > 40 and the picture is refused.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
      return fail("its buffer view reaches past the end of its buffer");
  }
  if (size < 0 || !bytes) return fail("no bytes");
  if (read->whole) {
    Result<picture::Rgba> rgba = picture::decodePng({bytes, std::size_t(size)}, read->left);
    // Looked at before the general failure test, so that a picture of another format gets the
    // wording that tells what a model may hold.
    if (rgba.error() == "not a PNG file") return fail("not a PNG picture (a model's pictures are PNG)");
    if (!rgba) return fail(rgba.error());
    read->left -= rgba->pixels.size();
    image->width = rgba->width;
    image->height = rgba->height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(rgba->pixels);
    return true;
  }
  // Its header now; its pixels when the model is first drawn (a headless run never decodes them).
  Result<picture::Size> header = picture::readPngHeader({bytes, std::size_t(size)});
  if (header.error() == "not a PNG file") return fail("not a PNG picture (a model's pictures are PNG)");
  if (!header) return fail(header.error());
  // Charged at its decoded size although only the file's bytes are kept, so the limit speaks of
  // the memory that drawing will need.
  std::uint64_t decoded = picture::decodedBytes(std::uint64_t(header->width), std::uint64_t(header->height));
  // Refusing before the subtraction keeps `left`, which is unsigned, from wrapping round to a huge
  // allowance.
  if (decoded > read->left)
    return fail("picture size " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                " does not fit in the memory left for pictures");
  read->left -= decoded;
  // These fields describe the picture as it will be once decoded, not the bytes stored in `image`;
  // `as_is` tells materials() which of the two it has.
  image->width = header->width;
  image->height = header->height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->as_is = true;  // the bytes below are the PNG file itself
  image->image.assign(bytes, bytes + size);
  return true;
}

// Converts one parsed glTF document into `out`. read() is the way in: it runs materials() first,
// because primitive() needs the finished material list to find the plain one, then walks the
// nodes. After a failure `out` may be half filled and has to be thrown away, as readModel does.
struct Reader {
  const tinygltf::Model& gltf;
  engine::Model& out;
  std::string error;

  // Keeps the first reason and ignores later ones, so a caller further out can pass an empty text,
  // as node() does, without losing what went wrong inside. Returning false lets a check fail and
  // leave in one statement.
  bool fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }

  // The floats of an accessor of `components` floats an element, or false with `error` set.
  bool floats(int index, int components, std::vector<float>& values, const char* what) {
    if (index < 0 || index >= static_cast<int>(gltf.accessors.size()))
      return fail(std::string(what) + ": no such accessor");
    const tinygltf::Accessor& a = gltf.accessors[index];
    // `components` is 2 or 3 here; no other element type is asked for.
    int wanted = components == 2 ? TINYGLTF_TYPE_VEC2 : TINYGLTF_TYPE_VEC3;
    if (a.type != wanted || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
      return fail(std::string(what) + ": expected " + std::to_string(components) + " floats an element");
    if (a.sparse.isSparse) return fail(std::string(what) + ": sparse accessors are not read");
    const std::uint8_t* base = nullptr;
    size_t stride = 0;
    if (!view(a, components * sizeof(float), base, stride, what)) return false;
    values.resize(a.count * components);
    for (size_t i = 0; i < a.count; ++i) {
      // Copied bytewise because an element may start at an address not aligned for a float.
      std::memcpy(&values[i * components], base + i * stride, components * sizeof(float));
      for (int c = 0; c < components; ++c)
        if (!std::isfinite(values[i * components + c]))
          return fail(std::string(what) + ": not a finite number");
    }
    return true;
  }

  // Finds where an accessor's elements lie: `base` is the first one and `stride` the distance in
  // bytes to the next. Both are to be used only when it returns true. floats() and indices() check
  // the element type first and pass its size in `elementBytes`.
  bool view(const tinygltf::Accessor& a, size_t elementBytes, const std::uint8_t*& base, size_t& stride,
            const char* what) {
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(gltf.bufferViews.size()))
      return fail(std::string(what) + ": no buffer view");
    const tinygltf::BufferView& v = gltf.bufferViews[a.bufferView];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(gltf.buffers.size()))
      return fail(std::string(what) + ": no buffer");
    const std::vector<unsigned char>& data = gltf.buffers[v.buffer].data;
    // A stride of 0 means the elements are packed, so three floats then step by 12 bytes. A larger
    // stride skips over other data interleaved with them.
    stride = v.byteStride ? v.byteStride : elementBytes;
    if (stride < elementBytes) return fail(std::string(what) + ": elements overlap");
    size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: 3 positions of 12 bytes at a
    // stride of 32 need 2 * 32 + 12 = 76 bytes.
    size_t need = a.count == 0 ? 0 : (a.count - 1) * stride + elementBytes;
    if (a.byteOffset + need > v.byteLength || v.byteOffset + v.byteLength > data.size() ||
        start > data.size())
      return fail(std::string(what) + ": reaches past the end of its buffer");
    base = data.data() + start;
    return true;
  }

  // Appends indices that count from this primitive's own first vertex; primitive() shifts them to
  // their place in the part. Widths of 1, 2 and 4 bytes are all widened to 32 bits.
  bool indices(int index, size_t vertexCount, std::vector<std::uint32_t>& outIndices) {
    if (index < 0) {  // not indexed: every three vertices are a triangle
      for (size_t i = 0; i < vertexCount; ++i) outIndices.push_back(static_cast<std::uint32_t>(i));
      return true;
    }
    if (index >= static_cast<int>(gltf.accessors.size())) return fail("indices: no such accessor");
    const tinygltf::Accessor& a = gltf.accessors[index];
    size_t bytes = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                   : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                   : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                               : 0;
    if (a.type != TINYGLTF_TYPE_SCALAR || bytes == 0) return fail("indices: expected unsigned integers");
    const std::uint8_t* base = nullptr;
    size_t stride = 0;
    if (!view(a, bytes, base, stride, "indices")) return false;
    for (size_t i = 0; i < a.count; ++i) {
      std::uint32_t x = 0;
      if (bytes == 1)
        x = base[i * stride];
      else if (bytes == 2) {
        std::uint16_t s;
        std::memcpy(&s, base + i * stride, 2);
        x = s;
      } else
        std::memcpy(&x, base + i * stride, 4);
      // primitive() looks vertices up by these numbers without another check, so an index must be
      // refused here. With 24 vertices the highest that passes is 23.
      if (x >= vertexCount) return fail("indices: index " + std::to_string(x) + " past the vertices");
      outIndices.push_back(x);
    }
    return true;
  }

  // Adds one glTF primitive to `part`, whose vertex and index arrays are shared by all primitives
  // of the mesh; each primitive with triangles becomes a surface, a run of indices with one
  // material. The attributes and indices are read and checked in full before the part is added to.
  bool primitive(const tinygltf::Primitive& p, const Mat4& place, ModelPart& part) {
    // A mode of -1 is one left unset, which glTF takes to mean triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return fail("only triangle meshes are read");
    auto at = p.attributes.find("POSITION");
    if (at == p.attributes.end()) return fail("a mesh without positions");
    std::vector<float> pos, nor, uv;
    if (!floats(at->second, 3, pos, "positions")) return false;
    size_t n = pos.size() / 3;
    if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
      if (!floats(it->second, 3, nor, "normals")) return false;
      // Normals and texture coordinates are looked up by vertex number below, so their counts must
      // match that of the positions.
      if (nor.size() != pos.size()) return fail("normals: not one a vertex");
    }
    if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
      if (!floats(it->second, 2, uv, "texture coordinates")) return false;
      if (uv.size() / 2 != n) return fail("texture coordinates: not one pair a vertex");
    }
    // Counts what earlier primitives of the same part have already added.
    if (part.vertices.size() + n > kMaxModelVertices)
      return fail("more than " + std::to_string(kMaxModelVertices) + " vertices");
    std::vector<std::uint32_t> tri;
    if (!indices(p.indices, n, tri)) return false;
    if (tri.size() % 3 != 0) return fail("indices: not a whole number of triangles");
    // Only the upper end is tested: a negative material means none was named, and is settled where
    // the surface is made.
    if (p.material >= static_cast<int>(gltf.materials.size())) return fail("a mesh names no such material");
    // Taken before the new vertices go in, it is the shift for this primitive's indices: after an
    // earlier primitive of 24 vertices, index 2 becomes 26.
    const auto first = static_cast<std::uint32_t>(part.vertices.size());
    for (size_t i = 0; i < n; ++i) {
      ModelVertex v;
      // The node's placement is worked into the vertices, so positions of all parts share the
      // model's space.
      v.position = place.transformPoint({pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]});
      // The file's numbers were found finite in floats(), but multiplying large ones by the
      // placement can still overflow, hence a second look.
      if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z))
        return fail("a node's placement takes its vertices past any number");
      if (!nor.empty())
        v.normal = place.transformVector({nor[3 * i], nor[3 * i + 1], nor[3 * i + 2]}).normalized();
      if (!uv.empty()) v.u = uv[2 * i], v.v = uv[2 * i + 1];
      part.vertices.push_back(v);
    }
    ModelSurface s;
    s.firstIndex = static_cast<std::uint32_t>(part.indices.size());
    s.indexCount = static_cast<std::uint32_t>(tri.size());
    // The plain material is last in `out.materials`: with 3 materials in the file the list holds
    // 4, and a surface that names none gets number 3.
    s.material = p.material < 0 ? static_cast<int>(out.materials.size()) - 1 : p.material;
    for (size_t t = 0; t < tri.size(); t += 3) {
      std::uint32_t a = first + tri[t], b = first + tri[t + 1], c = first + tri[t + 2];
      part.indices.insert(part.indices.end(), {a, b, c});
      if (nor.empty()) {  // flat normals from the triangle
        // The order of the corners decides the side the normal points to: (0,0,0), (1,0,0),
        // (0,1,0) gives (0,0,1).
        Vec3 f = cross(part.vertices[b].position - part.vertices[a].position,
                       part.vertices[c].position - part.vertices[a].position)
                     .normalized();
        for (std::uint32_t k : {a, b, c}) part.vertices[k].normal = f;
      }
    }
    // A primitive without indices adds no surface, so a drawn surface is never empty.
    if (s.indexCount > 0) part.surfaces.push_back(s);
    return true;
  }

  // A node's placement relative to its parent: its matrix when it has one of 16 numbers, otherwise
  // translation, rotation and scale, where an absent one keeps its default.
  static Mat4 local(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
      Mat4 m;
      // glTF lists a matrix column by column, and `m` is indexed by column first as well: number
      // 12, the x of the translation, lands in m[3][0].
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m.m[c][r] = static_cast<float>(node.matrix[c * 4 + r]);
      return m;
    }
    Vec3 t, s = Vec3::one();
    Quat q;
    if (node.translation.size() == 3)
      t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    if (node.scale.size() == 3) s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    // The file gives x, y, z, w. Rounded values may be slightly off unit length, which would scale
    // the mesh, so the rotation is normalised.
    if (node.rotation.size() == 4)
      q = Quat{float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]),
               float(node.rotation[3])}
              .normalized();
    return Mat4::trs(t, q, s);
  }

  // Walks a node and its children depth first, adding a part for each node with a mesh before
  // those of its children. That order, the depth limit and the naming rule are repeated in
  // readModelNames and must be changed in both places.
  bool node(int index, const Mat4& parent, int depth) {
    if (index < 0 || index >= static_cast<int>(gltf.nodes.size())) return fail("a node names no such node");
    // A node that is its own descendant would recurse without end; the limit stops it. Roots are
    // at depth 0, so 65 levels are accepted.
    if (depth > 64) return fail("nodes nest too deep (or in a loop)");
    const tinygltf::Node& n = gltf.nodes[index];
    // The parent stands on the left: a point goes through the node's own placement first and the
    // parent's next.
    Mat4 place = parent * local(n);
    if (n.mesh >= 0) {
      if (n.mesh >= static_cast<int>(gltf.meshes.size())) return fail("a node names no such mesh");
      ModelPart part;
      // The node's name comes first because a mesh may be used by several nodes, each giving a
      // part of its own. With neither named, mesh 2 yields "mesh2".
      part.name = !n.name.empty()                     ? n.name
                  : !gltf.meshes[n.mesh].name.empty() ? gltf.meshes[n.mesh].name
                                                      : "mesh" + std::to_string(n.mesh);
      for (const tinygltf::Primitive& p : gltf.meshes[n.mesh].primitives)
        if (!primitive(p, place, part)) return fail("");
      // Only now, when all the mesh's primitives are in the part, are its vertices complete.
      bound(part);
      out.parts.push_back(std::move(part));
    }
    for (int child : n.children)
      if (!node(child, place, depth + 1)) return false;
    return true;
  }

  // Encloses the part in a sphere: the centre is the middle of its bounding box, the radius the
  // distance to the farthest vertex. Vertices at x = 0 and x = 2 on one axis give centre 1 and
  // radius 1. A part without vertices keeps its defaults.
  static void bound(ModelPart& part) {
    if (part.vertices.empty()) return;
    Vec3 lo = part.vertices[0].position, hi = lo;
    for (const ModelVertex& v : part.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    part.centre = (lo + hi) * 0.5f;
    for (const ModelVertex& v : part.vertices)
      part.radius = std::max(part.radius, distance(v.position, part.centre));
  }

  // Pictures go first, exactly one in `out.images` for each in the file, so that a picture number
  // from the file can be used unchanged by the materials after them.
  bool materials() {
    for (const tinygltf::Image& image : gltf.images) {
      ModelImage m;
      if (image.as_is) {  // a PNG picture, read by readPicture from its header
        m.width = image.width, m.height = image.height;
        // Kept as the PNG file's bytes; `rgba` stays unfilled for such a picture.
        m.png = image.image;
        out.images.push_back(std::move(m));
        continue;
      }
      // The exact size is required because the loop below reads `component` bytes for each pixel
      // without further checks.
      if (image.width <= 0 || image.height <= 0 || image.bits != 8 || image.component < 1 ||
          image.component > 4 || image.image.size() != size_t(image.width) * image.height * image.component)
        return fail("picture \"" + image.name + "\" is not an 8-bit picture");
      m.width = image.width, m.height = image.height;
      m.rgba.resize(size_t(m.width) * m.height * 4);
      for (size_t i = 0, n = size_t(m.width) * m.height; i < n; ++i) {
        const unsigned char* src = &image.image[i * image.component];
        unsigned char* dst = &m.rgba[i * 4];
        // Widens to four channels: one channel g becomes g, g, g, 255; two channels g, a become g,
        // g, g, a; three get an alpha of 255; four are copied.
        dst[0] = src[0];
        dst[1] = image.component >= 3 ? src[1] : src[0];
        dst[2] = image.component >= 3 ? src[2] : src[0];
        dst[3] = image.component == 4 ? src[3] : image.component == 2 ? src[1] : 255;
      }
      out.images.push_back(std::move(m));
    }
    for (const tinygltf::Material& m : gltf.materials) {
      ModelMaterial mat;
      mat.name = m.name;
      const auto& f = m.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) mat.baseColour = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
      // A material names a texture and the texture names the picture, so two look-ups are needed,
      // each with its own range check. A negative texture number means the material has colour
      // only.
      int texture = m.pbrMetallicRoughness.baseColorTexture.index;
      if (texture >= 0) {
        if (texture >= static_cast<int>(gltf.textures.size()))
          return fail("material \"" + m.name + "\" names no such texture");
        int source = gltf.textures[texture].source;
        if (source < 0 || source >= static_cast<int>(out.images.size()))
          return fail("material \"" + m.name + "\" names no such picture");
        mat.image = source;
      }
      out.materials.push_back(std::move(mat));
    }
    // Surfaces without a material wear a plain white one, last.
    out.materials.push_back({"", Color{1, 1, 1, 1}, -1});
    return true;
  }

  // Materials before nodes: a surface without a material takes the last entry of the finished
  // list.
  bool read() {
    if (!materials()) return false;
    // A file that names no default scene is read from its first one.
    int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (gltf.scenes.empty()) {
      // With no scenes to name the roots, each node is started from in turn; readModelNames does
      // the same, so the part lists stay alike.
      for (size_t i = 0; i < gltf.nodes.size(); ++i)
        if (!node(static_cast<int>(i), Mat4::identity(), 0)) return false;
    } else {
      if (scene >= static_cast<int>(gltf.scenes.size())) return fail("the default scene does not exist");
      for (int n : gltf.scenes[scene].nodes)
        if (!node(n, Mat4::identity(), 0)) return false;
    }
    if (out.parts.empty()) return fail("no meshes");
    return true;
  }
};

}  // namespace

// Reads a complete file from memory. `whole` chooses between decoding pictures now and keeping
// their PNG bytes, `shown` is how errors name the file, and `modelsDir` is where files named by a
// .gltf are looked for. The result's `file` is left for the caller to set.
std::shared_ptr<Model> readModel(std::span<const std::uint8_t> bytes, bool binary, const fs::path& modelsDir,
                                 const std::string& shown, std::string* error, bool whole) {
  auto report = [&](const std::string& why) -> std::shared_ptr<Model> {
    if (error) *error = shown + ": " + why;
    return nullptr;
  };
  // Checked before the size is narrowed to the unsigned int the glTF reader takes.
  if (bytes.size() > kMaxModelBytes)
    return report(std::to_string(bytes.size()) + " bytes, more than a model may hold");
  fs::path dir = modelsDir.lexically_normal();
  tinygltf::TinyGLTF reader;
  // The callbacks keep a pointer to `dir`, and the picture loader keeps one to `pictures`, which
  // points at `gltf`. All three must therefore stay alive and in place until the load call below
  // returns.
  tinygltf::FsCallbacks files{&tinygltf::FileExists, &tinygltf::ExpandFilePath, &readBeside,
                              &tinygltf::WriteWholeFile, &dir};
  reader.SetFsCallbacks(files);
  tinygltf::Model gltf;
  PictureRead pictures{&gltf, whole};
  reader.SetImageLoader(&readPicture, &pictures);
  std::string err, warn;
  auto length = static_cast<unsigned int>(bytes.size());
  bool ok = binary
                ? reader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(), length, dir.string())
                : reader.LoadASCIIFromString(&gltf, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                             length, dir.string());
  if (!ok) {
    for (std::size_t at; (at = err.find(dir.string() + "/")) != std::string::npos;)
      err.replace(at, dir.string().size() + 1, dir.filename().string() + "/");
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    return report("not a glTF 2.0 model" + (err.empty() ? "" : " (" + err + ")"));
  }
  auto model = std::make_shared<engine::Model>();
  Reader r{gltf, *model, {}};
  if (!r.read()) return report(r.error.empty() ? "unreadable" : r.error);
  return model;
}

namespace {

// Puts the number together from single bytes, lowest first, so it depends neither on alignment nor
// on the machine's byte order: 10 02 00 00 in hex is 0x210, or 528.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

// 12 bytes of file header and 8 of chunk header.
constexpr std::size_t kGlbHeader = 20;  // the file's header and its first chunk's

// How much of a .glb's start holds its JSON: the headers and the first chunk, when they say that is what
// the file begins with.
std::size_t glbJsonEnd(std::span<const std::uint8_t> start, std::uintmax_t fileSize) {
  constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
  // The size tests stand first: they make the reads at offsets 4, 12 and 16 valid and keep
  // `fileSize - kGlbHeader` from wrapping below zero.
  if (start.size() < kGlbHeader || fileSize < kGlbHeader || std::memcmp(start.data(), "glTF", 4) != 0 ||
      le32(start.data() + 4) != 2 || le32(start.data() + 16) != kJsonChunk ||
      le32(start.data() + 12) > fileSize - kGlbHeader)
    return 0;
  // Counted from the start of the file: a chunk of 1000 bytes ends at 1020. As a found chunk gives
  // at least 20, the 0 above can only mean that none was found.
  return kGlbHeader + le32(start.data() + 12);
}

// What the names are read from: the file's JSON, the first chunk alone of a .glb (the rest is not read).
std::optional<std::vector<std::uint8_t>> readNamesPart(const fs::path& file, bool binary) {
  // A .gltf is JSON throughout, so there is no part of it to leave out.
  if (!binary) return readFileBytes(file);
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  std::vector<std::uint8_t> bytes(kGlbHeader);
  in.read(reinterpret_cast<char*>(bytes.data()), kGlbHeader);
  // A file shorter than the headers leaves fewer bytes here, and glbJsonEnd then answers 0.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (std::size_t end = ec ? 0 : glbJsonEnd(bytes, size); end > kGlbHeader) {
    bytes.resize(end);
    in.read(reinterpret_cast<char*>(bytes.data()) + kGlbHeader,
            static_cast<std::streamsize>(end - kGlbHeader));
    // If the file ends early only the bytes really read are kept, and readModelNames refuses the
    // chunk as incomplete.
    bytes.resize(kGlbHeader + static_cast<std::size_t>(in.gcount()));
  }
  // Only a real read error counts. Reaching the end too soon sets other flags, and the short
  // result is returned for readModelNames to judge.
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The members of a glTF document that hold the names (nodes, meshes, scenes, scene, materials), as an object
// of their own in the document's words, when the document is an object whose strings and brackets close;
// none otherwise (the document is then read whole, and its faults are the JSON reader's). The values are
// left to the JSON reader: this only finds where each member ends.
std::optional<std::string> nameMembers(std::string_view text) {
  // Held with their quotes, so a key can be compared just as it is cut from the text.
  constexpr std::string_view kWanted[] = {"\"nodes\"", "\"meshes\"", "\"scenes\"", "\"scene\"",
                                          "\"materials\""};
  // The one read position, moved forward by the three helpers below.
  std::size_t at = 0;
  auto space = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
      ++at;
  };
  auto string = [&] {  // from its opening quote to past its closing one
    for (++at; at < text.size(); ++at) {
      // Skips the character after a backslash, so an escaped quote does not end the string.
      if (text[at] == '\\')
        ++at;
      else if (text[at] == '"')
        return ++at, true;
    }
    return false;
  };
  // Moves past one value of any kind. A number or word runs to the next separator and is not
  // checked; an object or array runs to the bracket that closes it.
  auto value = [&] {
    if (at >= text.size()) return false;
    if (text[at] == '"') return string();
    if (text[at] != '{' && text[at] != '[') {
      while (at < text.size() && text[at] != ',' && text[at] != '}' && text[at] != ']' && text[at] != ' ' &&
             text[at] != '\t' && text[at] != '\n' && text[at] != '\r')
        ++at;
      return true;
    }
    // Holds the closing bracket expected for each open one, so matching is a single comparison:
    // inside [{ it reads ]} and the next to close must be }.
    std::string open;  // the brackets still open, innermost last
    while (at < text.size()) {
      const char c = text[at];
      if (c == '"') {
        if (!string()) return false;
        continue;
      }
      if (c == '{' || c == '[') {
        // Giving up here is no verdict on the file: the whole text then goes to parseJsonText,
        // which applies its own depth limit.
        if (open.size() >= std::size_t(kMaxJsonDepth)) return false;
        open += c == '{' ? '}' : ']';
      } else if (c == '}' || c == ']') {
        // `open` cannot be empty here: the value starts with a bracket that opens, and the
        // function returns as soon as the last one closes.
        if (open.back() != c) return false;
        open.pop_back();
        if (open.empty()) return ++at, true;
      }
      ++at;
    }
    return false;
  };
  std::string out = "{";
  space();
  if (at >= text.size() || text[at] != '{') return std::nullopt;
  ++at;
  space();
  if (at < text.size() && text[at] == '}') {
    ++at;
  } else {
    while (true) {
      space();
      const std::size_t from = at;
      if (at >= text.size() || text[at] != '"' || !string()) return std::nullopt;
      const std::string_view key = text.substr(from, at - from);
      if (key.find('\\') != std::string_view::npos)
        return std::nullopt;  // its name is the reader's to spell out
      space();
      if (at >= text.size() || text[at] != ':') return std::nullopt;
      ++at;
      space();
      if (!value()) return std::nullopt;
      if (std::find(std::begin(kWanted), std::end(kWanted), key) != std::end(kWanted)) {
        // More than the opening brace means a member is already there and a comma has to separate
        // them.
        if (out.size() > 1) out += ',';
        out.append(text.substr(from, at - from));
      }
      space();
      if (at < text.size() && text[at] == ',') {
        // The next round demands a quote, so a comma right before the closing brace makes the
        // result none.
        ++at;
        continue;
      }
      if (at < text.size() && text[at] == '}') {
        ++at;
        break;
      }
      return std::nullopt;
    }
  }
  space();
  // Text after the closing brace means this is not a single JSON object; the JSON reader gets to
  // see it all.
  if (at != text.size()) return std::nullopt;
  out += '}';
  return out;
}

// The names a scene's mesh renderers are checked against, from the file's JSON alone (a .glb's first
// chunk, of a file of `fileSize` bytes whose start `bytes` holds): its parts, found as readModel finds them,
// and its materials, with the plain one last.
std::shared_ptr<Model> readModelNames(std::span<const std::uint8_t> bytes, std::uintmax_t fileSize,
                                      bool binary, const std::string& shown, std::string* error) {
  auto report = [&](const std::string& why) -> std::shared_ptr<Model> {
    if (error) *error = shown + ": " + why;
    return nullptr;
  };
  if (fileSize > kMaxModelBytes)
    return report(std::to_string(fileSize) + " bytes, more than a model may hold");
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (binary) {
    std::size_t end = glbJsonEnd(bytes, fileSize);
    // The second test catches a file whose headers promise more JSON than could be read.
    if (end == 0 || end > bytes.size()) return report("not a glTF 2.0 model");
    text = text.substr(kGlbHeader, end - kGlbHeader);
  }
  // Only the members the names come from are read as JSON; the rest (accessors, views, buffers) is read
  // where the model is drawn, and by the checker.
  ProblemList problems;
  std::optional<std::string> members = nameMembers(text);
  // What the parser adds to `problems` is not passed on, as its places may refer to the cut-down
  // text; the caller gets one general reason.
  std::optional<Value> doc = parseJsonText(members ? std::string_view(*members) : text, shown, problems);
  if (!doc || !doc->is_object()) return report("not a glTF 2.0 model");
  // Lives as long as the references that `list` returns, which point either to it or into `doc`.
  const Value empty = Value::array();
  auto list = [&](const char* key) -> const Value& {
    auto it = doc->find(key);
    return it != doc->end() && it->is_array() ? *it : empty;
  };
  auto text_of = [](const Value& v, const char* key) {
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  // An absent member and one that is not an integer both give -1, which the range checks below
  // refuse or, for the default scene, turn into 0.
  auto index_of = [](const Value& v, const char* key) {
    auto it = v.find(key);
    return it != v.end() && it->is_number_integer() ? it->get<long long>() : -1LL;
  };
  const Value& nodes = list("nodes");
  const Value& meshes = list("meshes");
  auto model = std::make_shared<Model>();
  std::string why;
  // The counterpart of Reader::node without geometry. It is handed itself as `self`, since a
  // lambda cannot call itself by name.
  auto node = [&](auto& self, long long index, int depth) -> bool {
    if (index < 0 || index >= static_cast<long long>(nodes.size()))
      return why = "a node names no such node", false;
    if (depth > 64) return why = "nodes nest too deep (or in a loop)", false;
    const Value& n = nodes[std::size_t(index)];
    if (!n.is_object()) return why = "a node names no such node", false;
    // Presence is tested apart from the value: a node without a mesh only leads to its children,
    // while a mesh that is not a valid number is an error.
    if (long long mesh = index_of(n, "mesh"); n.contains("mesh")) {
      if (mesh < 0 || mesh >= static_cast<long long>(meshes.size()))
        return why = "a node names no such mesh", false;
      ModelPart part;
      std::string own = text_of(n, "name"), meshName = meshes[std::size_t(mesh)].is_object()
                                                           ? text_of(meshes[std::size_t(mesh)], "name")
                                                           : "";
      // Must give the same name as Reader::node, or a renderer accepted by its part's name would
      // not find that part in the model that is drawn.
      part.name = !own.empty() ? own : !meshName.empty() ? meshName : "mesh" + std::to_string(mesh);
      model->parts.push_back(std::move(part));
    }
    if (auto it = n.find("children"); it != n.end() && it->is_array())
      for (const Value& child : *it)
        if (!self(self, child.is_number_integer() ? child.get<long long>() : -1, depth + 1)) return false;
    return true;
  };
  const Value& scenes = list("scenes");
  if (scenes.empty()) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (!node(node, static_cast<long long>(i), 0)) return report(why);
  } else {
    long long scene = index_of(*doc, "scene");
    if (scene < 0) scene = 0;
    if (scene >= static_cast<long long>(scenes.size()) || !scenes[std::size_t(scene)].is_object())
      return report("the default scene does not exist");
    if (auto it = scenes[std::size_t(scene)].find("nodes");
        it != scenes[std::size_t(scene)].end() && it->is_array())
      for (const Value& n : *it)
        if (!node(node, n.is_number_integer() ? n.get<long long>() : -1, 0)) return report(why);
  }
  if (model->parts.empty()) return report("no meshes");
  // Only names are filled in; colour and picture come with the full read. An entry that is not an
  // object still takes a place, which keeps the numbering.
  for (const Value& m : list("materials"))
    model->materials.push_back({m.is_object() ? text_of(m, "name") : "", {}, -1});
  model->materials.push_back({"", Color{1, 1, 1, 1}, -1});  // as readModel: the plain one last
  return model;
}

}  // namespace

// Makes the loader for the "model" kind. `whole` is asked at each load and may be empty, which
// counts as no.
AssetStore::Loader modelLoader(fs::path modelsDir, std::function<bool()> whole) {
  return [dir = modelsDir.lexically_normal(), whole](const std::string& name,
                                                     std::string* error) -> std::shared_ptr<Asset> {
    auto report = [&](const std::string& why) {
      if (error) *error = why;
      return nullptr;
    };
    if (std::string why = checkContentName(name); !why.empty()) return report("model name " + why);
    fs::path file = dir / (name + ".glb");
    std::error_code ec;
    // A .glb wins when both files exist. The ending also settles how the bytes are parsed.
    bool binary = fs::is_regular_file(file, ec);
    if (!binary) file = dir / (name + ".gltf");
    std::string shown = (dir.filename() / file.filename()).string();
    if (!fs::is_regular_file(file, ec))
      return report("no model " + (dir.filename() / (name + ".glb")).string());
    // Compared before any reading, so an oversized file is not brought into memory first.
    auto size = fs::file_size(file, ec);
    if (!ec && size > kMaxModelBytes)
      return report(shown + ": " + std::to_string(size) + " bytes, more than a model may hold");
    if (whole && whole()) {
      std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(file);
      if (!bytes) return report(shown + ": cannot be read");
      std::shared_ptr<Model> model = readModel(*bytes, binary, dir, shown, error, true);
      if (model) model->file = file;
      return model;
    }
    // A run reads the names; whoever draws the model reads the rest, once.
    std::optional<std::vector<std::uint8_t>> part = readNamesPart(file, binary);
    if (!part) return report(shown + ": cannot be read");
    // Without a known file size, the number of bytes read stands in for it.
    std::shared_ptr<Model> model = readModelNames(*part, ec ? part->size() : size, binary, shown, error);
    if (!model) return model;
    model->file = file;
    // Everything is captured by value, because this runs after the loader has returned. It opens
    // the file afresh, so it reads what is on disk at that moment, and it reports its own errors
    // through `why`.
    model->setReadWhole([file, binary, dir, shown](std::string* why) -> std::shared_ptr<const Model> {
      std::optional<std::vector<std::uint8_t>> all = readFileBytes(file);
      if (!all) {
        if (why) *why = shown + ": cannot be read";
        return nullptr;
      }
      std::shared_ptr<Model> read = readModel(*all, binary, dir, shown, why);
      if (read) read->file = file;
      return read;
    });
    return model;
  };
}

}  // namespace engine::content
