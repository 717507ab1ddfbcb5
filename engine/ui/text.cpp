/*
 * Translates text alignments between the enum and their names in content, and describes the fields
 * of Text to the reflection system. Both directions use one table, so a name that is read back
 * gives the same alignment.
 */
#include "engine/ui/text.h"

#include <array>

#include "engine/core/reflect.h"

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match TextAnchor: "lowerRight" at index 8 is
// LowerRight.
constexpr std::array<const char*, 9> kAnchorNames = {"upperLeft",  "upperCenter",  "upperRight",
                                                     "middleLeft", "middleCenter", "middleRight",
                                                     "lowerLeft",  "lowerCenter",  "lowerRight"};
}

Value Codec<TextAnchor>::get(TextAnchor a) {
  return kAnchorNames[static_cast<size_t>(a)];
}

std::string Codec<TextAnchor>::set(const Value& v, TextAnchor& out) {
  if (v.is_string())
    for (size_t i = 0; i < kAnchorNames.size(); ++i)
      if (v.get<std::string>() == kAnchorNames[i]) {
        // The only write to out: a refused value leaves the previous alignment in place.
        out = static_cast<TextAnchor>(i);
        return {};
      }
  // This list is separate from the table, so a new name has to be added in both.
  std::string why =
      "expected one of upperLeft, upperCenter, upperRight, middleLeft, middleCenter, middleRight, lowerLeft, "
      "lowerCenter, lowerRight; got ";
  if (v.is_string())
    why.append("\"").append(v.get<std::string>()).append("\"");
  else
    why += value::describe(v);
  return why;
}

void Text::reflect(TypeBuilder<Text>& t) {
  t.base<Graphic>()
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .validate([](const Text& x, const Problems& report) {
        if (x.fontSize <= 0) report("fontSize", "must be positive");
      });
}

}  // namespace engine
