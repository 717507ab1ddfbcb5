#pragma once
// A text label.
#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

/// Where the text sits in its rectangle.
enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// Written in content as "upperLeft", "middleCenter", "lowerRight", ...
template <>
struct Codec<TextAnchor> {
  static std::string typeName() { return "alignment"; }
  static Value get(TextAnchor a);
  static std::string set(const Value& v, TextAnchor& out);
};

class Text : public Graphic {
  SHAMBLE_COMPONENT(Text)

 public:
  std::string text;   ///< UTF-8; '\n' breaks lines
  int fontSize = 14;  ///< reference pixels, scaled with the canvas
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
