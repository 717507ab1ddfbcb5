#pragma once
// A light: state only, the desktop player draws with it. On and off is the component's enabled flag.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class LightType : std::uint8_t { Point, Directional, Spot };

/// Written in content as "point", "directional" or "spot".
template <>
struct Codec<LightType> {
  static std::string typeName() { return "light type"; }
  static Value get(LightType t);
  static std::string set(const Value& v, LightType& out);
};

class Light : public Component {
  SHAMBLE_COMPONENT(Light)

 public:
  LightType lightType = LightType::Point;
  Color color;
  float intensity = 1;   ///< multiplies the colour; 0 gives no light; >= 0
  float range = 10;      ///< world units a point or spot light reaches; > 0
  float spotAngle = 30;  ///< full cone angle of a spot light, degrees, (0, 180)
  // A directional or spot light shines along its object's forward direction.
};

}  // namespace engine
