#pragma once
// Compiling and linking GLSL programs; small owners of GL names; the one way the passes stream a
// frame's floats to the GPU and draw them. Private to the renderer, as every GL-typed header here.
#include <string>
#include <vector>

#include "engine/render/internal/gl.h"

namespace engine::render {

/// Links a program from vertex and fragment sources; 0 and `error` set on failure.
GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string* error);

/// A vertex array with one vertex buffer, an index buffer and an instance buffer, deleted with it.
struct GlBuffers {
  GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
  GlBuffers();
  ~GlBuffers();
  GlBuffers(const GlBuffers&) = delete;
  GlBuffers& operator=(const GlBuffers&) = delete;
};

/// Sets a float vertex attribute of `components` floats at `offsetFloats` in a record of `strideFloats`.
void floatAttribute(GLuint index, int components, int strideFloats, int offsetFloats,
                    bool perInstance = false);

/// The quad an instanced pass draws each instance as: two triangles of (x, y) corners from -0.5 to 0.5.
inline constexpr GLsizei kUnitQuadVertices = 6;

/// Binds `gl`'s vertex array and fills its vertex buffer with the unit quad, as attribute 0 (two floats
/// a vertex). The vertex array stays bound, for the pass to set up its instance attributes.
void bindUnitQuad(const GlBuffers& gl);

/// How a pass draws the floats it streams this frame, as triangles.
struct StreamDraw {
  int floatsPerRecord = 0;   ///< floats of one vertex, or of one instance
  bool perInstance = false;  ///< the records are instances (in `instances`), else vertices (in `vbo`)
  GLsizei vertices = 0;      ///< instanced and not indexed: vertices of each instance
  GLsizei indices = 0;       ///< instanced and indexed: 16-bit indices (in `ibo`) of each instance
};

/// Binds the vertex array of `gl` and streams `floats` into its vertex or instance buffer (last
/// frame's storage orphaned, so the driver need not wait for it). The vertex array stays bound.
void streamFloats(const GlBuffers& gl, const std::vector<float>& floats, bool perInstance);

/// Streams `floats` as `streamFloats` does and draws all of them. Nothing happens when it is empty.
void streamAndDraw(const GlBuffers& gl, const std::vector<float>& floats, const StreamDraw& how);

}  // namespace engine::render
