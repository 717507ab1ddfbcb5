/*
 * Compiles and links shader programs, and manages the vertex array and buffers through which
 * geometry is streamed to OpenGL. Vertex data and per-instance data live in separate buffers, so a
 * mesh can stay in place while its instance records are replaced. Attribute layouts are recorded
 * in whichever vertex array is bound, so the order of binds matters. Everything here needs a
 * current GL context, the destructor included.
 */
#include "engine/render/internal/gl_program.h"

#include <cstdint>
#include <vector>

#include "engine/render/shaders.h"

namespace engine::render {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so an empty log still reads as an empty string.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum kind, const char* source, std::string* error) {
  GLuint shader = glCreateShader(kind);
  // The shared prelude goes in front of every source; GL joins the two strings as one shader.
  const char* parts[] = {shaders::kPrelude, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (error) *error = infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string* error) {
  std::string why;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, &why);
  // After a vertex failure the fragment stage is skipped, so `why` keeps the first error.
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, &why) : 0;
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      why = infoLog(program, true);
      glDeleteProgram(program);
      program = 0;
    }
  }
  // GL keeps an attached shader alive until its program is deleted, so these handles can go even
  // after a successful link.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program && error) *error = std::string(name) + " shader: " + why;
  return program;
}

GlBuffers::GlBuffers() {
  glGenVertexArrays(1, &vao);
  GLuint names[3];
  glGenBuffers(3, names);
  vbo = names[0], ibo = names[1], instances = names[2];
}

GlBuffers::~GlBuffers() {
  GLuint names[3] = {vbo, ibo, instances};
  glDeleteBuffers(3, names);
  glDeleteVertexArrays(1, &vao);
}

// Describes one float attribute of the buffer now bound to GL_ARRAY_BUFFER, and stores that in the
// bound vertex array, so both must be bound first. Stride and offset are counted in floats: 8 and
// 3 become 32 and 12 bytes. A divisor of 1 advances the attribute once per instance instead of
// once per vertex.
void floatAttribute(GLuint index, int components, int strideFloats, int offsetFloats, bool perInstance) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(
      index, components, GL_FLOAT, GL_FALSE, strideFloats * static_cast<GLsizei>(sizeof(float)),
      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetFloats) * sizeof(float)));
  glVertexAttribDivisor(index, perInstance ? 1 : 0);
}

void bindUnitQuad(const GlBuffers& gl) {
  // Two triangles covering a square of side 1 around the origin.
  const float corners[2 * kUnitQuadVertices] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f,
                                                -0.5f, -0.5f, 0.5f,  0.5f, 0.5f, -0.5f};
  glBindVertexArray(gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  // Replaces what `vbo` held and leaves the vertex array bound, ready for the caller's instance
  // attributes.
  floatAttribute(0, 2, 2, 0);
}

void streamFloats(const GlBuffers& gl, const std::vector<float>& floats, bool perInstance) {
  glBindVertexArray(gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, perInstance ? gl.instances : gl.vbo);
  const auto bytes = static_cast<GLsizeiptr>(floats.size() * sizeof(float));
  // Fresh storage first lets the driver keep the old contents for draws still in flight instead of
  // waiting for them.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, floats.data());
}

void streamAndDraw(const GlBuffers& gl, const std::vector<float>& floats, const StreamDraw& how) {
  // The second test also guards the division below.
  if (floats.empty() || how.floatsPerRecord <= 0) return;
  streamFloats(gl, floats, how.perInstance);
  // A record is a vertex, or an instance when perInstance is set: 24 floats at 8 each make 3. A
  // partial record at the end is dropped.
  const auto records = static_cast<GLsizei>(floats.size() / static_cast<size_t>(how.floatsPerRecord));
  if (!how.perInstance)
    glDrawArrays(GL_TRIANGLES, 0, records);
  else if (how.indices > 0)
    glDrawElementsInstanced(GL_TRIANGLES, how.indices, GL_UNSIGNED_SHORT, nullptr, records);
  else
    glDrawArraysInstanced(GL_TRIANGLES, 0, how.vertices, records);
}

}  // namespace engine::render
