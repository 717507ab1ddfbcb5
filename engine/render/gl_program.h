#pragma once
// Compiling and linking GLSL programs; small owners of GL names.
#include <string>

#include "engine/render/gl.h"

namespace engine::render {

/// Links a program from vertex and fragment sources; 0 and `error` set on failure.
GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string& error);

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

}  // namespace engine::render
