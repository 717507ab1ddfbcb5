#pragma once
// A light: state only, the desktop player draws with it. On and off is the component's enabled flag.
// A lamp's shade follows its light on and off (LightShade).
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
  int priority = 0;      ///< when a frame has more lights than it can afford, higher ones are kept first
  float fadeTime = 0;  ///< > 0: it dies away to nothing over this many seconds of game time once on (a blast)

  /// The intensity it shines with at game time `now`: `intensity`, fading since it went on when it fades.
  float shownIntensity(double now) const;

 protected:
  void onEnable() override;

 private:
  double onSince_ = 0;
  // A directional or spot light shines along its object's forward direction.
};

class MeshRenderer;

/// A lamp's shade or glass that goes dark with its light: the renderer on the same object shows
/// `litColor` while the light shines (enabled, on an active object, some intensity) and `darkColor`
/// while it is off, as when a street lamp flickers out.
class LightShade : public Component {
  SHAMBLE_COMPONENT(LightShade)

 public:
  Ref<Light> light;  ///< empty: the Light on this object or its nearest ancestor
  Color litColor{1, 0.9f, 0.7f, 1};
  Color darkColor{0.14f, 0.13f, 0.12f, 1};

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  Ref<MeshRenderer> renderer_;
};

}  // namespace engine
