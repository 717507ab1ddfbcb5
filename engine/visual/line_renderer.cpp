/*
 * Reads and writes a line's points by index, ignoring a bad index instead of reporting it, and
 * exposes the same state to reflection.
 */
#include "engine/visual/line_renderer.h"

#include "engine/core/reflect.h"

namespace engine {

namespace {
// Far more points than a tracer needs; a bad index must not ask for gigabytes.
constexpr int kMaxPoints = 4096;
}  // namespace

void LineRenderer::setPosition(int index, Vec3 worldPoint) {
  if (index < 0 || index >= kMaxPoints) return;
  // With 2 points, index 3 resizes to 4 and leaves point 2 at the origin.
  if (index >= positionCount()) positions.resize(static_cast<size_t>(index) + 1);
  positions[static_cast<size_t>(index)] = worldPoint;
}

Vec3 LineRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
  t.field("positions", &LineRenderer::positions)
      .field("width", &LineRenderer::width)
      .field("color", &LineRenderer::color)
      .op("SetPosition", &LineRenderer::opSetPosition)
      .validate([](const LineRenderer& l, const Problems& report) {
        // Negated so that NaN, which fails every comparison, is reported as well.
        if (!(l.width >= 0)) report("width", "must not be negative");
        // Code can fill positions directly, past the limit in setPosition, so the size is checked
        // again here.
        if (l.positionCount() > kMaxPoints) report("positions", "more than 4096 points");
      });
}

}  // namespace engine
