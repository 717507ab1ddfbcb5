#pragma once
// Press-and-release bindings: onDown runs when a touch or click goes down on the widget (its own or
// one below it), onUp when that same touch goes up, wherever it is by then. Both run at the start of
// the frame in which the game sees the press or release. Disabled or inactive: nothing runs.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/binding.h"

namespace engine {

class PointerEvents : public Component {
  SHAMBLE_COMPONENT(PointerEvents)

 public:
  std::vector<Binding> onDown;
  std::vector<Binding> onUp;

  void pointerDown();
  void pointerUp();
};

}  // namespace engine
