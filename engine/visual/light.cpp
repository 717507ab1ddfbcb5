/*
 * Translates light types between the enum and their names in content, and describes the fields of
 * Light with their range checks. Setting a type returns an empty string on success and a message
 * otherwise.
 */
#include "engine/visual/light.h"

#include "engine/core/reflect.h"

namespace engine {

Value Codec<LightType>::get(LightType t) {
  switch (t) {
    case LightType::Point:
      return "point";
    case LightType::Directional:
      return "directional";
    case LightType::Spot:
      return "spot";
  }
  // Reached only by a value outside the three enumerators.
  return "point";
}

std::string Codec<LightType>::set(const Value& v, LightType& out) {
  std::string s = v.is_string() ? v.get<std::string>() : "";
  if (s == "point")
    out = LightType::Point;
  else if (s == "directional")
    out = LightType::Directional;
  else if (s == "spot")
    out = LightType::Spot;
  else {
    // out is untouched on this path, so a refused value keeps the old type. Names must match
    // exactly: "Spot" is refused and quoted back.
    std::string why = "expected \"point\", \"directional\" or \"spot\", got ";
    if (v.is_string())
      why.append("\"").append(s).append("\"");
    else
      why += value::describe(v);
    return why;
  }
  return {};
}

void Light::reflect(TypeBuilder<Light>& t) {
  t.field("lightType", &Light::lightType)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .validate([](const Light& l, const Problems& report) {
        if (!(l.intensity >= 0)) report("intensity", "must not be negative");
        if (!(l.range > 0)) report("range", "must be positive");
        // Both ends are excluded: 179.5 passes, 180 does not. The check applies to every light
        // type, not only to spots.
        if (!(l.spotAngle > 0 && l.spotAngle < 180))
          report("spotAngle", "must lie between 0 and 180 degrees");
      });
}

}  // namespace engine
