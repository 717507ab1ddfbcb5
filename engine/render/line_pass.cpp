/*
 * Turns each segment of a polyline into a flat quad facing the camera and hands the quads of the
 * whole list over as one batch. init has to succeed before draw, since it builds the program and
 * records the vertex layout. The vertices are rebuilt every frame, in a buffer whose storage is
 * reused.
 */
#include "engine/render/internal/line_pass.h"

#include <algorithm>

#include "engine/render/frame_view.h"
#include "engine/render/shaders.h"

namespace engine::render {
namespace {

constexpr float kMinPixels = 1.5f;

void vertex(std::vector<float>& out, Vec3 p, const Color& c) {
  out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

}  // namespace

bool LinePass::init(std::string* error) {
  program_ = buildProgram("line", shaders::kColourVertex, shaders::kColourFragment, error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  glBindVertexArray(gl_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_.vbo);
  // Must match the seven floats vertex() appends: three of position, then four of colour.
  floatAttribute(0, 3, 7, 0);
  floatAttribute(1, 4, 7, 3);
  glBindVertexArray(0);
  return true;
}

LinePass::~LinePass() {
  if (program_) glDeleteProgram(program_);
}

void LinePass::draw(const std::vector<LineItem>& lines, const FrameView& view) {
  vertices_.clear();
  for (const LineItem& line : lines) {
    if (line.color.a <= 0 || line.width <= 0) continue;
    // Written as i + 1 so that an empty line does not wrap the unsigned size.
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
      Vec3 a = line.points[i], b = line.points[i + 1];
      Vec3 along = b - a;
      Vec3 side = cross(along, view.cameraPosition - (a + b) * 0.5f).normalized();
      // Seen end-on the ribbon has no width to turn; any sideways direction will do.
      if (side.lengthSquared() == 0) side = view.cameraRight;
      // Thinner than a pixel and a ribbon falls between the pixels' centres: tracers would flicker out.
      auto halfWidth = [&](Vec3 p) {
        // Points behind the camera count as depth 0, which leaves the line's own width.
        float depth = std::max(dot(p - view.cameraPosition, view.cameraForward), 0.0f);
        // With unitsPerPixel 0.001 at depth 40 the least width is 0.06, so a 0.02 line gets a half
        // width of 0.03.
        return std::max(line.width, kMinPixels * view.unitsPerPixel * depth) * 0.5f;
      };
      Vec3 sa = side * halfWidth(a), sb = side * halfWidth(b);
      for (Vec3 p : {a - sa, a + sa, b + sb, a - sa, b + sb, b - sb}) vertex(vertices_, p, line.color);
    }
  }
  if (vertices_.empty()) return;
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.data());
  glEnable(GL_DEPTH_TEST);
  // Ribbons are hidden by nearer things but leave no depth, so they cannot hide what is drawn
  // later.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  streamAndDraw(gl_, vertices_, {.floatsPerRecord = 7});
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine::render
