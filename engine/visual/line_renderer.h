#pragma once
// A line through points in world space (a shot's tracer): state only, the desktop player draws it.
// Shown while the component is enabled and its object active.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class LineRenderer : public Component {
  SHAMBLE_COMPONENT(LineRenderer)

 public:
  std::vector<Vec3> positions{Vec3{0, 0, 0}, Vec3{0, 0, 1}};  ///< world units
  float width = 0.1f;                                         ///< world units, >= 0
  Color color;

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Sets point `index` (>= 0), adding points at the origin up to it when the line is shorter.
  void setPosition(int index, Vec3 worldPoint);
  /// Point `index`, or the origin when there is none.
  Vec3 getPosition(int index) const;

 private:
  void opSetPosition(int index, Vec3 worldPoint) { setPosition(index, worldPoint); }
};

}  // namespace engine
