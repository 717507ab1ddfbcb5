/*
 * Gives lights their content spelling, their fade-out over game time and their content checks, and
 * colours a lamp's shade to match its light. A Light notes the game time when it is enabled, and
 * shownIntensity computes the faded value from that on request, so nothing is updated per frame.
 * LightShade finds its light and renderer once in start and then sets the colour in each
 * lateUpdate.
 */
#include "engine/visual/light.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/visual/mesh_renderer.h"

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
  return "point";
}

std::string Codec<LightType>::set(const Value& v, LightType& out) {
  // A value that is not a string becomes "", which matches no name and so ends in the error
  // branch, where its description is reported. On refusal `out` keeps its old value.
  std::string s = v.is_string() ? v.get<std::string>() : "";
  if (s == "point")
    out = LightType::Point;
  else if (s == "directional")
    out = LightType::Directional;
  else if (s == "spot")
    out = LightType::Spot;
  else {
    std::string why = "expected \"point\", \"directional\" or \"spot\", got ";
    if (v.is_string())
      why.append("\"").append(s).append("\"");
    else
      why += value::describe(v);
    return why;
  }
  return {};
}

void Light::onEnable() {
  // Enabling the light again restarts its fade from full intensity.
  onSince_ = world().time().time;
}

float Light::shownIntensity(double now) const {
  if (fadeTime <= 0) return intensity;
  // The remaining share is squared, so the light drops fast at first. With intensity 4, fadeTime 2
  // and one second gone, left is 0.5 and the result 4 * 0.25 = 1. The cap at 1 covers a `now`
  // earlier than onSince_.
  auto left = static_cast<float>(1 - (now - onSince_) / fadeTime);
  return left <= 0 ? 0.0f : intensity * std::min(1.0f, left) * std::min(1.0f, left);
}

void Light::reflect(TypeBuilder<Light>& t) {
  t.field("lightType", &Light::lightType)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("priority", &Light::priority)
      .field("fadeTime", &Light::fadeTime)
      .validate([](const Light& l, const Problems& report) {
        // Written as a negated comparison so that NaN, which fails every comparison, is reported
        // too.
        if (!(l.intensity >= 0)) report("intensity", "must not be negative");
        if (!(l.range > 0)) report("range", "must be positive");
        if (!(l.fadeTime >= 0)) report("fadeTime", "must not be negative");
        if (!(l.spotAngle > 0 && l.spotAngle < 180))
          report("spotAngle", "must lie between 0 and 180 degrees");
      });
}

void LightShade::start() {
  // A light named in content wins over the search.
  if (!light) light = object().getComponentInParent<Light>();
  renderer_ = getComponent<MeshRenderer>();
}

void LightShade::lateUpdate() {
  MeshRenderer* shade = renderer_.get();
  if (!shade) return;
  const Light* l = light.get();
  // A missing light counts as off, so the shade goes dark when its light is gone.
  const bool shining = l && l->isActiveAndEnabled() && l->intensity > 0;
  shade->color = shining ? litColor : darkColor;
}

void LightShade::reflect(TypeBuilder<LightShade>& t) {
  t.field("light", &LightShade::light)
      .field("litColor", &LightShade::litColor)
      .field("darkColor", &LightShade::darkColor)
      .validate([](const LightShade& s, const Problems& report) {
        if (!s.object().getComponent<MeshRenderer>())
          report("", "needs a MeshRenderer on its object (the shade it colours)");
        // Accepts the same places that start() searches.
        if (!s.light && !s.object().getComponentInParent<Light>())
          report("light", "names no light, and neither its object nor an ancestor carries one");
      });
}

}  // namespace engine
